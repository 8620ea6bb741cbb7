#pragma once
// The game fixture with the steps a ride needs: passengers brought to the waiting spot, cars
// spawned like the controller spawns them, and a clock to time what happens.
#include "GameFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/spline/SplineFollower.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace fixture {

using Mode = game::OPController::OPCCurrentMode;
using Choice = game::CarClass;  // a passenger's wish
using CarMode = game::carController::CarControlMode;
using CarState = game::CarClass;  // a car's class

class RideFixture : public GameFixture {
protected:
    // The controller lets the saved fleet in while it starts, so those cars start a frame later;
    // a fleet of several comes in one by one over the stage's one reset point.
    void startFleet() {
        step(2);
        ASSERT_GE(stepUntil([&] { return gc->carEntry().waiting() == 0; }, 10 * 60), 0) << "the fleet came in";
    }

    double now() const { return scene->time().time; }
    ft::SceneObject& spot() { return *scene->find("Spot"); }
    ft::SphereCollider& spotCollider() { return *spot().get<ft::SphereCollider>(); }

    // A new passenger, spawned where the controller spawns them; it starts in the next frame.
    game::OPController& spawnPassenger() {
        return *scene->spawn(gc->femaleOPC, gc->object().position()).get<game::OPController>();
    }

    // A car of this number, spawned at the reset point and numbered the way the controller does it.
    game::carController& spawnCar(int carNumber) {
        auto& cc =
            *scene->spawn(gc->fleet().carTemplate, gc->places().resetPoints[0]->position()).get<game::carController>();
        cc.currentCarNumber = carNumber;
        return cc;
    }

    // Puts a walker just short of the spot and lets it walk on: true once it has walked past,
    // false if it stopped there (its follower is switched off) or never got by.
    bool crossSpot(game::OPController& p) {
        ft::SplineFollower& f = *p.m_splineController;
        f.setPosition(f.forward() ? 0.45f : 0.55f);  // 4 units before the spot's centre
        for (int k = 0; k < 600; ++k) {
            step();
            if (!f.enabled()) return false;
            float x = p.object().position().x;
            if (f.forward() ? x > 4 : x < -4) return true;
        }
        return false;
    }

    // Walks a landed passenger into the spot until it stops there: a walker stops at 5 of 9 free
    // spots it reaches, so after each miss it is put back before the spot.
    bool stopAtSpot(game::OPController& p, int tries = 40) {
        for (int i = 0; i < tries && p.m_crtMode == Mode::WalkMode; ++i) crossSpot(p);
        return p.m_crtMode == Mode::CarMode;
    }

    // A passenger standing at the spot with its panel up and its give-up timer running.
    game::OPController& waitingPassenger() {
        game::OPController& p = spawnPassenger();
        run(1);  // the arrival fade and the first route draws
        EXPECT_TRUE(stopAtSpot(p));
        for (int k = 0; k < 120 && !p.isWaiting(); ++k) step();
        EXPECT_TRUE(p.isWaiting());
        return p;
    }

    // A passenger that comes up standing on a spot and is stopped there by the first physics step,
    // before it has a route or has landed; null if none of many tries stopped.
    game::OPController* stoppedOnArrival(ft::Vec3 at) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            auto& p = *scene->spawn(gc->femaleOPC, at).get<game::OPController>();
            for (int k = 0; k < 3 && p.m_crtMode == Mode::WalkMode; ++k) step();
            if (p.m_crtMode == Mode::CarMode) return &p;
            scene->destroy(p.object());
            step();
        }
        return nullptr;
    }

    // Steps until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60); ++k) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Offers a waiting passenger to the car and waits until the car carries it to its drop
    // location, its panel grown and path drawing on.
    void hire(game::carController& car, game::OPController& p) {
        car.ChangeMode(p.object());
        ASSERT_TRUE(runUntil([&] { return agentOn(car) && pathOn(car) && car.infoPanel->localScale().x == 5; }, 3));
        ASSERT_EQ(car.rider.get(), &p.object());
    }

    ft::SceneObject& dropOf(const game::carController& car) { return *gc->places().drops[car.crtDistanceNumber]; }

    // Puts a carrying car beside its drop location, where a path the player draws would end.
    void placeNearDrop(game::carController& car) {
        car.object().setPosition(dropOf(car).position() + ft::Vec3{5, 0, -10});
    }

    static bool agentOn(const game::carController& c) { return c._agent && c._agent->enabled(); }
    static bool pathOn(const game::carController& c) { return c.drawPath && c.drawPath->enabled(); }
};

}  // namespace fixture
