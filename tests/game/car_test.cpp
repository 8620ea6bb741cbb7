/*
 * Exercises the cars in a simulated scene: the body a car number shows, roaming and parking,
 * hiring and refusing, choosing and freeing a drop location, wrecks and engine sound. A test
 * builds a stage, gets its cars from startFleet or spawnCar, and then advances the frames itself
 * with step, run or runUntil. Cars affect each other through the active flag of a drop location,
 * which marks it as in use, so the tests with two cars check that neither frees the place the
 * other holds. Loops that build a stage for each case unload it before the next build.
 */
#include <functional>
#include <set>

#include "RideFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicles/AudioController.h"

using fixture::CarMode;
using fixture::CarState;
using fixture::RideFixture;
using fixture::Stage;

namespace {
// Both limits come from the controller itself, so changing a reach there moves the expectations
// here with it.
constexpr float kParkingReach = game::carController::kParkingReach;
constexpr double kDropOffReach = game::carController::kDropOffReach;
}  // namespace

// Adds the situations that several tests share: a lone car, two cars competing for one drop
// location, and a path drawn by finger. The helpers use ASSERT_*, which leaves only the helper, so
// a test goes on after a failed one.
class CarFixture : public RideFixture {
protected:
    // Filled in by twoCarsOneDrop and null in tests that don't call it. The scene owns the cars,
    // so neither pointer may be used after the scene is unloaded.
    game::carController* a = nullptr;
    game::carController* b = nullptr;

    // Needs a stage whose fleet has already started with one car. A different count is reported as
    // a failure without ending the test.
    game::carController& onlyCar() {
        auto cars = all<game::carController>();
        EXPECT_EQ(cars.size(), 1u);
        return *cars[0];
    }

    // Car a carries a passenger to the stage's only drop location; car b has just taken a
    // second passenger on board and finds no drop location free.
    void twoCarsOneDrop() {
        // One taxi and one drop location. The order below matters: a has to claim the location
        // before b exists, or b could draw it first.
        build({1, 0, 0, 1});
        startFleet();
        a = &onlyCar();
        hire(*a, waitingPassenger());
        game::OPController& second = waitingPassenger();
        b = &spawnCar(0);
        step();
        b->ChangeMode(second.object());
        // A passenger is on board once the car has a rider and the rider's object is inactive.
        // Waiting for both puts b past the boarding, at the point where it looks for a
        // destination.
        ASSERT_TRUE(runUntil([&] { return b->rider && !b->rider->activeSelf(); }, 2));
        ASSERT_EQ(a->crtDistanceNumber, 0);
    }

    // Presses on the car, drags the finger to `to`, holds it there a moment and lifts it.
    void drawStroke(game::carController& car, ft::Vec3 to) {
        // The start is read once, before the press, so the stroke stays a straight line from where
        // the car stood.
        ft::Vec3 from = car.object().position();
        fingerDown(screenOf(from));
        step();
        // The press needs its own frame to be registered on the car; without it the moves below
        // would not belong to a path.
        ASSERT_TRUE(car.drawPath->touchStartedOnPlayer);
        // One move per frame in 40 equal parts, so the path is sampled along its length. A stroke
        // of 110 units advances 2.75 units a frame.
        for (int i = 1; i <= 40; ++i) {
            fingerMove(screenOf(from + (to - from) * (static_cast<float>(i) / 40)));
            step();
        }
        step(6);
        fingerUp(screenOf(to));
        step();
    }
};

TEST_F(CarFixture, CarNumberPicksTheClassAndTheOneBodyShown) {
    struct Row {
        int number;
        CarState state;
        int body;  // -1: none
    };
    // Numbers 7 and -1 lie outside the three bodies: the class falls back to Van, but no body is
    // shown. With body at -1 the comparison in the loop is false for each index, so an active body
    // of any kind fails.
    for (const Row& row : {Row{0, CarState::Taxi, 0}, Row{1, CarState::Van, 1}, Row{2, CarState::Bus, 2},
                           Row{7, CarState::Van, -1}, Row{-1, CarState::Van, -1}}) {
        SCOPED_TRACE(row.number);
        build();
        game::carController& car = spawnCar(row.number);
        step();
        EXPECT_EQ(car.carClass, row.state);
        for (int i = 0; i < static_cast<int>(car.bus.size()); ++i)
            EXPECT_EQ(car.bus[i]->activeSelf(), i == row.body) << i;
        // Child 0 is the part that a wreck switches off, so it has to be on for a fresh car
        // whatever its number.
        EXPECT_TRUE(car.object().child(0)->activeSelf());
        EXPECT_FALSE(car.infoPanel->activeSelf());
        EXPECT_EQ(car.infoPanel->localScale(), ft::Vec3{});
        EXPECT_FALSE(car.selectIcon->activeSelf());
        // Placed at the reset location and roaming to a parking point.
        EXPECT_LT(ft::distance(car.object().position(), gc->places().resetPoints[0]->position()), 0.1f);
        EXPECT_EQ(car.carMode, CarMode::IDL);
        EXPECT_EQ(car._agent->destination(), gc->places().roamPoints[car.targetNumber]->position());
        EXPECT_EQ(car._agent->speed, 15);
        scene->unload();
    }
}

