#pragma once
// Paints the car's drawn path in its class colour once the spawner has set the car number, so
// the player sees which car a line belongs to.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class CarLivery : public ft::Component {
public:
    std::vector<ft::Color> pathColors;  // by car number; a number without a colour keeps the line's own

    void onStart();
};

}  // namespace game
