/*
 * Colours the car's line once, at start, so currentCarNumber has to be set before then.
 */
#include "game/vehicles/CarLivery.h"

#include "engine/scene/SceneObject.h"
#include "engine/view/Polyline.h"
#include "game/vehicles/carController.h"

namespace game {

void CarLivery::onStart() {
    auto* car = object().get<carController>();
    auto* line = object().get<ft::Polyline>();
    if (!car || !line) return;
    int n = car->currentCarNumber;
    if (n < 0 || n >= static_cast<int>(pathColors.size())) return;
    ft::Color c = pathColors[static_cast<size_t>(n)];
    // Only red, green and blue are taken; the line keeps its own transparency.
    line->color = {c.r, c.g, c.b, line->color.a};
}

}  // namespace game
