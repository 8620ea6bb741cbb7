#include "game/core/CarEntry.h"

#include "game/core/FleetCar.h"

namespace game {

namespace {

// Whether no car (of `cars`, their ground positions) is within kClearance of p. Wrecks count
// too: a car waits for the wreck to be cleared away.
bool free(const std::vector<ft::Vec2>& cars, ft::Vec3 p) {
    for (ft::Vec2 at : cars) {
        float dx = at.x - p.x, dz = at.y - p.z;
        if (dx * dx + dz * dz < CarEntry::kClearance * CarEntry::kClearance) return false;
    }
    return true;
}

}  // namespace

std::optional<CarEntry::Entry> CarEntry::next(ft::Scene& scene, const std::vector<ft::Ref<ft::SceneObject>>& points) {
    const ft::FrameTime& now = scene.time();
    if (waiting_.empty() || now.time - lastTime_ < kGap - 1e-6) return std::nullopt;
    // The cars' places once, not once per point: in a jam every point is looked at against
    // hundreds of cars.
    carsAt_.clear();
    for (FleetCar* car : scene.components<FleetCar>()) {
        ft::Vec3 at = car->object().position();
        carsAt_.push_back({at.x, at.z});
    }
    std::vector<ft::Vec3>& open = open_;
    open.clear();
    for (auto& p : points)
        if (p && free(carsAt_, p->position())) open.push_back(p->position());
    if (open.empty()) return std::nullopt;
    Entry e{waiting_.front().carNumber, waiting_.front().bought,
            open[scene.random().integer(0, static_cast<int>(open.size()))]};
    waiting_.pop_front();
    lastTime_ = now.time;
    return e;
}

}  // namespace game
