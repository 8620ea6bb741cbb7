/*
 * Configures the shared button to sell people, with a fixed label of its own.
 */
#include "game/shop/PPBtn.h"

#include "game/core/GameController.h"

namespace game {

PPBtn::PPBtn()
    : ShopButton({"People", &Wallet::people, false, HintAboveFour::Hide, &GameController::AddOPChatracter, false}) {}

}  // namespace game
