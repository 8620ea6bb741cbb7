/*
 * Adds only a constructor; lighting, hint and buying come from ShopButton.
 */
#pragma once
#include "game/shop/ShopButton.h"

namespace game {

class BusBtn : public ShopButton {
public:
    BusBtn();
};

}  // namespace game
