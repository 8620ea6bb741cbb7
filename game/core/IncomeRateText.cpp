#include "game/core/IncomeRateText.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void IncomeRateText::onStart() {
    incomeText = object().get<ft::Text>();
    controller_ = GameController::Instance;
    if (controller_) wallet_ = controller_->wallet();
}

void IncomeRateText::onAfterFrame() {
    GameController* gc = controller_.get();
    if (!incomeText || !gc || !wallet_) return;
    int L = wallet_->levelSum();
    if (L < 1) {
        incomeText->text = " ";
        return;
    }
    invoke(&IncomeRateText::drawSeconds, "AddSconds", 1);
    int rate = L;
    if (gc->currentScale > 1.1f) rate = static_cast<int>(std::floor((gc->currentScale + 0.5f) * static_cast<float>(L)));
    incomeText->text = "$" + CurrentMoneyText::GetMoneyFormatted(rate) + " /SEC ";
}

// A draw from the random source once a second, kept so every run takes the same numbers from it;
// the timer keeps its name "AddSconds", which the dump shows.
void IncomeRateText::drawSeconds() {
    cancelInvoke("AddSconds");
    secondsDraw = scene().random().real(0.1f, 0.9f);
}

}  // namespace game