TEST_F(CarFixture, RoamingCarStopsAtItsParkingPointAndRoamsAgainThreeSecondsLater) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = onlyCar();
    // Stays at -1 until the agent goes off, a value the lower bound further down would reject.
    float stoppedAt = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            // The condition runs every frame and doubles as a check: while the agent is on, the
            // car must still be at or beyond the reach. The first frame with the agent off records
            // the distance, so stopping too early and stopping too late both show up.
            float d = ft::distance(car.object().position(), gc->places().roamPoints[car.targetNumber]->position());
            if (agentOn(car)) EXPECT_GE(d, kParkingReach);
            else stoppedAt = d;
            return !agentOn(car);
        },
        30));
    EXPECT_LT(stoppedAt, kParkingReach);
    // Stopping in the first frame within reach overshoots by at most one frame of travel. At speed
    // 15 that is under 0.5 for frames shorter than 1/30 s.
    EXPECT_GT(stoppedAt, kParkingReach - 0.5f);
    double stopped = now();
    ASSERT_TRUE(runUntil([&] { return agentOn(car); }, 4));
    EXPECT_NEAR(now() - stopped, 3, 2 * fixture::kDt);
    // The mode is IDL both when parked and when roaming; only the agent being on or off tells the
    // two apart.
    EXPECT_EQ(car.carMode, CarMode::IDL);
    step();
    EXPECT_EQ(car._agent->destination(), gc->places().roamPoints[car.targetNumber]->position());
}

TEST_F(CarFixture, CarHiredDuringItsParkingStopCarriesThePassengerToTheEnd) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = onlyCar();
    game::OPController& p = waitingPassenger();
    ASSERT_TRUE(runUntil([&] { return !agentOn(car); }, 25)) << "parked";
    // As if a short path from the parking point had just ended beside the passenger.
    hire(car, p);
    // The parking stop ends 3 s after the agent went off, which was before the hire, so its timer
    // has certainly run out by the end of this wait.
    run(3);
    EXPECT_EQ(car.carMode, CarMode::Booked) << "the end of the parking stop sent the carrying car roaming";
    EXPECT_EQ(car.rider.get(), &p.object());
    placeNearDrop(car);
    EXPECT_TRUE(runUntil([&] { return p.object().activeSelf(); }, 1)) << "the passenger gets out at the drop location";
}

TEST_F(CarFixture, RefusedPassengerGivesUpAndTheCarRestsThreeSeconds) {
    // Passengers here always want a taxi: a van refuses one.
    build({0, 1, 0});
    startFleet();
    game::carController& car = onlyCar();
    game::OPController& p = waitingPassenger();
    ASSERT_EQ(p.wantedClass, fixture::Choice::Taxi);
    // ChangeMode is called directly and no frame runs before the checks below, so the whole
    // refusal has to take effect within the call.
    car.ChangeMode(p.object());
    double refused = now();
    EXPECT_FALSE(p.targetArrow->enabled());
    // The pending ResetMode call is the passenger's own giving up. The refusal brings that about
    // at once, so a leftover call would reset the passenger a second time.
    EXPECT_FALSE(p.isInvoking("ResetMode"));
    EXPECT_FALSE(car.rider);
    EXPECT_TRUE(p.object().get<ft::CapsuleCollider>()->enabled());
    // Empty is the mode of the rest after a refusal. It differs from the parking stop, where the
    // mode stays IDL, and its change back to IDL marks the end of the 3 s.
    EXPECT_EQ(car.carMode, CarMode::Empty);
    EXPECT_FALSE(agentOn(car));
    EXPECT_FALSE(pathOn(car));
    EXPECT_FALSE(car.drawPath->isMoving);

    ASSERT_TRUE(runUntil([&] { return car.carMode == CarMode::IDL; }, 4));
    EXPECT_NEAR(now() - refused, 3, 2 * fixture::kDt);
    EXPECT_TRUE(agentOn(car));
    EXPECT_TRUE(pathOn(car));
    step();
    EXPECT_EQ(car._agent->destination(), gc->places().roamPoints[car.targetNumber]->position());
    EXPECT_TRUE(p.object().activeSelf());
    EXPECT_FALSE(p.infoPanel->activeSelf());
}

