#pragma once
// The money counter of the heads-up display, rewritten every frame. Money earned counts up to the
// new total over a moment, so a fare reads as a gain; money spent shows at once.
#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"

namespace ft {
class Text;
}

namespace game {

class TotalMoneyScripts : public ft::Component {
public:
    static constexpr float kCountSeconds = 0.6f;  // of game time, from the old total to the new

    void onStart();
    void onFrame();

private:
    ft::Ref<ft::Text> moneyTxt;
    ft::Ref<Wallet> wallet_;
    bool counting_ = false;  // false until the first frame, which shows the total as it is
    double shown_ = 0, from_ = 0, to_ = 0;
    float elapsed_ = 0;
};

}  // namespace game
