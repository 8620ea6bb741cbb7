/*
 * A ShopButton whose constructor supplies the van counter, price and purchase.
 */
#pragma once
#include "game/shop/ShopButton.h"

namespace game {

class VanBtn : public ShopButton {
public:
    VanBtn();
};

}  // namespace game
