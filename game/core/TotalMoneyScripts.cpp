/*
 * Each frame compares the wallet's balance with the figure on screen, then either jumps to it or
 * counts up linearly.
 */
#include "game/core/TotalMoneyScripts.h"

#include <algorithm>

#include "engine/math/Saturate.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void TotalMoneyScripts::onStart() {
    moneyTxt = object().get<ft::Text>();
    if (auto& gc = GameController::Instance) wallet_ = gc->wallet();
}

void TotalMoneyScripts::onFrame() {
    if (!moneyTxt || !wallet_) return;
    double total = wallet_->balance();
    if (!counting_ || total <= shown_) {
        counting_ = true;
        // Moving to_ too makes the next gain differ from it, which is what restarts elapsed_.
        shown_ = from_ = to_ = total;
    } else {
        if (total != to_) {  // a new gain, perhaps while the last one still counts
            from_ = shown_;
            to_ = total;
            elapsed_ = 0;
        }
        elapsed_ += scene().deltaTime();
        // From 100 to 200, 0.3 s in shows 150; the min stops a long frame overshooting.
        shown_ = from_ + (to_ - from_) * std::min(1.0f, elapsed_ / kCountSeconds);
    }
    moneyTxt->text = "$" + CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(shown_));
}

}  // namespace game
