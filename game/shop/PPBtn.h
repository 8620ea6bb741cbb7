/*
 * A ShopButton that differs only in the values its constructor passes.
 */
#pragma once
#include "game/shop/ShopButton.h"

namespace game {

class PPBtn : public ShopButton {
public:
    PPBtn();
};

}  // namespace game
