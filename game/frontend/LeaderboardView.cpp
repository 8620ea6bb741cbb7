/*
 * Fills nine rows with random names and sums and the tenth with the player's total, sorts them
 * richest first and writes them to the labels. Rivals are drawn afresh at each refresh, so the
 * ranking isn't kept between showings.
 */
#include "game/frontend/LeaderboardView.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Saturate.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void LeaderboardView::onEnable() { UpdateLeaderboardData(); }
void LeaderboardView::onStart() { UpdateLeaderboardData(); }

void LeaderboardView::UpdateLeaderboardData() {
    // The rows are written by fixed index up to 9, and a name is needed to draw from.
    if (data.size() < 10 || Name.empty()) return;
    auto& rnd = scene().random();
    int names = std::min<int>(8, static_cast<int>(Name.size()));
    for (int i = 0; i < 9; ++i) {
        // Drawn in this order: the name, then the sum.
        const std::string& n = Name[rnd.integer(0, names)];
        // No rival has less than a million, so a player below that ranks tenth.
        data[i] = LeaderBoardData{n, rnd.real(1000000, 100000000)};
    }
    data[9].Name = "You";
    data[9].Money = GameController::Instance ? GameController::Instance->totalMoney : 0;
    std::stable_sort(data.begin(), data.end(), [](auto& a, auto& b) { return a.Money < b.Money; });
    // Reversing the stable ascending order puts later rows first among equals, so the player, in
    // the last row, ranks above a rival with the same sum.
    std::reverse(data.begin(), data.end());
    size_t labels = std::min(LeaderboradTextView.size(), data.size());
    for (size_t k = 0; k < labels; ++k) {
        ft::Text* label = LeaderboradTextView[k].get();
        if (!label) continue;
        const LeaderBoardData& row = data[k];
        label->text = std::to_string(k + 1) + ".   " + row.Name + "   $" +
                      CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(row.Money));
        label->color = row.Name == "You" ? ft::Color{0, 1, 0, 1} : ft::Color{1, 1, 1, 1};
    }
}

}  // namespace game
