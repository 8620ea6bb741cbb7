// Drawn paths driven through the finger, following them, and the pick-up trigger.
#include "GameFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/spline/SplineFollower.h"
#include "engine/view/Polyline.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;
using CarMode = game::carController::CarControlMode;
using Choice = game::CarClass;

namespace {

class PathTest : public GameFixture {
protected:
    game::carController* car = nullptr;
    game::CarPathDraw* path = nullptr;

    void SetUp() override {
        build({1, 0, 0}, [](ft::Scene& s, game::GameController&) {
            ground(s);
            cameraInput(s);
            block(s, "Kiosk", {0, 5, 60}, {10, 10, 10}, 0);
        });
        step(2);  // the controller spawns the car, the car starts
        car = all<game::carController>()[0];
        path = car->drawPath.get();
    }

    // A fresh stage for the next case of a table.
    void rebuild() {
        fingerUp({0, 0});  // a finger left down must not carry over
        scene->unload();
        SetUp();
    }
    ft::Polyline& line() { return *car->object().get<ft::Polyline>(); }
    ft::Vec3 carPos() { return car->object().position(); }

    // Presses on the car and holds the finger there for one frame.
    void pressCar() {
        fingerDown(screenOf(carPos()));
        step();
    }
    // Moves the finger over a point of the ground and waits for the waypoint laid there.
    bool drawTo(ft::Vec3 world) {
        size_t before = path->wayPoints.size();
        fingerMove(screenOf(world));
        return stepUntil([&] { return path->wayPoints.size() > before; }, 10) >= 0;
    }
    void releaseFinger() {
        fingerUp(screenOf(carPos()));
        step();
    }
};

TEST_F(PathTest, StrokeLaysWaypointsUnderTheFingerAndReleaseStartsFollowing) {
    // The view holds still while the finger nears the screen's edge, so each point stays under its mark.
    all<game::PanZoom>()[0]->edgeScrollSpeed = 0;
    pressCar();
    EXPECT_TRUE(gc->isSelect);
    EXPECT_TRUE(path->touchStartedOnPlayer);
    EXPECT_TRUE(line().enabled());
    const ft::Vec3 marks[] = {{40, 0, 0}, {70, 0, 4}, {100, 0, -4}};
    for (ft::Vec3 m : marks) ASSERT_TRUE(drawTo(m));
    ASSERT_EQ(path->wayPoints.size(), 3u);
    EXPECT_EQ(path->wayIndex, 4);
    ASSERT_EQ(line().pointCount(), 4);
    for (int k = 0; k < 3; ++k) {
        ft::Vec3 p = path->wayPoints[k]->position();
        EXPECT_NEAR(p.x, marks[k].x, 0.05f);
        EXPECT_NEAR(p.z, marks[k].z, 0.05f);
        EXPECT_FLOAT_EQ(p.y, 1.16f);  // the fixed waypoint height, not the ground's
        EXPECT_EQ(line().point(k + 1), p);
    }
    EXPECT_TRUE(gc->isSelect);

    releaseFinger();
    EXPECT_FALSE(gc->isSelect);
    EXPECT_FALSE(path->touchStartedOnPlayer);
    EXPECT_TRUE(path->move);
    // Following: the line runs from the car through the waypoints ahead, the first one left out.
    step();
    ASSERT_EQ(line().pointCount(), 3);
    EXPECT_EQ(line().point(0), carPos());
    EXPECT_EQ(line().point(1), path->wayPoints[1]->position());
    EXPECT_EQ(car->_agent->destination(), path->wayPoints[1]->position());
    EXPECT_EQ(car->_agent->speed, 40);
}

TEST_F(PathTest, SampleOnLayerZeroEndsTheStrokeWhileTheFingerIsDown) {
    pressCar();
    ASSERT_TRUE(drawTo({30, 0, 30}));
    fingerMove(screenOf({0, 10, 60}));  // the kiosk's roof
    ASSERT_GE(stepUntil([&] { return !path->touchStartedOnPlayer; }, 10), 0);
    EXPECT_FALSE(gc->isSelect);
    EXPECT_TRUE(path->move);
    EXPECT_EQ(path->wayPoints.size(), 1u);
    fingerMove(screenOf({60, 0, 0}));  // the finger is still down but draws no more
    step(10);
    EXPECT_EQ(path->wayPoints.size(), 1u);
}

TEST_F(PathTest, StrokeOfFewerThanTwoWaypointsNeverEndsAPath) {
    for (int placed : {0, 1}) {
        SCOPED_TRACE(placed);
        if (placed) rebuild();
        car->_agent->setEnabled(false);  // standing, so the finger stays over it
        pressCar();
        step(20);
        EXPECT_TRUE(path->wayPoints.empty());  // samples over the car itself place nothing
        if (placed == 1) {
            ASSERT_TRUE(drawTo({60, 0, 0}));
        }
        releaseFinger();
        EXPECT_TRUE(path->move);
        step(5 * 60);
        EXPECT_TRUE(path->move);
        EXPECT_EQ(path->wayPoints.size(), static_cast<size_t>(placed));
        EXPECT_FALSE(path->isMoving);
        EXPECT_FALSE(path->isInvoking("WaitForReset"));
        EXPECT_TRUE(car->_agent->enabled());  // following switched it back on
        EXPECT_EQ(car->carMode, CarMode::IDL);
    }
}

TEST_F(PathTest, WaitForResetDuringAStrokeEmptiesItAndTheStrokeGoesOn) {
    pressCar();
    ASSERT_TRUE(drawTo({40, 0, 0}));
    ASSERT_TRUE(drawTo({70, 0, 0}));
    ft::Ref<ft::SceneObject> first = path->wayPoints[0];
    path->WaitForReset();
    EXPECT_FALSE(first);  // destroyed at once
    EXPECT_TRUE(path->wayPoints.empty());
    EXPECT_EQ(path->wayIndex, 0);
    EXPECT_EQ(line().pointCount(), 1);
    EXPECT_TRUE(path->touchStartedOnPlayer);
    ASSERT_TRUE(drawTo({100, 0, 0}));
    ASSERT_EQ(line().pointCount(), 1);
    EXPECT_EQ(line().point(0), path->wayPoints[0]->position());
    EXPECT_EQ(path->wayIndex, 1);
}

TEST_F(PathTest, PressOnACarThatCannotTakeAStrokeSelectsNothing) {
    for (bool wrecked : {false, true}) {
        SCOPED_TRACE(wrecked ? "wrecked" : "path off");
        if (wrecked) {
            rebuild();
            car->object().child(0)->setActive(false);
        } else {
            path->setEnabled(false);
        }
        pressCar();
        EXPECT_FALSE(gc->isSelect);
        EXPECT_FALSE(path->touchStartedOnPlayer);
        EXPECT_FALSE(line().enabled());
        fingerMove(screenOf({60, 0, 0}));
        step(10);
        EXPECT_TRUE(path->wayPoints.empty());
        releaseFinger();
    }
}

TEST_F(PathTest, WaitForResetEndsThePathBeingFollowed) {
    pressCar();
    ASSERT_TRUE(drawTo({60, 0, 0}));
    ASSERT_TRUE(drawTo({90, 0, 0}));
    releaseFinger();
    ASSERT_TRUE(path->move);
    path->WaitForReset();  // as when the car is booked on the way
    EXPECT_FALSE(path->move);
    EXPECT_TRUE(path->wayPoints.empty());
}

// A stroke held near the edge of the draw area scrolls the view that way; in the middle it does not.
TEST_F(PathTest, StrokeNearTheEdgeScrollsTheView) {
    const ft::Screen& screen = scene->service<ft::Screen>();
    game::DrawArea area = game::drawArea(screen);
    const ft::Vec2 middle{(area.minX + area.maxX) * 0.5f * screen.width, (area.minY + area.maxY) * 0.5f * screen.height};
    struct Row {
        const char* where;
        ft::Vec2 at;
    };
    for (const Row& row : {Row{"middle", middle}, Row{"right edge", {area.maxX * screen.width - 2, middle.y}},
                           Row{"top edge", {middle.x, area.maxY * screen.height - 2}}}) {
        SCOPED_TRACE(row.where);
        rebuild();
        car->_agent->setEnabled(false);
        ft::SceneObject& rig = all<game::PanZoom>()[0]->object();
        const ft::Vec3 before = rig.position();
        pressCar();
        ASSERT_TRUE(path->touchStartedOnPlayer);
        fingerMove(row.at);
        step(30);
        ft::Vec3 moved = rig.position() - before;
        if (row.at == middle) {
            EXPECT_LT(moved.length(), 1e-3f);
        } else {
            // Towards the ground under the finger, seen from the middle, and never up or down.
            ft::Ray to = ft::Camera::main(*scene)->screenPointToRay(row.at);
            ft::Ray from = ft::Camera::main(*scene)->screenPointToRay(middle);
            ft::Vec3 way = to.point(-to.origin.y / to.direction.y) - from.point(-from.origin.y / from.direction.y);
            EXPECT_GT(moved.length(), 5);
            const float flat = ft::Vec3{way.x, 0, way.z}.length();
            EXPECT_GT(moved.x * way.x + moved.z * way.z, 0.9f * moved.length() * flat);
            EXPECT_FLOAT_EQ(moved.y, 0);
        }
        releaseFinger();
    }
}

// A fingertip that rests where it pressed, beside a car standing in the edge band, is not drawing
// towards the edge: the view waits until it moves on.
TEST_F(PathTest, FingerRestingAtItsPressInTheEdgeBandDoesNotScroll) {
    const ft::Screen& screen = scene->service<ft::Screen>();
    const game::DrawArea area = game::drawArea(screen);
    car->_agent->setEnabled(false);
    game::PanZoom& pan = *all<game::PanZoom>()[0];
    pan.carPressRadius = 26;
    ft::SceneObject& rig = pan.object();
    // Slide the view so the car shows just inside the right edge, in the band that scrolls.
    const ft::Camera& cam = *ft::Camera::main(*scene);
    const ft::Vec2 band{area.maxX * screen.width - 20 * screen.dpiScale, screenOf(carPos()).y};
    ft::Vec3 from, to;
    ASSERT_TRUE(game::groundAt(cam, screenOf(carPos()), from) && game::groundAt(cam, band, to));
    rig.setPosition(rig.position() + ft::Vec3{from.x - to.x, 0, from.z - to.z});
    step();
    ASSERT_GT(game::edgePush(screen, screenOf(carPos())).length(), 0);
    const ft::Vec2 press = screenOf(carPos()) + ft::Vec2{14 * screen.dpiScale, 0};
    fingerDown(press);
    step();
    ASSERT_TRUE(path->touchStartedOnPlayer);
    const ft::Vec3 before = rig.position();
    step(30);
    EXPECT_LT(ft::distance(rig.position(), before), 1e-3f);
    EXPECT_TRUE(path->touchStartedOnPlayer);
    fingerMove(press + ft::Vec2{0, 40 * screen.dpiScale});  // on along the band: now it scrolls
    step(30);
    EXPECT_GT(ft::distance(rig.position(), before), 5);
    releaseFinger();
}

// A waypoint laid off the road (the road here is the strip |z| <= 12): the car stops where the
// road comes nearest, and the path ends there instead of holding the car for good.
TEST_F(PathTest, WaypointOffTheRoadIsReachedWhereTheCarComesNearest) {
    pressCar();
    ASSERT_TRUE(drawTo({30, 0, 0}));
    ASSERT_TRUE(drawTo({60, 0, 26}));
    releaseFinger();
    ASSERT_GE(stepUntil([&] { return !path->move; }, 15 * 60), 0);
    EXPECT_TRUE(path->isMoving);  // the path was used up and its pick-up window opened
    EXPECT_NEAR(carPos().x, 60, 8);
    EXPECT_GT(ft::distance(carPos(), {60, carPos().y, 26}), 7.2f);
}

TEST_F(PathTest, NewPressDropsThePathBeingFollowed) {
    pressCar();
    ASSERT_TRUE(drawTo({60, 0, 0}));
    ASSERT_TRUE(drawTo({90, 0, 0}));
    releaseFinger();
    ft::Ref<ft::SceneObject> old = path->wayPoints[1];
    step(3);
    pressCar();
    EXPECT_FALSE(old);
    EXPECT_FALSE(path->move);
    EXPECT_TRUE(path->wayPoints.empty());
}

// The path w0 w1 w2: w0 is skipped, w1 leaves the path when reached, w2 ends it.
TEST_F(PathTest, ThreeWaypointPathIsUsedUpAtTheLastAndOpensThePickUpWindow) {
    for (CarMode mode : {CarMode::IDL, CarMode::Booked}) {
        SCOPED_TRACE(static_cast<int>(mode));
        if (mode == CarMode::Booked) rebuild();
        pressCar();
        for (float x : {30.0f, 60.0f, 90.0f}) ASSERT_TRUE(drawTo({x, 0, 0}));
        std::vector<ft::Ref<ft::SceneObject>> w(path->wayPoints.begin(), path->wayPoints.end());
        car->carMode = mode;
        releaseFinger();

        ASSERT_GE(stepUntil([&] { return path->wayPoints.size() == 2; }, 10 * 60), 0);
        EXPECT_LE(ft::distance(carPos(), w[1]->position()), 7.2f);
        EXPECT_EQ(path->wayPoints[1], w[2]);
        EXPECT_TRUE(path->move);
        EXPECT_EQ(car->_agent->destination(), w[2]->position());
        double reached = scene->time().time;
        stepUntil([&] { return !w[1]; }, 60);
        EXPECT_NEAR(scene->time().time - reached, 0.4, 1.5 * fixture::kDt);

        const ft::Vec3 last = w[2]->position();
        ASSERT_GE(stepUntil([&] { return !path->move; }, 10 * 60), 0);
        EXPECT_LE(ft::distance(carPos(), w[2]->position()), 7.2f);
        EXPECT_EQ(path->pathEnd, last);  // where the stroke ended, for the pick-up to look from
        EXPECT_FALSE(w[0]);              // what is left of the list goes at once; the reached w2 after 0.4 s
        EXPECT_TRUE(path->wayPoints.empty());
        EXPECT_EQ(car->carMode, mode == CarMode::Booked ? CarMode::Booked : CarMode::Empty);
        EXPECT_TRUE(path->isMoving);
        EXPECT_EQ(path->wayIndex, 1);
        EXPECT_EQ(line().pointCount(), 1);
        double ended = scene->time().time;
        stepUntil([&] { return !w[2]; }, 60);
        EXPECT_NEAR(scene->time().time - ended, 0.4, 1.5 * fixture::kDt);
        stepUntil([&] { return !path->isMoving; }, 4 * 60);
        EXPECT_NEAR(scene->time().time - ended, 3, 1.5 * fixture::kDt);
        EXPECT_EQ(car->carMode, mode == CarMode::Booked ? CarMode::Booked : CarMode::IDL);
    }
}

TEST_F(PathTest, WaypointsAreAtLeastTimeForNextRayApartAndOnlyAPlacedOneRestartsTheTimer) {
    for (float spacing : {0.05f, 0.2f}) {
        SCOPED_TRACE(spacing);
        if (spacing > 0.05f) rebuild();
        path->timeForNextRay = spacing;
        pressCar();
        std::vector<double> placedAt;
        for (int k = 0; k < 40; ++k) {
            size_t before = path->wayPoints.size();
            fingerMove(screenOf({30.0f + k, 0, 0}));
            step();
            if (path->wayPoints.size() > before) placedAt.push_back(scene->time().time);
        }
        ASSERT_GE(placedAt.size(), 3u);
        for (size_t i = 1; i < placedAt.size(); ++i) {
            EXPECT_GT(placedAt[i] - placedAt[i - 1], spacing);
            EXPECT_LT(placedAt[i] - placedAt[i - 1], spacing + 2 * fixture::kDt);
        }
        // Samples over the sky hit nothing and leave the timer running: back over the ground,
        // the very first sample places a waypoint.
        fingerMove({100, 360});
        step(static_cast<int>(spacing * 60) + 5);
        size_t before = path->wayPoints.size();
        fingerMove(screenOf({80, 0, 0}));
        step();
        EXPECT_EQ(path->wayPoints.size(), before + 1);
    }
}

// The pick-up trigger, with the car held still at its reset point.
class PickUpTest : public PathTest {
protected:
    void SetUp() override {
        PathTest::SetUp();
        car->_agent->setEnabled(false);
    }

