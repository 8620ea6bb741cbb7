/*
 * Configures the shared button for taxis, writing the price right after a purchase but not at
 * start.
 */
#include "game/shop/taxiBtn.h"

#include "game/core/GameController.h"
#include "game/vehicles/CarClass.h"

namespace game {

taxiBtn::taxiBtn()
    : ShopButton(
          {carClassLabel(CarClass::Taxi), &Wallet::taxi, false, HintAboveFour::Hide, &GameController::AddTaxi, true}) {}

}  // namespace game
