#pragma once
// Rules the game keeps in every frame, checked from outside after each frame. Builds made with
// FT_INVARIANTS=ON run this in every headless frame and stop at the first broken rule:
//   - money is finite and never below 0;
//   - a drop location is active only while exactly one car carries a passenger to it, and a
//     car carrying one shows it and holds its drop location;
//   - no passenger shows its wish longer than the longest give-up time and its shrink;
//   - every car and passenger is inside the town, at a finite position;
//   - objects that are neither cars nor passengers (waypoints, coins, effects, emojis) stay
//     few: a leak of them grows without end;
//   - the repair cursor stays within the queue, and the repair panel shows exactly while cars
//     wait for repair, from the frame after the queue changed.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/life/Ref.h"

namespace ft {
class Scene;
}
namespace game {
class carController;
class GameController;
class OPController;
}  // namespace game

namespace app {

class Runtime;

struct InvariantLimits {
    double wishSeconds = 30.3 + 0.1;  // the give-up draw's top, its shrink, a frame or two
    float townMargin = 30;            // world units around the drivable surface
    size_t looseObjects = 4000;       // above what the scene held when the town came up
};

class InvariantChecker {
public:
    explicit InvariantChecker(InvariantLimits limits = {}) : limits_(limits) {}
    // Checks the frame just stepped; "" when every rule holds, else what is wrong. Does
    // nothing until the run's game controller has started.
    std::string afterFrame(Runtime& runtime);

    long long framesChecked() const { return frames_; }
    size_t mostObjects() const { return mostObjects_; }
    size_t mostLoose() const { return mostLoose_; }

private:
    struct Seen {
        ft::Scene& scene;
        const game::GameController& controller;
        std::vector<game::carController*> cars;
        std::vector<game::OPController*> passengers;
    };
    std::string money(const Seen& seen) const;
    std::string drops(const Seen& seen);
    std::string wishes(const Seen& seen);
    std::string positions(const Seen& seen) const;
    std::string objects(const Seen& seen);
    std::string repairs(const Seen& seen);

    struct Shown {
        ft::LifeHandle life;  // keeps the token, so a new passenger cannot take its place here
        double since = 0;
    };

    InvariantLimits limits_;
    const ft::Scene* scene_ = nullptr;
    long long frames_ = 0;
    std::map<const ft::Life*, Shown> wishShown_;
    bool haveBaseline_ = false;
    size_t baseline_ = 0;
    size_t mostObjects_ = 0, mostLoose_ = 0;
    std::string lastDropProblem_;
    bool haveQueue_ = false;
    size_t lastQueue_ = 0;
    int lastCursor_ = 0;
};

}  // namespace app
