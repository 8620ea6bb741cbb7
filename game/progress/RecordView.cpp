/*
 * Shows the town's record as text lines and a bar chart. Opening copies the counts and the last
 * hour's minutes from the keeper's record into the widgets, then swaps the menu card for the
 * panel; closing swaps them back. Nothing is refreshed while the panel stays open.
 */
#include "game/progress/RecordView.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/progress/WelcomeBack.h"

namespace game {

namespace {

std::string money(double amount) { return "$" + CurrentMoneyText::GetMoneyFormatted(static_cast<long long>(amount)); }

// A line the scene has not set is skipped, so a panel may leave some out.
void put(ft::Ref<ft::Text>& line, const std::string& text) {
    if (line) line->text = text;
}

}  // namespace

std::string chartScaleText(double tallest) {
    return tallest > 0 ? "Best minute " + money(tallest) : "No fares in the last hour of play yet";
}

void RecordView::onStart() {
    if (RecordKeeper* k = findRecordKeeper(scene())) keeper_ = *k;
}

// Without a keeper the panel does not open and the menu card stays in view.
void RecordView::open() {
    if (!keeper_) return;
    const TownRecord& record = keeper_->record();
    const RecordCounts& c = record.counts();
    put(rides, std::to_string(c.rides));
    put(earned, money(c.earned));
    put(bestFare, money(c.bestFare));
    put(crashes, std::to_string(c.crashes));
    put(repairs, std::to_string(c.repairs));
    put(carsBought, std::to_string(c.carsBought));
    put(played, awayTimeText(c.played));
    const auto hour = record.perMinute().lastHour();
    const double tallest = *std::max_element(hour.begin(), hour.end());
    for (size_t i = 0; i < bars.size() && i < hour.size(); ++i) {
        if (!bars[i]) continue;
        // A minute with a fare shows at least a sliver, so a small one is not mistaken for none.
        const double share = tallest > 0 ? hour[i] / tallest : 0;
        // With a tallest minute of 120, one of 60 fills half its bar, while one of 1 would fill
        // under 0.01 and is raised to 0.03. An empty minute stays at 0.
        bars[i]->fillAmount = hour[i] > 0 ? static_cast<float>(std::max(share, 0.03)) : 0;
    }
    put(chartScale, chartScaleText(tallest));
    if (panel) panel->setActive(true);
    if (menuCard) menuCard->setActive(false);
}

void RecordView::close() {
    if (panel) panel->setActive(false);
    if (menuCard) menuCard->setActive(true);
}

}  // namespace game
