/*
 * Turns two world positions into a ground polyline in stages, each feeding the next: both ends are
 * moved onto the surface and matched to routable cells, the grid search yields turning cells, pull
 * straightens them by line of sight, and keepToLane shifts the result. The scratch vectors are
 * members that a query overwrites, so two queries must not run at once on one object.
 */
#include "engine/nav/NavPathfinder.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

// The tolerance scales with both lengths, so it limits the sine of the angle between them to 1e-4.
// A zero vector fails the strict comparison and matches nothing.
bool sameDirection(Vec2 a, Vec2 b) {
    return std::abs(cross2(a, b)) < 1e-4f * (a.length() * b.length()) && dot2(a, b) > 0;
}

}  // namespace

NavPathfinder::NavPathfinder(const NavSurface& surface, NavSearchLimits limits_)
    : limits(limits_), surface_(surface), search_(surface) {}

void NavPathfinder::pull(const std::vector<Vec2>& v, float startSlack, float endSlack, std::vector<Vec2>& out) const {
    const Vec2 start = v.front(), end = v.back();
    // The slack shrinks by the distance already gone from its end, so the tolerance covers the
    // same circle round start or end wherever the tested piece begins.
    auto sees = [&](Vec2 a, Vec2 b) {
        return surface_.hasLineOfSight(a, b, std::max(0.0f, startSlack - (a - start).length()),
                                       std::max(0.0f, endSlack - (b - end).length()));
    };
    out.assign(1, start);
    Vec2 anchor = start;
    size_t n = v.size();
    for (size_t i = 0; i + 1 < n;) {
        size_t j = i + 1;
        while (j + 1 < n && sees(anchor, v[j + 1])) ++j;
        if (j + 1 == n) {
            out.push_back(end);
            break;
        }
        // The anchor sees v[j] but not v[j+1]: the route bends somewhere on that leg, at the
        // farthest point of it still in sight.
        float lo = 0, hi = 1;
        // Six halvings place the bend within 1/64 of the leg. If sight is lost at 0.4, lo ends at
        // 0.390625, still on the visible side.
        for (int k = 0; k < 6; ++k) {
            float mid = (lo + hi) * 0.5f;
            (sees(anchor, v[j] + (v[j + 1] - v[j]) * mid) ? lo : hi) = mid;
        }
        anchor = v[j] + (v[j + 1] - v[j]) * lo;
        if ((anchor - out.back()).length() > 1e-3f) out.push_back(anchor);
        i = j;
    }
}

NavPath NavPathfinder::findPath(Vec3 from, Vec3 to) {
    NavPath path;
    findPath(from, to, path);
    return path;
}

void NavPathfinder::findPath(Vec3 from, Vec3 to, NavPath& path) {
    path.points.clear();
    path.status = NavPathStatus::None;
    path.expandedCells = 0;
    const NavSurface& s = surface_;
    if (s.empty()) return;
    const float cs = s.cellSize();
    auto at = [&](Vec2 p) { return Vec3{p.x, s.height(), p.y}; };
    Vec2 start = s.nearestPoint(ground(from)), goal = s.nearestPoint(ground(to));

    // Enough rings to cross the margin: margin 3 with cells of 2 gives 2 + 2 = 4. The wide search
    // runs only when this one finds nothing.
    const int nearRing = static_cast<int>(std::ceil(s.edgeMargin() / cs)) + 2;
    const int anyRing = std::max(s.width(), s.depth());
    int startCell = s.nearestRoutableCell(start, nearRing);
    if (startCell < 0) startCell = s.nearestRoutableCell(start, anyRing);
    if (startCell < 0) {  // nothing on the surface is routable (the margin leaves no room)
        path.points.push_back(at(start));
        path.status = NavPathStatus::Unreachable;
        return;
    }
    const int region = s.region(startCell);
    int goalCell = s.nearestRoutableCell(goal, nearRing);
    if (goalCell < 0) goalCell = s.nearestRoutableCell(goal, anyRing);
    path.status = NavPathStatus::Complete;
    if (s.region(goalCell) != region) {
        // The goal moves to the nearest cell the start can reach, and the exact end point moves
        // with it.
        goalCell = s.nearestRoutableCell(goal, anyRing, region);
        goal = s.cellCenter(goalCell);
        path.status = NavPathStatus::Unreachable;
    }

    NavGridSearch::Result found = search_.run(startCell, goalCell, limits, cells_);
    path.expandedCells = found.work;
    if (found.budgetOut) {
        path.status = NavPathStatus::Partial;
        goal = s.cellCenter(found.reached);
    }

    // Start, the cells where the search turned, then the end; collinear runs merged.
    std::vector<Vec2>& corners = corners_;
    corners.assign(1, start);
    for (int c : cells_) {
        Vec2 p = s.cellCenter(c);
        if (p == corners.back()) continue;
        if (corners.size() >= 2 && sameDirection(corners.back() - corners[corners.size() - 2], p - corners.back()))
            corners.back() = p;
        else corners.push_back(p);
    }
    if (corners.back() != goal) corners.push_back(goal);

    // Covers the way from the exact point to its cell's centre plus one cell, since that stretch
    // may cross cells inside the edge margin.
    auto slack = [&](Vec2 p, int cell) { return (s.cellCenter(cell) - p).length() + cs; };
    pull(corners, slack(start, startCell), slack(goal, found.reached), route_);
    keepToLane(s, route_, lanes_);
    path.points.reserve(route_.size());
    for (Vec2 p : route_) path.points.push_back(at(p));
}

}  // namespace ft
