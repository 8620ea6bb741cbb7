/*
 * Shows the sum of the four level counters, raised while the game is sped up, as income per
 * second; it only displays the figure and adds no money.
 */
#include "game/core/PSInocmText.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void PSInocmText::onStart() { inconeText = object().get<ft::Text>(); }

void PSInocmText::onAfterFrame() {
    auto& gc = GameController::Instance;
    if (!inconeText || !gc) return;
    int L = gc->pLevel + gc->bLevel + gc->vLevel + gc->tLevel;
    if (L < 1) {
        inconeText->text = " ";
        return;
    }
    invoke(&PSInocmText::AddSconds, "AddSconds", 1);
    int rate = L;
    // At scale 2 with 4 levels, floor(2.5 * 4) shows 10. GameController stops lowering the scale
    // near 1.01, so the 1.1 threshold counts that resting value as normal speed.
    if (gc->currentScale > 1.1f) rate = static_cast<int>(std::floor((gc->currentScale + 0.5f) * static_cast<float>(L)));
    inconeText->text = "$" + CurrentMoneyText::GetMoneyFormatted(rate) + " /SEC ";
}

void PSInocmText::AddSconds() {
    cancelInvoke("AddSconds");
    sconds = scene().random().real(0.1f, 0.9f);
}

}  // namespace game
