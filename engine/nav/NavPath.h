#pragma once
// The answer of a route query: a polyline on the ground and how far it gets.
#include <vector>

#include "engine/math/Math.h"

namespace ft {

enum class NavPathStatus {
    None,         // no route at all: the surface is empty; points is empty
    Complete,     // ends at the drivable point nearest to the target
    Partial,      // the search ran out of its budget; ends at the explored point nearest the target,
                  // and a new query from there goes on
    Unreachable,  // the target lies on a part of the surface not connected to the start; ends at the
                  // reachable point nearest to it, and asking again gives the same answer
};

struct NavPath {
    std::vector<Vec3> points;  // from the start (on the surface) to the end, at ground height
    NavPathStatus status = NavPathStatus::None;
    int expandedCells = 0;  // search work spent on this query

    bool empty() const { return points.empty(); }
    float length() const {
        float total = 0;
        for (size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
        return total;
    }
};

}  // namespace ft
