/*
 * Sets up a ShopButton for buses; above bLevel 4 the tap hint is hidden.
 */
#include "game/shop/BusBtn.h"

#include "game/core/GameController.h"

namespace game {

BusBtn::BusBtn()
    : ShopButton({"Bus ", &GameController::bLevel, &GameController::bPrice, true, HintAboveFour::Hide,
                  &GameController::AddBus, false}) {}

}  // namespace game
