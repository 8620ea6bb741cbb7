#pragma once
// The coin that flies up and vanishes when a passenger pays.
#include "engine/scene/Component.h"

namespace game {

class MoneyView : public ft::Component {
public:
    void PopUp();
};

}  // namespace game
