#include "game/shop/VanBtn.h"

#include "game/core/GameController.h"

namespace game {

VanBtn::VanBtn()
    : ShopButton({"Van ", &Wallet::van, true, HintAboveFour::ShowInPlace, &GameController::AddVans, true}) {}

}  // namespace game
