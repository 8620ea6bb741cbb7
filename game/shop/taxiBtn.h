/*
 * Holds no state of its own; ShopButton keeps the taxi settings.
 */
#pragma once
#include "game/shop/ShopButton.h"

namespace game {

class taxiBtn : public ShopButton {
public:
    taxiBtn();
};

}  // namespace game