// One who gave up, or shows its wish but walks, cannot be hired and has nothing to refuse: the
// taxi goes on roaming and the passenger on with what it was doing.
TEST_F(CarFixture, PassengerWhoCannotBeHiredIsNeitherTakenNorRefused) {
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking with its wish up" : "panel hidden");
        build({1, 0, 0});
        startFleet();
        game::carController& car = onlyCar();
        game::OPController& p = waitingPassenger();
        // Only the mode is overwritten, so the panel and arrow stay as they were for a waiting
        // passenger: the wish is visible, yet hiring is not allowed.
        if (walking) p.m_crtMode = fixture::Mode::WalkMode;
        else {
            // The passenger gives up on its own here, and the 0.4 s let its panel close before the
            // car arrives.
            p.ResetMode();
            run(0.4f);
        }
        // Recorded just before the call, because what counts is that ChangeMode leaves the pending
        // state as it was, whichever it is in each case.
        const bool giveUpPending = p.isInvoking("ResetMode");
        car.ChangeMode(p.object());
        EXPECT_EQ(car.carMode, CarMode::IDL);
        EXPECT_FALSE(car.rider);
        EXPECT_TRUE(agentOn(car));
        EXPECT_TRUE(pathOn(car));
        EXPECT_EQ(p.isInvoking("ResetMode"), giveUpPending);
        EXPECT_EQ(p.targetArrow->enabled(), walking);
        scene->unload();
    }
}

TEST_F(CarFixture, DropLocationIsTheFirstDrawnThatIsFreeAndFarEnough) {
    // From the reset point the drop locations lie about 250, 150 and 51 away.
    struct Row {
        float maxDistance;
        std::set<int> farEnough;
    };
    // Despite its name, maxDistance acts as a lower limit: a drop location qualifies when it lies
    // farther away than this. With 100, the ones at 250 and 150 qualify and the one at 51 does
    // not; with 1e6 none does.
    for (const Row& row : {Row{0, {0, 1, 2}}, Row{100, {0, 1}}, Row{1e6f, {}}}) {
        SCOPED_TRACE(row.maxDistance);
        build({1, 0, 0, 3, row.maxDistance});
        startFleet();
        game::carController& car = onlyCar();
        // A copy of the scene's generator, so drawing from it leaves the original untouched and
        // SetDestination then gets the same numbers. It must be taken right before that call, with
        // no frame in between.
        ft::Random draws = scene->random();
        int expected = -1;
        // Repeats the car's choice: the first draw that qualifies wins, within the number of draws
        // allowed in a frame. For the limit of 100, draws of 2, 2, 0 give location 0.
        for (int i = 0; i < game::carController::kDestinationDrawsPerFrame && expected < 0; ++i)
            if (int k = draws.integer(0, 3); row.farEnough.count(k)) expected = k;
        car.SetDestination();
        EXPECT_EQ(car.carMode, CarMode::Booked);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gc->places().drops[i]->activeSelf(), i == expected) << i;
        EXPECT_EQ(car.infoPanel->activeSelf(), expected >= 0);
        if (expected >= 0) {
            EXPECT_EQ(car.crtDistanceNumber, expected);
            EXPECT_FLOAT_EQ(car.crtDistance, ft::distance(car.object().position(), dropOf(car).position()));
        } else {
            // When no draw qualifies the car stays Booked with its panel closed, and a scheduled
            // RetryDestination tries again later.
            EXPECT_TRUE(car.isInvoking("RetryDestination"));
        }
        scene->unload();
    }
}