    // A passenger standing beside the car with its panel up.
    game::OPController& waiting(ft::Vec3 offset, Choice wish) {
        auto& o = scene->spawn(gc->femaleOPC, carPos() + offset);
        run(1);  // its arrival
        auto& op = *o.get<game::OPController>();
        op.m_splineController->setEnabled(false);
        op.m_crtMode = game::OPController::OPCCurrentMode::CarMode;
        op.wantedClass = wish;
        op.infoPanel->setActive(true);
        op.targetArrow->setEnabled(true);
        o.setPosition(carPos() + offset);
        return op;
    }
    int stillWaiting(std::initializer_list<game::OPController*> ps) {
        int n = 0;
        for (auto* p : ps) n += p->isWaiting();
        return n;
    }
};

TEST_F(PickUpTest, WindowOffersOnePassengerOnly) {
    for (Choice wish : {Choice::Taxi, Choice::Van}) {  // the taxi's own class, and another
        SCOPED_TRACE(static_cast<int>(wish));
        if (wish != Choice::Taxi) rebuild();
        auto& a = waiting({0, 0, 7}, wish);
        auto& b = waiting({0, 0, -7}, wish);
        path->isMoving = true;
        run(0.5f);
        EXPECT_FALSE(path->isMoving);
        EXPECT_EQ(stillWaiting({&a, &b}), 1);
        EXPECT_EQ(car->carMode, wish == Choice::Taxi ? CarMode::Booked : CarMode::Empty);
    }
}

// Whatever order the physics lists them in: a walker inside the trigger is not offered (it
// neither boards nor refuses), and of two waiting the one nearest the path's end is.
TEST_F(PickUpTest, WindowOffersTheWaitingPassengerNearestThePathsEnd) {
    struct Row {
        const char* why;
        Choice nearWish, farWish;
        bool nearWalks;
        CarMode after;
    };
    for (const Row& row : {Row{"near one wants the taxi", Choice::Taxi, Choice::Taxi, false, CarMode::Booked},
                           Row{"near one wants a van", Choice::Van, Choice::Taxi, false, CarMode::Empty},
                           Row{"near one walks by", Choice::Van, Choice::Taxi, true, CarMode::Booked}}) {
        SCOPED_TRACE(row.why);
        rebuild();
        car->_agent->setEnabled(false);
        auto& far = waiting({0, 0, -9}, row.farWish);
        auto& near = waiting({0, 0, 9}, row.nearWish);
        if (row.nearWalks) near.m_crtMode = game::OPController::OPCCurrentMode::WalkMode;
        path->pathEnd = carPos() + ft::Vec3{0, 0, 12};
        path->isMoving = true;
        run(0.5f);
        EXPECT_EQ(car->carMode, row.after);
        game::OPController& offered = row.nearWalks ? far : near;
        game::OPController& other = row.nearWalks ? near : far;
        EXPECT_FALSE(offered.isWaiting());
        EXPECT_TRUE(other.isWaiting());
        EXPECT_EQ(car->rider.get(), row.after == CarMode::Booked ? &offered.object() : nullptr);
    }
}

// A stroke started while the last path's window is open closes it: a passenger passed on the way
// is neither taken nor refused.
TEST_F(PickUpTest, NextStrokeClosesTheWindow) {
    path->isMoving = true;
    car->carMode = CarMode::Empty;
    pressCar();
    EXPECT_FALSE(path->isMoving);
    EXPECT_EQ(car->carMode, CarMode::IDL);
    for (Choice wish : {Choice::Taxi, Choice::Van}) waiting({0, 0, wish == Choice::Taxi ? 7.0f : -7.0f}, wish);
    run(0.5f);
    EXPECT_EQ(car->carMode, CarMode::IDL);
    EXPECT_FALSE(car->rider);
    EXPECT_TRUE(path->enabled());
    for (auto* p : all<game::OPController>()) EXPECT_TRUE(p->isWaiting());
    releaseFinger();
}

TEST_F(PickUpTest, RoamingOrBookedCarIsOfferedNobody) {
    auto& p = waiting({0, 0, 7}, Choice::Taxi);
    run(0.5f);  // window closed
    EXPECT_TRUE(p.isWaiting());
    EXPECT_EQ(car->carMode, CarMode::IDL);
    car->carMode = CarMode::Booked;
    path->isMoving = true;
    run(0.5f);
    EXPECT_TRUE(p.isWaiting());
    EXPECT_TRUE(path->isMoving);
    EXPECT_FALSE(car->rider);
}

TEST_F(PickUpTest, SelectIconShowsForAnotherObjectOnTheCarLayer) {
    for (bool sameName : {false, true}) {
        SCOPED_TRACE(sameName);
        auto& other = scene->create(sameName ? car->object().name : "Other car");
        other.setLayer(6);
        other.add<ft::RigidBody>();
        other.add<ft::SphereCollider>(2.0f);
        other.setPosition(carPos() + ft::Vec3{0, 0, 30});  // outside both triggers' reach
        run(0.2f);
        EXPECT_FALSE(car->selectIcon->activeSelf());
        other.setPosition(carPos() + ft::Vec3{0, 0, 12});  // in the pick-up trigger, off the body
        run(0.2f);
        EXPECT_EQ(car->selectIcon->activeSelf(), !sameName);
        other.setPosition(carPos() + ft::Vec3{0, 0, 40});
        run(0.2f);
        EXPECT_FALSE(car->selectIcon->activeSelf());
        rebuild();
    }
}

}  // namespace
