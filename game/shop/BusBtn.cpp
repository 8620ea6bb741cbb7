#include "game/shop/BusBtn.h"

#include "game/core/GameController.h"

namespace game {

BusBtn::BusBtn() : ShopButton({"Bus ", &Wallet::bus, true, HintAboveFour::Hide, &GameController::AddBus, false}) {}

}  // namespace game