TEST_F(CarFixture, BookedCarWaitsForADropLocationInUseUntilItFreesUp) {
    twoCarsOneDrop();
    ft::SceneObject& drop = *gc->places().drops[0];
    EXPECT_EQ(b->carMode, CarMode::Booked);
    EXPECT_FALSE(b->infoPanel->activeSelf());
    // Long enough for repeated attempts by b, none of which may take the location while a still
    // holds it.
    run(2);
    EXPECT_FALSE(b->infoPanel->activeSelf()) << "the drop location is a's";
    EXPECT_TRUE(drop.activeSelf());
    EXPECT_TRUE(b->rider);

    placeNearDrop(*a);
    ASSERT_TRUE(runUntil([&] { return b->infoPanel->activeSelf(); }, 2));
    EXPECT_FALSE(a->rider);
    EXPECT_EQ(b->crtDistanceNumber, 0);
    // Active again because b has claimed it: a's drop-off frees the location and b's next attempt
    // takes it.
    EXPECT_TRUE(drop.activeSelf());
    EXPECT_EQ(b->locationName->text, "Place 0");
    EXPECT_TRUE(runUntil([&] { return agentOn(*b) && pathOn(*b); }, 0.4f));
}

TEST_F(CarFixture, SecondDropOffWithoutAPassengerLeavesAnotherCarsDropLocationAlone) {
    twoCarsOneDrop();
    placeNearDrop(*a);
    ASSERT_TRUE(runUntil([&] { return !a->rider; }, 1));
    double firstDone = now();
    ASSERT_TRUE(runUntil([&] { return b->infoPanel->activeSelf(); }, 1));
    // Counted after the first drop-off has finished, so a repeated one that adds a person would
    // change the number.
    size_t people = all<game::OPController>().size();

    // Drawing stays off until the car roams again; switching it on stands in for a stroke that
    // ends beside the same drop location before then.
    a->drawPath->setEnabled(true);
    a->_agent->setEnabled(true);
    step();
    EXPECT_FALSE(pathOn(*a)) << "the drop-off ran once more";
    run(0.4f);
    EXPECT_TRUE(gc->places().drops[0]->activeSelf()) << "b's drop location was freed";
    EXPECT_TRUE(b->infoPanel->activeSelf());
    EXPECT_EQ(all<game::OPController>().size(), people);

    // The first drop-off's 3 s stop still ends it.
    ASSERT_TRUE(runUntil([&] { return a->carMode == CarMode::IDL; }, 3));
    EXPECT_NEAR(now() - firstDone, 3, 2 * fixture::kDt);
    EXPECT_TRUE(agentOn(*a));
    EXPECT_TRUE(pathOn(*a));
}

TEST_F(CarFixture, WreckDuringTheDropOffLeavesTheDropLocationTakenSinceAlone) {
    twoCarsOneDrop();
    placeNearDrop(*a);
    // A single frame starts the drop-off but leaves its panel still shrinking, which is the
    // interval this test needs.
    step();
    ASSERT_FALSE(pathOn(*a)) << "the drop-off has begun";
    // Another car touches a while its panel shrinks: the wreck frees the drop location, and b,
    // which has been waiting for one, takes it before the shrink ends.
    ft::SceneObject& other = scene->create("Other car");
    other.setLayer(6);
    ft::Collision touch;
    touch.otherBodyObject = &other;
    // The handler is called directly with a bare object on layer 6 standing in for the other car,
    // so the wreck happens at this exact moment without any physics.
    a->onCollisionBegin(touch);
    ASSERT_FALSE(a->object().child(0)->activeSelf()) << "a is wrecked";
    // The short limit keeps b's claim inside the shrink of a's panel. The half second afterwards
    // carries a past the end of that shrink, where a late release would switch b's location off.
    ASSERT_TRUE(runUntil([&] { return b->infoPanel->activeSelf(); }, 0.29f));
    run(0.5f);
    EXPECT_TRUE(gc->places().drops[0]->activeSelf()) << "b's drop location was freed";
    EXPECT_EQ(b->crtDistanceNumber, 0);
}

