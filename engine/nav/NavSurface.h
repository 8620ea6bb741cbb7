#pragma once
// The drivable surface of the town: the union of convex areas on the ground, rasterised into a grid
// of square cells for routing. Built once from a description (NavSurface::build), then only queried.
//
// Two views of the same ground:
//   - exact: isDrivable / nearestPoint test the areas themselves;
//   - grid: a cell is drivable when its centre is; it is routable when it is drivable and at least
//     `edgeMargin` from the edge, so routes keep off the kerb. Corridors narrower than twice the margin
//     carry no routes. Routable cells are grouped into regions: two cells in one region are connected
//     by 8-connected moves that never cut a corner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavArea.h"

namespace ft {

struct NavSurfaceDesc {
    std::vector<NavArea> areas;
    float cellSize = 2.0f;    // units, > 0: grid resolution for routing
    float edgeMargin = 0.0f;  // units, >= 0: how far routes keep from the edge of the surface
    float laneOffset = 0.0f;  // units, >= 0: routes keep this far right of the road's middle (0: off)
    float height = 0.0f;      // world y of the ground
};

class NavSurface {
public:
    NavSurface() = default;  // empty: nothing is drivable

    // Rasterises the description. Unusable areas and settings are reported in *report (one line
    // each, naming what was done: area skipped, default used) and the rest is built.
    static NavSurface build(const NavSurfaceDesc& desc, std::string* report = nullptr);

    bool empty() const { return areas_.empty(); }
    const std::vector<NavArea>& areas() const { return areas_; }
    float height() const { return height_; }
    float edgeMargin() const { return edgeMargin_; }
    float laneOffset() const { return laneOffset_; }
    // World box of the drivable areas (y spans only the ground height).
    Vec3 boundsMin() const { return {areaMin_.x, height_, areaMin_.y}; }
    Vec3 boundsMax() const { return {areaMax_.x, height_, areaMax_.y}; }

    // Exact queries on the areas; y of the argument is ignored, results lie at the ground height.
    bool isDrivable(Vec3 p) const { return isDrivable(ground(p)); }
    bool isDrivable(Vec2 p) const;
    Vec3 nearestPoint(Vec3 p) const;  // p itself (at ground height) when drivable or the surface is empty
    Vec2 nearestPoint(Vec2 p) const;
    // Distance from `from` along the unit direction `dir` to where the surface ends, at most maxDist.
    float distanceToEdge(Vec2 from, Vec2 dir, float maxDist) const;

    // The routing grid.
    float cellSize() const { return cellSize_; }
    int width() const { return width_; }  // cells along x
    int depth() const { return depth_; }  // cells along z
    int cellCount() const { return width_ * depth_; }
    bool inGrid(int cx, int cz) const { return cx >= 0 && cz >= 0 && cx < width_ && cz < depth_; }
    int cellIndex(int cx, int cz) const { return cz * width_ + cx; }
    int cellX(int cell) const { return cell % width_; }
    int cellZ(int cell) const { return cell / width_; }
    // Cell holding p, or -1 outside the grid.
    int cellAt(Vec2 p) const;
    Vec2 cellCenter(int cell) const;
    bool routable(int cell) const { return routable_[cell] != 0; }
    bool routable(int cx, int cz) const { return inGrid(cx, cz) && routable_[cellIndex(cx, cz)] != 0; }
    const uint8_t* routableCells() const { return routable_.data(); }  // one byte per cell, for searches
    bool cellDrivable(int cell) const { return clearance_[cell] > 0; }
    float clearance(int cell) const { return clearance_[cell]; }  // units from the centre to the edge
    int region(int cell) const { return region_[cell]; }          // -1 when not routable

    // The routable cell nearest to p within `maxRing` cells of it (optionally only in `region`), or -1.
    int nearestRoutableCell(Vec2 p, int maxRing, int inRegion = -1) const;
    // True when the segment a-b crosses only routable cells; within slackA of a and slackB of b,
    // drivable cells are enough (a route may start or end close to the kerb). Corners are not cut.
    bool hasLineOfSight(Vec2 a, Vec2 b, float slackA = 0, float slackB = 0) const;

private:
    void rasterise();
    void computeClearance();
    void labelRegions();

    std::vector<NavArea> areas_;
    float height_ = 0, edgeMargin_ = 0, laneOffset_ = 0;
    Vec2 areaMin_, areaMax_;

    float cellSize_ = 1, invCellSize_ = 1;
    Vec2 origin_;  // world x/z of the grid's lowest corner
    int width_ = 0, depth_ = 0;
    // Exact drivability per cell: 0 nothing, 1 entirely inside an area, 2 test the listed areas.
    std::vector<uint8_t> cover_;
    std::vector<uint32_t> partialStart_;  // per cell, into partialAreas_ (size cellCount + 1)
    std::vector<uint32_t> partialAreas_;
    std::vector<float> clearance_;  // 0 where the cell centre is not drivable
    std::vector<int32_t> region_;
    std::vector<uint8_t> routable_;  // region_ >= 0, packed for the search's inner loop
};

}  // namespace ft
