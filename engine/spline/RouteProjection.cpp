/*
 * Finds the nearest point of a route in two stages, a coarse scan and then a narrowing search, and
 * measures the sideways offset there, ignoring height throughout.
 */
#include "engine/spline/RouteProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"

namespace ft {

namespace {
float groundDistance(Vec3 a, Vec3 b) { return ft::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

RouteProjection projectOntoRoute(const RouteSpline& route, Vec3 point) {
    RouteProjection out;
    float length = route.length();
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0)) {
        out.distance = groundDistance(route.pointAt(0), point);
        return out;
    }
    // Samples about a unit apart find the nearest stretch; a narrowing search then finds the point.
    const int samples = std::clamp(static_cast<int>(length), 16, 4096);
    auto at = [&](float t) { return groundDistance(route.pointAt(t), point); };
    float best = 0, bestDistance = at(0);
    for (int i = 1; i <= samples; ++i) {
        float t = static_cast<float>(i) / samples, d = at(t);
        if (d < bestDistance) best = t, bestDistance = d;
    }
    // Each round keeps two thirds of the range, so thirty leave about five millionths of it.
    float lo = std::max(0.0f, best - 1.0f / samples), hi = std::min(1.0f, best + 1.0f / samples);
    for (int k = 0; k < 30; ++k) {
        float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a) < at(b)) hi = b;
        else lo = a;
    }
    out.position = (lo + hi) / 2;
    Vec3 on = route.pointAt(out.position), tangent = route.tangentAt(out.position);
    Vec3 flat = Vec3{tangent.x, 0, tangent.z}.normalized();
    // For travel along +z this is +x, so a point at larger x gets a positive offset.
    Vec3 right{flat.z, 0, -flat.x};
    out.offset = (point.x - on.x) * right.x + (point.z - on.z) * right.z;
    out.distance = groundDistance(on, point);
    return out;
}

}  // namespace ft
