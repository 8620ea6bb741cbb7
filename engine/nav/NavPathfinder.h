#pragma once
// Route queries over a built NavSurface: a grid search (NavGridSearch.h), string pulling by line
// of sight, then lane keeping (NavLanes.h). Holds tables and scratch memory made for one surface,
// so keep one and reuse it; the surface must outlive it.
#include <vector>

#include "engine/nav/NavGridSearch.h"
#include "engine/nav/NavLanes.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSurface.h"

namespace ft {

class NavPathfinder {
public:
    explicit NavPathfinder(const NavSurface& surface, NavSearchLimits limits = {});

    // Route from `from` to the drivable point nearest `to`; both are first moved onto the surface.
    NavPath findPath(Vec3 from, Vec3 to);
    // The same into `path`, reusing its memory: a route no longer than the last one allocates nothing.
    void findPath(Vec3 from, Vec3 to, NavPath& path);

    const NavSurface& surface() const { return surface_; }
    NavSearchLimits limits;

private:
    // The corners pulled tight by line of sight, into `out`.
    void pull(const std::vector<Vec2>& corners, float startSlack, float endSlack, std::vector<Vec2>& out) const;

    const NavSurface& surface_;
    NavGridSearch search_;
    // Working memory of one query, kept for the next.
    std::vector<int> cells_;
    std::vector<Vec2> corners_, route_;
    LaneScratch lanes_;
};

}  // namespace ft
