#pragma once
// Route queries over a built NavSurface: a grid search (NavGridSearch.h), string pulling by line
// of sight, then lane keeping (NavLanes.h). Holds tables and scratch memory made for one surface,
// so keep one and reuse it; the surface must outlive it.
#include <vector>

#include "engine/nav/NavGridSearch.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSurface.h"

namespace ft {

class NavPathfinder {
public:
    explicit NavPathfinder(const NavSurface& surface, NavSearchLimits limits = {});

    // Route from `from` to the drivable point nearest `to`; both are first moved onto the surface.
    NavPath findPath(Vec3 from, Vec3 to);

    const NavSurface& surface() const { return surface_; }
    NavSearchLimits limits;

private:
    std::vector<Vec2> pull(const std::vector<Vec2>& corners, float startSlack, float endSlack) const;

    const NavSurface& surface_;
    NavGridSearch search_;
    std::vector<int> cells_;
};

}  // namespace ft
