#pragma once
// The way into the town for new, repaired and restored cars: one car at a time, each spawned
// straight at a reset point that no car stands near, so it is never a body anywhere else and
// never lands on another car. Cars that find no point free wait in line for one.
#include <deque>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"

namespace game {

class CarEntry {
public:
    static constexpr float kGap = 0.15f;        // game seconds between two cars coming in
    static constexpr float kClearance = 20.0f;  // units: a reset point is free with no car nearer

    // `bought`: the car of a purchase, which the camera goes to show when it comes in.
    void push(int carNumber, bool bought = false) { waiting_.push_back({carNumber, bought}); }
    size_t waiting() const { return waiting_.size(); }

    struct Entry {
        int carNumber;
        bool bought;
        ft::Vec3 at;
    };
    // The next car in line and where it comes in, when its turn has come and a reset point is
    // free (no car, wrecks included, within kClearance of it); it leaves the line.
    std::optional<Entry> next(ft::Scene& scene, const std::vector<ft::Ref<ft::SceneObject>>& resetPoints);

private:
    struct Waiting {
        int carNumber;
        bool bought;
    };
    std::deque<Waiting> waiting_;
    double lastTime_ = -1e9;
    std::vector<ft::Vec3> open_;    // the free points of the last look, kept for the next
    std::vector<ft::Vec2> carsAt_;  // the cars' ground positions at the last look
};

}  // namespace game
