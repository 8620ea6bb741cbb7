#pragma once
// Where a point on the ground lies relative to a route: the nearest position on the curve and
// how far to its side, in the terms a SplineFollower uses, so a follower can take up from there.
#include "engine/math/Math.h"
#include "engine/spline/RouteSpline.h"

namespace ft {

struct RouteProjection {
    float position = 0;  // 0..1 along the curve, as SplineFollower::position()
    float offset = 0;    // units to the side there, as SplineFollower::offsetRadius
    float distance = 0;  // units from the point to the curve, on the ground
};

// Nearest on the ground (x/z); a route without a curve gives its start.
RouteProjection projectOntoRoute(const RouteSpline& route, Vec3 point);

}  // namespace ft
