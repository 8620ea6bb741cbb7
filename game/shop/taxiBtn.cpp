#include "game/shop/taxiBtn.h"

#include "game/core/GameController.h"

namespace game {

taxiBtn::taxiBtn() : ShopButton({"Taxi ", &Wallet::taxi, false, HintAboveFour::Hide, &GameController::AddTaxi, true}) {}

}  // namespace game
