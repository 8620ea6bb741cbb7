#pragma once
// Ranks the player among nine invented rivals each time the panel is shown.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"
#include "game/frontend/LeaderBoardData.h"

namespace ft {
class Text;
}

namespace game {

class LeaderboardView : public ft::Component {
public:
    std::vector<LeaderBoardData> data = std::vector<LeaderBoardData>(10);
    std::vector<std::string> Name;  // rival names; with nine or more, no name shows twice
    std::vector<ft::Ref<ft::Text>> LeaderboradTextView;

    void onCreate();
    void onEnable();
    void onStart();
    void UpdateLeaderboardData();

private:
    ft::Ref<Wallet> wallet_;  // found at creation: the panel is filled each time it is enabled
};

}  // namespace game
