/*
 * Builds convex ground polygons, tells whether a point lies inside one and finds the nearest point
 * of it. Both rect and box go through polygon, which settles the winding and then has finish()
 * compute the bounds; contains() depends on both. Construction rejects nothing, so bad input shows
 * up only when validate() is called.
 */
#include "engine/nav/NavArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Elementary.h"

namespace ft {

namespace {

// Shoelace sum: positive when successive edges turn with cross2 > 0, so (0,0), (1,0), (1,1), (0,1)
// gives +1 and the reverse order -1.
float signedArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) a += cross2(pts[i], pts[(i + 1) % pts.size()]);
    return a * 0.5f;
}

Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = dot2(ab, ab);
    // A zero-length edge would divide by zero; t = 0 yields its start point instead.
    float t = len2 > 0 ? std::clamp(dot2(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

}  // namespace

NavArea NavArea::rect(float x0, float z0, float x1, float z1) {
    float lx = std::min(x0, x1), hx = std::max(x0, x1);
    float lz = std::min(z0, z1), hz = std::max(z0, z1);
    return polygon({{lx, lz}, {hx, lz}, {hx, hz}, {lx, hz}});
}

NavArea NavArea::box(Vec2 center, float halfX, float halfZ, float yawDeg) {
    // Same sense as Quat::euler(0, yaw, 0) applied to a point on the ground.
    float c = ft::cos(yawDeg * kDegToRad), s = ft::sin(yawDeg * kDegToRad);
    // At yaw 90, c = 0 and s = 1, so the local point (0, 1) turns to (1, 0): +z swings to +x.
    auto turn = [&](float x, float z) { return center + Vec2{c * x + s * z, -s * x + c * z}; };
    return polygon({turn(-halfX, -halfZ), turn(halfX, -halfZ), turn(halfX, halfZ), turn(-halfX, halfZ)});
}

NavArea NavArea::polygon(std::vector<Vec2> points) {
    NavArea a;
    a.points_ = std::move(points);
    if (signedArea(a.points_) < 0) std::reverse(a.points_.begin(), a.points_.end());
    a.finish();
    return a;
}

void NavArea::finish() {
    // Inverted limits let the first point set both corners; with no points they stay inverted, so
    // contains() returns before it calls back().
    min_ = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max_ = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (Vec2 p : points_) {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }
}

std::string NavArea::validate() const {
    if (points_.size() < 3) return "fewer than 3 points";
    for (Vec2 p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a finite number";
    if (signedArea(points_) < 1e-4f) return "no area";
    size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 e0 = points_[(i + 1) % n] - points_[i];
        Vec2 e1 = points_[(i + 2) % n] - points_[(i + 1) % n];
        // Dividing by both lengths would give the sine of the turn, so the tolerance is
        // independent of size and collinear points pass.
        if (cross2(e0, e1) < -1e-4f * (e0.length() * e1.length())) return "not convex";
    }
    return {};
}

bool NavArea::contains(Vec2 p) const {
    if (p.x < min_.x || p.x > max_.x || p.y < min_.y || p.y > max_.y) return false;
    Vec2 prev = points_.back();
    for (Vec2 q : points_) {
        // Zero means p is on the edge's line, so the boundary counts as inside.
        if (cross2(q - prev, p - prev) < 0) return false;
        prev = q;
    }
    return true;
}

Vec2 NavArea::closestPoint(Vec2 p) const {
    if (contains(p)) return p;
    Vec2 best = p;
    float bestD = std::numeric_limits<float>::max();
    size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 q = closestOnSegment(p, points_[i], points_[(i + 1) % n]);
        float d = dot2(q - p, q - p);
        if (d < bestD) bestD = d, best = q;
    }
    return best;
}

}  // namespace ft
