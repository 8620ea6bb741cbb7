#pragma once
// A car as the controller that brings it into town sees it: spawned from the car template, it
// is told its car number (0 taxi, 1 van, 2 bus) before it starts, and the number gives it its
// class. The car itself (vehicles/carController) is built on this; the core knows no more of it.
#include "engine/scene/Component.h"

namespace game {

class FleetCar : public ft::Component {
public:
    int currentCarNumber = 0;
};

}  // namespace game
