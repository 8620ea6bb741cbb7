#include "content/TownPlan.h"

#include <algorithm>

namespace content {

namespace {

// A fixed scatter, so the town looks hand-made but is the same every run.
float hash01(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

const ft::Color kFacades[] = {ft::Color::rgb(244, 162, 97),  ft::Color::rgb(233, 196, 106),
                              ft::Color::rgb(138, 201, 214), ft::Color::rgb(239, 131, 125),
                              ft::Color::rgb(181, 160, 222), ft::Color::rgb(246, 233, 210),
                              ft::Color::rgb(129, 178, 154), ft::Color::rgb(255, 205, 178)};

struct Place {
    const char* name;
    const char* icon;
    int road;     // horizontal road index
    int segment;  // block column the kerb faces
    bool north;   // the block above (+z) or below the road
};

// The town's own places, each on a kerb facing a block.
const Place kPlaces[] = {
    {"Maple Bakery", "shop", 1, 0, true},          {"Harbour Station", "station", 0, 3, true},
    {"Old Mill School", "school", 2, 4, false},    {"Greenway Park", "park", 3, 1, true},
    {"Riverside Clinic", "hospital", 4, 3, false}, {"Copper Kettle Cafe", "cafe", 5, 2, false},
    {"Lantern Market", "shop", 3, 4, true},        {"Town Hall", "office", 2, 1, false},
    {"Sunset Library", "school", 4, 0, false},     {"Bluebell Cottages", "house", 1, 3, true},
};

}  // namespace

float roadCentre(const TownPlan& p, int k) {
    float span = p.blocks * p.blockSize + (p.blocks + 1) * p.roadWidth;
    return -span / 2 + p.roadWidth / 2 + k * (p.blockSize + p.roadWidth);
}

TownPlan makeTownPlan() {
    TownPlan p;
    const float half = (p.blocks * p.blockSize + (p.blocks + 1) * p.roadWidth) / 2;
    const float hw = p.roadWidth / 2;
    const float lane = p.roadWidth / 4;
    p.bounds = {-half, -half, half, half};

    for (int k = 0; k <= p.blocks; ++k) {
        float c = roadCentre(p, k);
        p.roads.push_back({-half, c - hw, half, c + hw});
        p.roads.push_back({c - hw, -half, c + hw, half});
    }

    for (int row = 0; row < p.blocks; ++row) {
        for (int col = 0; col < p.blocks; ++col) {
            Rect block{roadCentre(p, col) + hw, roadCentre(p, row) + hw, roadCentre(p, col + 1) - hw,
                       roadCentre(p, row + 1) - hw};
            if (row * p.blocks + col == p.plazaBlock) {
                p.plazas.push_back(block);
                continue;
            }
            p.pavements.push_back(block);
            // Four lots per block; a few stay low as gardens.
            float inset = p.pavementWidth + 2;
            float lot = (block.width() - 2 * inset) / 2;
            for (int q = 0; q < 4; ++q) {
                float x0 = block.minX + inset + (q % 2) * lot, z0 = block.minZ + inset + (q / 2) * lot;
                float r = hash01(row * 7 + q, col * 11 + q);
                float h = r < 0.12f ? 3.0f : 7 + 12 * hash01(col * 5 + q, row * 3 + 1);
                ft::Color c = r < 0.12f ? ft::Color::rgb(120, 190, 110) : kFacades[(row * 3 + col * 5 + q) % 8];
                p.buildings.push_back({{x0 + 1.5f, z0 + 1.5f, x0 + lot - 1.5f, z0 + lot - 1.5f}, h, c});
            }
        }
    }

    // Parking points in the middle of road segments, on one lane.
    for (int k = 0; k <= p.blocks; k += 1) {
        for (int s = (k % 2); s < p.blocks; s += 2) {
            float mid = (roadCentre(p, s) + roadCentre(p, s + 1)) / 2;
            p.parking.push_back({mid, 0, roadCentre(p, k) + lane});
            if (k % 2 == 1) p.parking.push_back({roadCentre(p, k) - lane, 0, mid});
        }
    }
    // A reset point on every road segment, on the lane across from its parking point and well clear
    // of the crossings and of each other, so a large fleet finds free places to come in.
    for (int k = 0; k <= p.blocks; ++k) {
        for (int s = 0; s < p.blocks; ++s) {
            float along = roadCentre(p, s) + 0.3f * (roadCentre(p, s + 1) - roadCentre(p, s));
            p.resets.push_back({along, 0, roadCentre(p, k) - lane});
            p.resets.push_back({roadCentre(p, k) + lane, 0, along});
        }
    }

    for (const Place& pl : kPlaces) {
        float c = roadCentre(p, pl.road);
        float mid = (roadCentre(p, pl.segment) + roadCentre(p, pl.segment + 1)) / 2;
        float side = pl.north ? 1.0f : -1.0f;
        DropPlace d;
        d.name = pl.name;
        d.icon = pl.icon;
        d.kerb = {mid + 10, 0, c + side * lane};
        d.doorway = {mid + 10, 0, c + side * (hw + p.pavementWidth + 4)};
        p.drops.push_back(d);
    }

    // Walking routes: the pavement ring of every block, with waiting spots along the kerb.
    const float walk = p.pavementWidth / 2;
    for (size_t b = 0; b < p.pavements.size(); ++b) {
        const Rect& r = p.pavements[b];
        float x0 = r.minX + walk, x1 = r.maxX - walk, z0 = r.minZ + walk, z1 = r.maxZ - walk;
        // Points every few units keep the smooth curve on the pavement instead of bulging at corners.
        std::vector<ft::Vec3> corners{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0 + 8}};
        std::vector<ft::Vec3> route{corners[0]};
        for (size_t c = 1; c < corners.size(); ++c) {
            ft::Vec3 a = corners[c - 1], e = corners[c];
            int steps = std::max(1, static_cast<int>(ft::distance(a, e) / 8));
            for (int i = 1; i <= steps; ++i) route.push_back(ft::lerp(a, e, static_cast<float>(i) / steps));
        }
        p.routes.push_back(std::move(route));
        // Two spots on every side of the block, each facing the road beyond its kerb.
        float mx = (x0 + x1) / 2 + (b % 3) * 6 - 6, mz = (z0 + z1) / 2 - (b % 2) * 8 + 4;
        for (float d : {-18.0f, 18.0f}) {
            p.spots.push_back({{mx + d, 0, z0}, {mx + d, 0, r.minZ - hw}});
            p.spots.push_back({{x1, 0, mz + d}, {r.maxX + hw, 0, mz + d}});
            p.spots.push_back({{mx - d, 0, z1}, {mx - d, 0, r.maxZ + hw}});
            p.spots.push_back({{x0, 0, mz - d}, {r.minX - hw, 0, mz - d}});
        }
        // The starting crowd stands near a corner, clear of every spot: one that came up on a spot
        // would stop there before it had a route.
        if (b % 2 == 0) p.crowd.push_back({x0 + 4, 0, z1});
        else p.crowd.push_back({x1 - 4, 0, z0});
    }
    return p;
}

}  // namespace content
