#include "game/frontend/LeaderboardView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Saturate.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"

namespace game {

void LeaderboardView::onCreate() {
    if (auto& gc = GameController::Instance) wallet_ = gc->wallet();
}
void LeaderboardView::onEnable() { UpdateLeaderboardData(); }
void LeaderboardView::onStart() { UpdateLeaderboardData(); }

void LeaderboardView::UpdateLeaderboardData() {
    if (data.size() < 10 || Name.empty()) return;
    auto& rnd = scene().random();
    // Nine different rivals: each name is drawn from those not taken yet (a list shorter than
    // nine starts over once every name is on the board).
    std::vector<size_t> free;
    for (int i = 0; i < 9; ++i) {
        if (free.empty())
            for (size_t n = 0; n < Name.size(); ++n) free.push_back(n);
        // Drawn in this order: the name, then the sum.
        const size_t pick = static_cast<size_t>(rnd.integer(0, static_cast<int>(free.size())));
        const std::string& n = Name[free[pick]];
        free[pick] = free.back();
        free.pop_back();
        data[i] = LeaderBoardData{n, rnd.real(1000000, 100000000)};
    }
    data[9].Name = "You";
    data[9].Money = wallet_ ? wallet_->balance() : 0;
    std::stable_sort(data.begin(), data.end(), [](auto& a, auto& b) { return a.Money < b.Money; });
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
