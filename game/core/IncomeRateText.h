#pragma once
// The income-per-second read-out, rewritten after every frame from the fleet size and the
// speed-up.
#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"

namespace ft {
class Text;
}

namespace game {

class GameController;

class IncomeRateText : public ft::Component {
public:
    void onStart();
    void onAfterFrame();

private:
    void drawSeconds();

    ft::Ref<ft::Text> incomeText;
    ft::Ref<GameController> controller_;  // the wanted time scale
    ft::Ref<Wallet> wallet_;
    float secondsDraw = 0;
};

}  // namespace game
