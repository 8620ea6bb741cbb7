#pragma once
// A sample town as a draw list, to look at the renderer and to time it.
#include "render/DrawList.h"

namespace ft::render::demo {

struct TownOptions {
    int blocks = 3;  // blocks along each side
    int cars = 3;    // one of each class first, then repeating
    int persons = 5;
    bool parks = true;  // turn some blocks into parks
    float maxBuildingHeight = 14;
    float time = 0;  // seconds, moves the cars along their roads
    int viewportWidth = 1280;
    int viewportHeight = 720;
};

DrawList buildTown(const TownOptions& options);

// One car of each class and a few people around the central crossing, a drawn path from the taxi to a
// waiting passenger with its fare panel, and a drop location; the camera is moved close to them.
void addSampleCast(DrawList& list);

// The heads-up display and panels over the town: money, a button, a fill bar, a marker.
void addSampleUi(DrawList& list);

}  // namespace ft::render::demo
