#pragma once
#include <string>

namespace game {

// One row of the leaderboard.
struct LeaderBoardData {
    std::string Name;
    double Money = 0;
};

}  // namespace game
