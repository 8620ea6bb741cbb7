/*
 * Configures the shared purchase button for buses; its tap hint is hidden above level four.
 */
#include "game/shop/BusBtn.h"

#include "game/core/GameController.h"
#include "game/vehicles/CarClass.h"

namespace game {

BusBtn::BusBtn()
    : ShopButton(
          {carClassLabel(CarClass::Bus), &Wallet::bus, true, HintAboveFour::Hide, &GameController::AddBus, false}) {}

}  // namespace game
