#pragma once
// One drivable area of the town: a convex polygon on the ground (x/z plane, y up).
// Roads, plazas and junctions are given as areas; the surface is their union.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace ft {

class NavArea {
public:
    NavArea() = default;
    // Axis-aligned rectangle from its two corners (any order), in world x/z.
    static NavArea rect(float x0, float z0, float x1, float z1);
    // Rectangle of half extents (halfX, halfZ) around `center`, turned by `yawDeg` degrees about y.
    static NavArea box(Vec2 center, float halfX, float halfZ, float yawDeg);
    // Convex polygon, points in either winding; check with validate().
    static NavArea polygon(std::vector<Vec2> points);

    // Empty when the area is usable, else why not (too few points, not convex, no area, not finite).
    std::string validate() const;

    const std::vector<Vec2>& points() const { return points_; }  // wound so cross2(edge, next edge) > 0
    Vec2 boundsMin() const { return min_; }
    Vec2 boundsMax() const { return max_; }
    bool contains(Vec2 p) const;
    Vec2 closestPoint(Vec2 p) const;  // p itself when inside

private:
    void finish();

    std::vector<Vec2> points_;
    Vec2 min_, max_;
};

// Ground-plane helpers shared by the navigation code.
inline Vec2 ground(Vec3 p) { return {p.x, p.z}; }
inline float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline Vec2 normalized2(Vec2 v) {
    float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : Vec2{};
}
// Right-hand side of a ground direction (x/z), matching Quat::lookRotation: facing +z, right is +x.
inline Vec2 rightOf(Vec2 dir) { return {dir.y, -dir.x}; }

}  // namespace ft
