#pragma once
// Lane keeping: routes drive on the right-hand half of the road, so that cars heading opposite
// ways along one road pass each other instead of meeting head-on.
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavSurface.h"

namespace ft {

// Moves the inside of `route` (a pulled route on the ground, x/z) to `surface.laneOffset()` right of
// the middle of the road it runs along. The middle is found by measuring the road across the route,
// up to four lane offsets each way, so in open plazas the route itself counts as the middle. The
// first and last points stay where they are and the offset fades in and out over two lane offsets;
// a point keeps a smaller offset, or none, where the full one would leave the routable cells or
// lose the line of sight to the point before it. Routes shorter than four lane offsets are left
// as they are (a drawn path's short hops go where the player drew them).
void keepToLane(const NavSurface& surface, std::vector<Vec2>& route);

// The same, with working memory kept by the caller between routes, so routes after the first
// allocate nothing.
struct LaneScratch {
    struct Sample {
        Vec2 at, dir;  // point on the route and the route's direction there
        float along;   // distance from the start of the route
    };
    std::vector<Sample> samples;
    std::vector<Vec2> out;
};
void keepToLane(const NavSurface& surface, std::vector<Vec2>& route, LaneScratch& scratch);

}  // namespace ft
