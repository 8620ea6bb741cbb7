#pragma once
// The small line under the income read-out where the run has a wall clock: what the fleet earns
// in an hour away at its size now ("while away: $14 an hour"), so the read-out's "/SEC" is not
// taken for money that comes during play, nor for what time away pays.
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"

namespace ft {
class Text;
}

namespace game {

class AwayRateText : public ft::Component {
public:
    void onStart();
    void onAfterFrame();

private:
    ft::Ref<ft::Text> line_;
    ft::Ref<Wallet> wallet_;
    int shownRate_ = -1;
};

// The line for income rate `rate` (the read-out's L).
std::string awayRateText(int rate);

}  // namespace game
