#pragma once
// Strokes drawn by a person's finger from a car to a waiting passenger of its class, and what the
// game made of each: every stroke whose path ends with the passenger in reach must book it, and a
// car may refuse only a waiting passenger of another class.
#include <cmath>
#include <map>
#include <set>

#include "Finger.h"
#include "game/guide/FirstRide.h"
#include "engine/nav/NavSystem.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace finger {

inline constexpr float kPickUpReach = 16;  // the pick-up trigger's radius

struct PickUpTally {
    int strokes = 0;        // strokes drawn to a passenger
    int reached = 0;        // of those, paths that ended with the passenger waiting in reach
    int booked = 0;         // of those, the ones that booked it
    int refusals = 0;       // refusals seen after any stroke to a passenger
    int wrongRefusals = 0;  // of those, ones not by a waiting passenger of another class
    std::ostringstream log;
};

inline float flatDistance(ft::Vec3 a, ft::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The first-ride guide and the start view move the camera for a ride of their own: a player who
// draws other rides is not led.
inline void withoutGuide(ft::Scene& scene) {
    for (auto* g : scene.components<game::FirstRideGuide>()) g->setEnabled(false);
    for (auto* v : scene.components<game::StartView>()) v->setEnabled(false);
}

// Draws along the roads from the car to `target` (a point on the ground); false when the press
// took no car.
inline bool strokeAlongRoads(PhoneSession& phone, game::carController& car, ft::Vec3 target) {
    auto* nav = phone.scene().system<ft::NavSystem>();
    if (!nav) return false;
    std::vector<ft::Vec3> way{car.object().position()};
    ft::NavPath route = nav->findPath(car.object().position(), target);
    for (size_t i = 1; i < route.points.size(); ++i) way.push_back(route.points[i]);
    way.push_back(target);
    return strokeAlong(phone, way, 8);
}

// Plays one town: strokes each car free for hire to the nearest waiting passenger of its class, and
// each booked car on to its drop-off, for `seconds` of game time.
inline void playPickUps(PhoneSession& phone, PickUpTally& tally, float seconds, int rides) {
    ft::Scene& scene = phone.scene();
    withoutGuide(scene);
    game::GameController& gc = *game::GameController::Instance;
    const double end = scene.time().time + seconds;
    for (int drawn = 0; scene.time().time < end && drawn < rides;) {
        // A booked car takes its passenger on to the drop-off first.
        game::carController* carrying = nullptr;
        for (auto* car : scene.components<game::carController>())
            if (car->carMode == game::carController::CarControlMode::Booked && car->inPlay() && car->drawPath &&
                car->drawPath->enabled() && !car->drawPath->move && car->rider)
                carrying = car;
        if (carrying) {
            int drop = carrying->crtDistanceNumber;
            if (drop < 0 || drop >= static_cast<int>(gc.places().drops.size()) || !gc.places().drops[drop] ||
                !gc.places().drops[drop]->activeSelf()) {
                phone.wait(0.25f);
                continue;
            }
            ft::Vec3 to = gc.places().drops[drop]->position();
            ft::Ref<game::carController> car(*carrying);
            game::frameOver(gc, (carrying->object().position() + to) * 0.5f);
            phone.wait(1.5f);  // the glide, and a look before pressing
            if (!car || !car->inPlay()) continue;
            strokeAlongRoads(phone, *car, to);
            phone.waitUntil([&] { return !car || !car->drawPath->move || !car->inPlay(); }, 30);
            phone.wait(1);
            continue;
        }
        game::RidePair pair = game::closestRidePair(scene);
        if (!pair.car) {
            phone.wait(0.5f);
            continue;
        }
        ft::Ref<game::carController> car(*pair.car);
        ft::Ref<game::OPController> target(*pair.passenger);
        game::frameOver(gc, (car->object().position() + target->object().position()) * 0.5f);
        phone.wait(1.5f);
        if (!car || !target || !target->canBeHired() || !car->inPlay()) continue;
        ++tally.strokes;
        ++drawn;
        const std::string who = car->object().name + " to " + target->object().name;
        if (!strokeAlongRoads(phone, *car, target->object().position())) {
            tally.log << who << ": the press took no car\n";
            continue;
        }
        // Frame by frame until the window shuts: who was offered, and what came of it.
        std::set<game::OPController*> hireable;
        auto look = [&] {
            hireable.clear();
            for (auto* p : scene.components<game::OPController>())
                if (p->canBeHired()) hireable.insert(p);
        };
        look();
        bool windowSeen = false, reached = false;
        for (float t = 0; t < 40 && car && car->inPlay() && target; t += phone.dt()) {
            const bool targetWasHireable = hireable.count(target.get()) > 0;
            auto before = hireable;
            phone.step();
            if (!car || !target) break;
            const bool booked = car->carMode == game::carController::CarControlMode::Booked;
            const bool resting = car->carMode == game::carController::CarControlMode::Empty && !car->drawPath->enabled();
            const bool open = car->drawPath->isMoving;
            if (!windowSeen && (booked || resting || open)) {
                windowSeen = true;
                // A passenger whose patience ran out in the very step the path ended was no longer
                // there to be offered.
                const bool gaveUpThen = targetWasHireable && !booked && !resting && !target->canBeHired();
                reached = targetWasHireable && !gaveUpThen &&
                          flatDistance(car->object().position(), target->object().position()) <= kPickUpReach;
                tally.reached += reached;
                if (!reached)
                    tally.log << who << ": path ended "
                              << flatDistance(car->object().position(), target->object().position()) << " away"
                              << (targetWasHireable && !gaveUpThen ? "" : ", passenger no longer waiting") << "\n";
            }
            if (resting) {
                ++tally.refusals;
                // The refusing passenger gave up in that step: one waiting before, of another class.
                bool fair = false;
                for (auto* p : before)
                    if (!p->isWaiting() && p->wantedClass != car->carClass &&
                        flatDistance(p->object().position(), car->object().position()) <= kPickUpReach + 2)
                        fair = true;
                if (!fair) {
                    ++tally.wrongRefusals;
                    tally.log << who << ": refused by nobody waiting of another class\n";
                }
                break;
            }
            if (booked || (windowSeen && !open)) break;
            look();
        }
        if (reached) {
            bool took = car && target && car->rider.get() == &target->object();
            tally.booked += took;
            if (!took) tally.log << who << ": reached but not booked\n";
        }
        phone.wait(0.5f);
    }
}

}  // namespace finger
