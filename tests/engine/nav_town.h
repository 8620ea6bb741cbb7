#pragma once
// Small drivable layouts for the navigation tests and benchmarks.
#include "engine/nav/NavSurface.h"

namespace ft::navtown {

// A square town: roads `roadWidth` wide along x and along z every `spacing` units from 0 to `size`,
// blocks of buildings between them.
inline NavSurfaceDesc grid(float size, float spacing, float roadWidth, float cellSize = 2) {
    NavSurfaceDesc d;
    float h = roadWidth * 0.5f;
    for (float at = 0; at <= size + 1e-3f; at += spacing) {
        d.areas.push_back(NavArea::rect(-h, at - h, size + h, at + h));  // along x
        d.areas.push_back(NavArea::rect(at - h, -h, at + h, size + h));  // along z
    }
    d.cellSize = cellSize;
    d.edgeMargin = 3;
    d.laneOffset = roadWidth * 0.25f;
    return d;
}

// One straight road along x from 0 to `length`, centred on z = 0.
inline NavSurfaceDesc road(float length, float width) {
    NavSurfaceDesc d;
    d.areas.push_back(NavArea::rect(0, -width * 0.5f, length, width * 0.5f));
    d.edgeMargin = 3;
    d.laneOffset = width * 0.25f;
    return d;
}

}  // namespace ft::navtown
