/*
 * Configures the shared button for vans; above level four the hint shows without being moved here.
 */
#include "game/shop/VanBtn.h"

#include "game/core/GameController.h"
#include "game/vehicles/CarClass.h"

namespace game {

VanBtn::VanBtn()
    : ShopButton({carClassLabel(CarClass::Van), &Wallet::van, true, HintAboveFour::ShowInPlace,
                  &GameController::AddVans, true}) {}

}  // namespace game
