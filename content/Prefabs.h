#pragma once
// The game's templates: car, passenger, waypoint, coin, emojis and effects. Each builds a fresh
// object tree with its components wired and its scene values set.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace content {

// Physics layers of the game beside the engine's: 0 default, 2 ignored by rays (a car's pick-up
// trigger, so strokes pass through it), 6 car, 7 waiting spot, 10 passenger.
constexpr int kPavementLayer = 8;
constexpr int kRoadLayer = 9;

// World-space panels (a car's info panel, a passenger's wish) are objects with an Image or a Text
// and no Canvas above them; their Widget's sizeDelta is their size in world units.
struct Prefabs {
    ft::Prefab car;
    ft::Prefab passenger;
    ft::Prefab wayPoint;
    ft::Prefab coin;
    ft::Prefab landing;
    ft::Prefab hitFx;
    ft::Prefab smokeFx;
    ft::Prefab ripple;
    ft::Prefab farePop;
    ft::Prefab purchaseBurst;  // where a bought car comes into the town
    std::vector<ft::Prefab> happyEmojis;
    std::vector<ft::Prefab> sadEmojis;
};

struct CarTuning {
    float maxDistance = 120;  // a drop location must be farther than this from the car
    float startMoney = 0;
};

Prefabs makePrefabs(const CarTuning& tuning = {});

// How the copies of the coin and of the effects (landing, ripple, hit, smoke, emojis) are named
// in the scene, so a look from outside (the state dump) can find the ones alive.
inline constexpr const char* kCoinName = "Coin";
const std::vector<std::string>& effectNames();

// Hair, clothes and skin colours of the crowd.
std::vector<ft::Color> hairColors();
std::vector<ft::Color> clothesColors();

}  // namespace content
