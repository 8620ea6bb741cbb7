#pragma once
// The town as a small description: a grid of blocks between two-lane roads, one block left
// open as a plaza, and the named places of the game laid out on it. World units, y up, the
// ground at y = 0, the town centred on the origin.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace content {

struct Rect {
    float minX, minZ, maxX, maxZ;
    ft::Vec3 centre() const { return {(minX + maxX) / 2, 0, (minZ + maxZ) / 2}; }
    float width() const { return maxX - minX; }
    float depth() const { return maxZ - minZ; }
};

struct Building {
    Rect footprint;
    float height;
    ft::Color color;
};

struct DropPlace {
    std::string name;
    std::string icon;
    ft::Vec3 kerb;     // the drop location on the road, next to the pavement
    ft::Vec3 doorway;  // where the passenger walks after getting off
};

struct WaitingSpot {
    ft::Vec3 position;  // on the pavement
    ft::Vec3 facing;    // the road point the waiting passenger faces
};

struct TownPlan {
    int blocks = 5;        // per side
    float blockSize = 80;  // building block, pavement included
    float roadWidth = 24;  // two lanes
    float pavementWidth = 7;
    int plazaBlock = 12;       // index of the open block (row * blocks + column), drivable
    Rect bounds;               // the whole town
    std::vector<Rect> roads;   // drivable strips
    std::vector<Rect> plazas;  // drivable open blocks
    std::vector<Rect> pavements;
    std::vector<Building> buildings;
    std::vector<ft::Vec3> parking;
    std::vector<ft::Vec3> resets;
    std::vector<DropPlace> drops;
    std::vector<WaitingSpot> spots;
    std::vector<std::vector<ft::Vec3>> routes;  // walking routes along the pavements
    std::vector<ft::Vec3> crowd;                // where the starting passengers stand
};

// Road centre line k (0..blocks) on either axis.
float roadCentre(const TownPlan& plan, int k);

// The default town; the same every run.
TownPlan makeTownPlan();

}  // namespace content
