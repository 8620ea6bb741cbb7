/*
 * Keeps one line of text showing what the fleet would earn in an hour away, worked out by the same
 * awayPayment that pays for real absences.
 */
#include "game/progress/AwayRateText.h"

#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"
#include "game/progress/AwayEarnings.h"

namespace game {

std::string awayRateText(int rate) {
    // With a rate of 4 the share is 4 / 4000, so an hour gives floor(4 * 3600 * 0.001) = 14.
    const double hour = awayPayment(3600, rate);
    return "while away: $" + CurrentMoneyText::GetMoneyFormatted(static_cast<long long>(hour)) + " an hour";
}

void AwayRateText::onStart() {
    line_ = object().get<ft::Text>();
    if (auto& gc = GameController::Instance) wallet_ = gc->wallet();
}

void AwayRateText::onAfterFrame() {
    if (!line_ || !wallet_) return;
    // Rewritten only when the fleet changes: the rate follows the shop's counters alone.
    const int rate = wallet_->levelSum();
    if (rate == shownRate_) return;
    shownRate_ = rate;
    line_->text = rate < 1 ? " " : awayRateText(rate);
}

}  // namespace game
