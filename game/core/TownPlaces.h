#pragma once
// The town's places that cars and passengers go to: the roaming points of free cars, the drop
// locations with their names and icons, the reset points where cars come in, and the passengers'
// walking routes. The scene fills them once; the controller holds them and the cars and
// passengers keep a Ref from their start.
//
// The rules' names, kept in the dump and the page's state: `parking_pos` (roamPoints),
// `dropLocation` (drops), `location_Names` (dropNames), `drop_Icons` (dropIcons), `resetLocation`
// (resetPoints), `routeSplines` (walkRoutes), `carRouteSplines` (carRoutes).
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/HeldPart.h"

namespace ft {
class RouteSpline;
}

namespace game {

class TownPlaces : public HeldPart {
public:
    explicit TownPlaces(const ft::Component& holder) : HeldPart(holder) {}

    std::vector<ft::Ref<ft::SceneObject>> roamPoints;
    // A drop location's object is also its marker, active exactly while a car carries a
    // passenger to it: the drops are the reservation table of the rides.
    std::vector<ft::Ref<ft::SceneObject>> drops;
    std::vector<std::string> dropNames;  // same index as drops
    std::vector<std::string> dropIcons;  // same index as drops
    std::vector<ft::Ref<ft::SceneObject>> resetPoints;
    std::vector<ft::Ref<ft::RouteSpline>> walkRoutes;
    std::vector<ft::Ref<ft::RouteSpline>> carRoutes;  // no behaviour reads them

    // The drop at `index`, or nullptr when there is none there.
    ft::SceneObject* drop(int index) const {
        return index >= 0 && index < static_cast<int>(drops.size()) ? drops[index].get() : nullptr;
    }
};

}  // namespace game