TEST_F(CarFixture, DropOffWaitsForThePathToEndNearTheDropLocation) {
    // Strokes need a ground to be drawn on and a camera that takes input, so both are added to the
    // scene before it starts.
    build({1, 0, 0, 1}, [](ft::Scene& s, game::GameController&) {
        ground(s);
        cameraInput(s);
    });
    startFleet();
    game::carController& car = onlyCar();
    hire(car, waitingPassenger());
    ft::SceneObject& drop = dropOf(car);
    ft::Vec3 d = drop.position();
    // The camera is centred over the drop location, so the strokes on either side of it are in
    // view. The car starts 60 units to one side.
    scene->find("MainCamera")->setPosition({d.x, 200, 0});
    car.object().setPosition({d.x + 60, 0, -6});
    step();
    auto distance = [&] { return ft::distance(car.object().position(), d); };

    // A path right past the drop location, ending 50 beyond it: no drop-off on the way or after.
    drawStroke(car, {d.x - 50, 0, -6});
    double closest = 1e9;
    ASSERT_TRUE(runUntil(
        [&] {
            // The distance is sampled only while the car follows the path. The smallest value then
            // proves that it really came within reach on the way, without which the first half
            // would show nothing.
            if (car.drawPath->move) {
                closest = std::min(closest, static_cast<double>(distance()));
                EXPECT_TRUE(pathOn(car));
            }
            return !car.drawPath->move;
        },
        6));
    EXPECT_LT(closest, kDropOffReach);
    run(1);
    EXPECT_GT(distance(), kDropOffReach);
    EXPECT_TRUE(pathOn(car));
    EXPECT_TRUE(car.rider);

    // A path that ends beside it: the drop-off starts in the frame the path ends.
    drawStroke(car, {d.x - 12, 0, -6});
    ASSERT_TRUE(runUntil([&] { return !car.drawPath->move; }, 4));
    EXPECT_LT(distance(), kDropOffReach);
    // No step follows the end of the path, so these checks hold only if the drop-off begins in
    // that same frame.
    EXPECT_FALSE(pathOn(car));
    EXPECT_FALSE(agentOn(car));

    ASSERT_TRUE(runUntil([&] { return !car.rider; }, 0.5f));
    EXPECT_FALSE(drop.activeSelf());
    EXPECT_TRUE(car.infoPanel->activeSelf());
    EXPECT_EQ(car.infoPanel->localScale(), ft::Vec3{});
    double out = now();
    ASSERT_TRUE(runUntil([&] { return car.carMode == CarMode::IDL; }, 4));
    EXPECT_NEAR(now() - out, 3, 2 * fixture::kDt);
    EXPECT_TRUE(agentOn(car));
}

TEST_F(CarFixture, EngineSoundFadesWithDistanceFromTheCamera) {
    build();
    // Volume falls in a straight line from 1 at the camera to 0 at 300 units: 150 gives 1 -
    // 150/300 = 0.5, and 450 is held at 0 instead of going negative. The objects are placed below
    // a camera at height 200.
    for (auto [distance, volume] : {std::pair{0.0f, 1.0f}, {150.0f, 0.5f}, {300.0f, 0.0f}, {450.0f, 0.0f}}) {
        auto& o = scene->create("Engine");
        o.setPosition({0, 200 - distance, 0});
        auto& source = o.add<ft::AudioSource>();
        o.add<game::AudioController>();
        step();
        EXPECT_NEAR(source.volume(), volume, 1e-5) << distance;
    }
}

TEST_F(CarFixture, ACarInAnIncompleteSceneStandsInsteadOfReadingPastItsLists) {
    struct Row {
        const char* missing;
        std::function<void(game::GameController&)> strip;
    };
    for (const Row& row : {Row{"parking, reset and drop points",
                               [](game::GameController& g) {
                                   g.places().roamPoints.clear();
                                   g.places().resetPoints.clear();
                                   g.places().drops.clear();
                               }},
                           Row{"icons and names",
                               [](game::GameController& g) {
                                   g.places().dropIcons.clear();
                                   g.places().dropNames.clear();
                               }},
                           // Gone after the car started: the car's Refs to the controller and its places read empty.
                           Row{"the controller", [](game::GameController& g) { g.scene().destroy(g.object()); }}}) {
        SCOPED_TRACE(row.missing);
        build();
        game::carController& car = spawnCar(0);
        step();
        // The car has already started in a complete scene, so its per-frame work and the direct
        // calls below are what meet the stripped lists. The test mainly requires that they return;
        // inPlay then confirms that the car is still there.
        row.strip(*gc);
        step(3);
        car.SetDestination();
        run(1);
        car.AddMoney();
        EXPECT_TRUE(car.inPlay());
        scene->unload();
    }
}
