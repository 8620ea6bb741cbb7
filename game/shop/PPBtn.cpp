/*
 * Sets up a ShopButton for AddOPChatracter; onFrame, not onStart, first writes its price.
 */
#include "game/shop/PPBtn.h"

#include "game/core/GameController.h"

namespace game {

PPBtn::PPBtn()
    : ShopButton({"People ", &GameController::pLevel, &GameController::pPrice, false, HintAboveFour::Hide,
                  &GameController::AddOPChatracter, false}) {}

}  // namespace game
