#include "app/harness/Invariants.h"

#include <cmath>

#include "app/Runtime.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"
#include "game/core/GameController.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace app {

namespace {

using game::carController;
using Mode = carController::CarControlMode;

bool active(const ft::Ref<ft::SceneObject>& o) { return o && o->activeSelf(); }

size_t treeSize(const ft::SceneObject& o) {
    size_t n = 1;
    for (const ft::SceneObject* c : o.children()) n += treeSize(*c);
    return n;
}

bool finite(ft::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::string show(ft::Vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The car carries a boarded passenger and shows where to. After a ride the panel stays active at
// scale 0, so a car hired again with a stale panel does not count until it shows the new place.
bool carrying(const carController& car) {
    return car.carMode == Mode::Booked && car.rider && car.rider->parent() == &car.object() && active(car.infoPanel) &&
           car.infoPanel->localScale().x > 0;
}

}  // namespace

std::string InvariantChecker::afterFrame(Runtime& runtime) {
    ft::Scene* scene = runtime.scene();
    const game::GameController* gc = runtime.controller();
    if (!gc || !gc->started()) return "";
    if (scene != scene_) {
        // A new game scene: what was tracked belongs to the old one.
        *this = InvariantChecker(limits_);
        scene_ = scene;
    }
    ++frames_;
    // One walk over the scene for each kind; every check runs each frame, so those that track
    // time see every frame.
    Seen seen{*scene, *gc, scene->components<carController>(), scene->components<game::OPController>()};
    std::string found[] = {money(seen), drops(seen), wishes(seen), positions(seen), objects(seen), repairs(seen)};
    for (std::string& e : found)
        if (!e.empty()) return e;
    return "";
}

std::string InvariantChecker::money(const Seen& seen) const {
    double m = seen.controller.wallet().balance();
    if (!std::isfinite(m) || m < 0) return "totalMoney is " + std::to_string(m);
    return "";
}

std::string InvariantChecker::drops(const Seen& seen) {
    const game::GameController& gc = seen.controller;
    const int count = static_cast<int>(gc.places().drops.size());
    std::vector<int> carriers(gc.places().drops.size(), 0);
    std::string problem;
    for (auto* car : seen.cars) {
        if (!carrying(*car)) continue;
        int i = car->crtDistanceNumber;
        if (i < 0 || i >= count || !active(gc.places().drops[i])) {
            problem = car->object().name + " carries " + car->rider->name + " to drop location " + std::to_string(i) +
                      ", which is not active";
            break;
        }
        ++carriers[i];
    }
    for (int i = 0; i < count && problem.empty(); ++i) {
        if (!active(gc.places().drops[i]) || carriers[i] == 1) continue;
        problem = "drop location " + std::to_string(i) + " is active with " + std::to_string(carriers[i]) +
                  " cars carrying a passenger to it";
    }
    // The panel starts to grow in the frame after the drop location lights: a rule broken for
    // one frame only is that moment, one broken twice running is a fault.
    bool again = !problem.empty() && problem == lastDropProblem_;
    lastDropProblem_ = problem;
    return again ? problem : "";
}

std::string InvariantChecker::wishes(const Seen& seen) {
    double now = seen.scene.time().time;
    std::erase_if(wishShown_, [](const auto& entry) { return !entry.second.life.alive(); });
    for (auto* p : seen.passengers) {
        const ft::Life* life = p->object().lifeToken();
        if (!active(p->infoPanel)) {
            wishShown_.erase(life);
            continue;
        }
        auto [it, added] = wishShown_.try_emplace(life, Shown{ft::LifeHandle(p->object().lifeToken()), now});
        if (p->patienceHeld()) it->second.since = now;  // its give-up time runs from the guide's letting go
        if (now - it->second.since > limits_.wishSeconds)
            return p->object().name + " has shown its wish for " + std::to_string(now - it->second.since) + " s";
    }
    return "";
}

std::string InvariantChecker::positions(const Seen& seen) const {
    auto* nav = seen.scene.system<ft::NavSystem>();
    if (!nav) return "";
    ft::Vec3 lo = nav->surface().boundsMin(), hi = nav->surface().boundsMax();
    float m = limits_.townMargin;
    auto outside = [&](const ft::SceneObject& o) -> std::string {
        ft::Vec3 p = o.position();
        if (!finite(p)) return o.name + " is at " + show(p);
        if (p.x < lo.x - m || p.x > hi.x + m || p.z < lo.z - m || p.z > hi.z + m || std::fabs(p.y - lo.y) > m)
            return o.name + " is outside the town at " + show(p);
        return "";
    };
    for (auto* car : seen.cars)
        if (std::string e = outside(car->object()); !e.empty()) return e;
    for (auto* p : seen.passengers)
        if (std::string e = outside(p->object()); !e.empty()) return e;
    return "";
}

std::string InvariantChecker::objects(const Seen& seen) {
    // Riding passengers are inside their car's tree: count whole trees of roots only.
    size_t owned = 0;
    for (auto* car : seen.cars)
        if (!car->object().parent()) owned += treeSize(car->object());
    for (auto* p : seen.passengers)
        if (!p->object().parent()) owned += treeSize(p->object());
    size_t total = seen.scene.objectCount();
    size_t loose = total - std::min(owned, total);
    if (!haveBaseline_) {
        haveBaseline_ = true;
        baseline_ = loose;
    }
    size_t extra = loose > baseline_ ? loose - baseline_ : 0;
    mostObjects_ = std::max(mostObjects_, total);
    mostLoose_ = std::max(mostLoose_, extra);
    if (extra > limits_.looseObjects)
        return std::to_string(extra) + " objects besides the town, cars and passengers (" + std::to_string(total) +
               " in all): something is not destroyed";
    return "";
}

std::string InvariantChecker::repairs(const Seen& seen) {
    const game::GameController& gc = seen.controller;
    size_t queue = gc.fleet().repairQueue().size();
    int cursor = gc.fleet().repairCursor();
    if (cursor < 0 || static_cast<size_t>(cursor) > queue)
        return "crt_repair_car_Number is " + std::to_string(cursor) + " with " + std::to_string(queue) +
               " cars in rapirAbleCars";
    // The panel follows the queue in the frame after it changed.
    bool settled = haveQueue_ && queue == lastQueue_ && cursor == lastCursor_;
    haveQueue_ = true;
    lastQueue_ = queue;
    lastCursor_ = cursor;
    bool waiting = static_cast<size_t>(cursor) != queue;
    if (settled && gc.repairPanel && active(gc.repairPanel) != waiting)
        return std::string("the repair panel is ") + (waiting ? "hidden" : "shown") + " with " +
               std::to_string(queue - cursor) + " cars waiting for repair";
    return "";
}

}  // namespace app
