// The touch camera: pinch and scroll zoom, joystick pan, the press that selects, and the glide.
#include "GameFixture.h"
#include "engine/input/Joystick.h"
#include "game/core/CameraFocus.h"
#include "game/core/TownView.h"
#include "engine/nav/NavAgent.h"
#include "game/input/CameraLookAt.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;

namespace {

class CameraTest : public GameFixture {
protected:
    game::PanZoom* pz = nullptr;
    ft::SceneObject* rig = nullptr;

    void SetUp() override {
        build({}, [&](ft::Scene& s, game::GameController&) {
            ground(s);
            pz = &cameraInput(s);
            pz->joystick = &s.create("Joystick").add<ft::Joystick>();
            pz->moveSpeed = 60;
        });
        step();
        rig = &pz->object();
    }
    void setHeight(float y) {
        ft::Vec3 p = rig->position();
        rig->setPosition({p.x, y, p.z});
    }
    // Two fingers 100 px apart, then the second moved so they end `widen` px further apart.
    void pinch(float widen) {
        input().pointerDown(1, 600, 360);
        input().pointerDown(2, 700, 360);
        step();
        input().pointerMove(2, 700 + widen, 360);
        step();
        input().pointerUp(1, 600, 360);
        input().pointerUp(2, 700 + widen, 360);
        step();
    }
};

const ft::Vec2 kSky{100, 360};     // beyond the ground: a ray there hits nothing
const ft::Vec2 kGround{640, 500};  // over the ground, away from everything else

TEST_F(CameraTest, PinchChangesHeightWithinTheBounds) {
    struct Case {
        float start, speed, widen, expected;
    } cases[] = {
        {200, 0.01f, 100, 199},     // spreading lowers the rig
        {200, 0.01f, -50, 200.5f},  // pinching in raises it
        {100.5f, 0.01f, 100, 100},  // never below zoomOutMin
        {300, 0.01f, -100, 300},    // at zoomOutMax pinching in stays there
        {200, 0, 100, 200},         // no pinch speed set in the scene: no effect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.widen);
        pz->mobileZoomSpeed = c.speed;
        setHeight(c.start);
        pinch(c.widen);
        EXPECT_NEAR(rig->position().y, c.expected, 1e-3f);
    }
}

TEST_F(CameraTest, ScrollZoomsWithinTheBounds) {
    for (auto [start, wheel, expected] :
         {std::tuple{200.0f, 1.0f, 198.0f}, {200.0f, -2.0f, 204.0f}, {101.0f, 3.0f, 100.0f}, {299.0f, -3.0f, 300.0f}}) {
        SCOPED_TRACE(start + wheel);
        setHeight(start);
        input().scroll(wheel);
        step();
        EXPECT_FLOAT_EQ(rig->position().y, expected);
        step();
        EXPECT_FLOAT_EQ(rig->position().y, expected);  // the wheel counts in its own frame only
    }
}

TEST_F(CameraTest, JoystickPansAlongTheGroundAndNeverChangesHeight) {
    fingerDown(kSky);
    step();
    fingerMove(kSky + ft::Vec2{60, 80});  // right 0.6, up 0.8 of the joystick's radius
    ft::Vec3 before = rig->position();
    run(1);
    ft::Vec3 after = rig->position();
    EXPECT_NEAR(after.x - before.x, 0.8f * 60, 1);   // up: along +x
    EXPECT_NEAR(after.z - before.z, -0.6f * 60, 1);  // right: along -z
    EXPECT_EQ(after.y, before.y);
    fingerUp(kSky);
    step();
    before = rig->position();
    step(10);
    EXPECT_EQ(rig->position(), before);  // released: no pan
}

TEST_F(CameraTest, WithTwoTouchesOnlyThePinchActs) {
    pz->mobileZoomSpeed = 0.01f;
    input().pointerDown(1, 600, 360);
    step();
    input().pointerMove(1, 600, 460);  // full deflection
    input().pointerDown(2, 700, 460);
    step();
    ft::Vec3 before = rig->position();
    input().pointerMove(2, 800, 460);
    step();
    EXPECT_EQ(rig->position().x, before.x);
    EXPECT_EQ(rig->position().z, before.z);
    EXPECT_NEAR(rig->position().y, before.y - 1, 1e-3f);
    input().pointerUp(2, 800, 460);
    step(2);
    EXPECT_GT(rig->position().x, before.x);  // one finger again: the joystick pans
}

TEST_F(CameraTest, PressOnSkyKeepsTheSelectionAndOnTheGroundClearsIt) {
    for (bool selected : {false, true}) {
        gc->isSelect = selected;
        tapAt(kSky);
        EXPECT_EQ(gc->isSelect, selected);
    }
    tapAt(kGround);
    EXPECT_FALSE(gc->isSelect);
}

TEST_F(CameraTest, WhileSelectedTheJoystickIsOffUntilAPressOnTheGround) {
    gc->isSelect = true;
    fingerDown(kSky);
    step();
    fingerMove(kSky + ft::Vec2{0, 100});
    ft::Vec3 before = rig->position();
    step(10);
    EXPECT_EQ(rig->position(), before);
    fingerUp(kSky);
    step();
    fingerDown(kGround);
    step();
    EXPECT_FALSE(gc->isSelect);
    fingerMove(kGround + ft::Vec2{0, 100});
    step();
    EXPECT_GT(rig->position().x, before.x);
}

// Only the pan waits on the selection: a pinch and the wheel zoom while a path is being drawn,
// and whether or not the finger is on the play area, which the camera does not ask.
TEST_F(CameraTest, PinchAndWheelZoomWhileSelectedAndOffThePlayArea) {
    pz->mobileZoomSpeed = 0.01f;
    for (bool selected : {false, true}) {
        for (bool onPlayArea : {false, true}) {
            SCOPED_TRACE(std::string(selected ? "selected" : "not selected") + (onPlayArea ? ", on" : ", off"));
            setHeight(200);
            input().pointerDown(1, 600, 360);
            input().pointerDown(2, 700, 360);
            step();
            gc->isSelect = selected;  // after the press, which clears it on the ground
            gc->canDrag = onPlayArea;
            input().pointerMove(2, 800, 360);
            step();
            EXPECT_NEAR(rig->position().y, 199, 1e-3f);
            EXPECT_EQ(gc->isSelect, selected);
            input().pointerUp(1, 600, 360);
            input().pointerUp(2, 800, 360);
            step();
            input().scroll(1);
            step();
            EXPECT_NEAR(rig->position().y, 197, 1e-3f);
        }
    }
}

TEST_F(CameraTest, CameraMoveGlidesLinearlyAtTheSameHeight) {
    ft::SceneObject& cam = *scene->find("MainCamera");
    float h = cam.position().y;
    gc->CameraMove({50, 999, -30});
    run(0.3f);
    EXPECT_NEAR(cam.position().x, 25, 0.1f);
    EXPECT_NEAR(cam.position().z, -15, 0.1f);
    EXPECT_EQ(cam.position().y, h);
    step(17);
    EXPECT_LT(cam.position().x, 50);
    step(2);
    EXPECT_NEAR(ft::distance(cam.position(), {50, h, -30}), 0, 1e-4f);
    EXPECT_EQ(cam.position().y, h);
}

TEST_F(CameraTest, LookAtPanelTakesTheCameraOrientation) {
    auto& panel = scene->create("Panel");
    panel.setPosition({10, 5, 10});
    panel.add<game::CameraLookAt>();
    step();
    ft::Quat cam = scene->find("MainCamera")->rotation();
    for (ft::Vec3 axis : {ft::Vec3{0, 0, 1}, ft::Vec3{0, 1, 0}}) {
        ft::Vec3 a = panel.rotation() * axis, b = cam * axis;
        EXPECT_NEAR(ft::distance(a, b), 0, 1e-3f);
    }
}

// The fixture's camera looks straight down from 200 (fov 60 on 1280x720): its ground is about
// 231 along x by 410 along z.
class TownViewTest : public CameraTest {
protected:
    game::TownView* town = nullptr;
    void SetUp() override {
        CameraTest::SetUp();
        town = &rig->add<game::TownView>();
        town->areaMin = {-300, 0, -300};
        town->areaMax = {300, 0, 300};
    }
};

TEST_F(TownViewTest, TheShareIsTheViewsGroundOverTheTown) {
    struct Case {
        ft::Vec3 eye;
        float share;
    } cases[] = {
        {{0, 200, 0}, 1},          // all town
        {{0, 200, 300}, 0.5f},     // half over the edge
        {{300, 200, 300}, 0.25f},  // over the corner
        {{0, 200, 900}, 0},        // only grass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eye.z);
        EXPECT_NEAR(town->share(c.eye), c.share, 0.03f);
    }
}

TEST_F(TownViewTest, PanningOffTheEdgeStopsWithMostOfTheViewTown) {
    fingerDown(kSky);
    step();
    fingerMove(kSky + ft::Vec2{100, 0});  // full deflection towards -z
    run(5);                               // 300 units of pan: far past the town's edge
    EXPECT_GE(town->share(), 0.85f);
    EXPECT_LT(town->share(), 0.88f);  // held at the edge, not pushed back to the middle
    // 15% of the 410 units across lie beyond the edge: the eye stands 205 - 61 inside it.
    EXPECT_NEAR(rig->position().z, -300 + 205 - 61.5f, 4);
    EXPECT_NEAR(rig->position().x, 0, 0.1f);  // along the edge nothing moved
    EXPECT_EQ(rig->position().y, 200);
    fingerUp(kSky);
    step();
}

TEST_F(TownViewTest, ZoomingOutNearACornerMovesTheViewBackIn) {
    pz->mobileZoomSpeed = 2;
    rig->setPosition({-150, 150, -120});
    step();
    ASSERT_GE(town->share(), 0.85f);
    pinch(-75);  // fingers together: up to the zoom's limit of 300
    EXPECT_EQ(rig->position().y, 300);
    EXPECT_GE(town->share(), 0.85f);
    EXPECT_GT(rig->position().x, -150);
    EXPECT_GT(rig->position().z, -120);
}

TEST_F(TownViewTest, NoHigherThanAViewCanStayMostlyTown) {
    // 200 across z: at height h the view is 2.05 h wide, 85% of it town up to h = 115.
    town->areaMin = {-300, 0, -100};
    town->areaMax = {300, 0, 100};
    pz->mobileZoomSpeed = 2;
    rig->setPosition({0, 100, 0});
    step();
    pinch(-75);
    EXPECT_NEAR(rig->position().y, 115, 3);
    EXPECT_NEAR(town->highest(), rig->position().y, 1e-3f);
    EXPECT_GE(town->share(), 0.85f);
    EXPECT_LT(town->share(rig->position() + ft::Vec3{0, 3, 0}), 0.85f);
    setHeight(250);  // put there from outside: brought down at once
    step();
    EXPECT_NEAR(rig->position().y, town->highest(), 1e-3f);
}

TEST_F(TownViewTest, AGlideToTheEdgeStopsOverTheTown) {
    game::glideCameraTo(*gc, {0, 0, 290});
    run(1);
    EXPECT_GE(town->share(), 0.85f);
    EXPECT_NEAR(rig->position().z, 300 - 205 + 61.5f, 4);
}

// The ground under the finger follows it; a flick throws the view on, a finger that rests first
// does not.
TEST_F(CameraTest, ADragMovesTheGroundUnderTheFinger) {
    pz->dragPan = true;
    const ft::Vec2 from = kGround;
    fingerDown(from);
    gc->canDrag = true;  // the fixture has no play area to set it
    step();
    ft::Vec3 grabbed;
    ASSERT_TRUE(game::groundAt(*ft::Camera::main(*scene), from, grabbed));
    EXPECT_FALSE(pz->joystick->visible());
    for (ft::Vec2 to : {ft::Vec2{700, 420}, ft::Vec2{500, 300}, ft::Vec2{420, 560}}) {
        fingerMove(to);
        step();
        ft::Vec2 shown = screenOf(grabbed);
        EXPECT_NEAR(shown.x, to.x, 0.5f);
        EXPECT_NEAR(shown.y, to.y, 0.5f);
    }
    // Resting, then lifted: the view stands.
    step(20);
    fingerUp({420, 560});
    step();
    ft::Vec3 still = rig->position();
    step(30);
    EXPECT_EQ(rig->position(), still);

    // A flick: fast to the right, lifted in motion. The view goes on the way the drag moved it.
    fingerDown(from);
    step();
    const ft::Vec3 pressed = rig->position();
    for (int i = 1; i <= 4; ++i) {
        fingerMove(from + ft::Vec2{30.0f * i, 0});
        step();
    }
    fingerUp(from + ft::Vec2{120, 0});
    ft::Vec3 lifted = rig->position();
    const float way = lifted.z > pressed.z ? 1 : -1;
    ASSERT_GT(std::abs(lifted.z - pressed.z), 10);
    step();
    ft::Vec3 next = rig->position();
    EXPECT_GT((next.z - lifted.z) * way, 0.5f);
    step(180);
    ft::Vec3 stopped = rig->position();
    EXPECT_GT((stopped.z - next.z) * way, 5);
    step(10);
    EXPECT_EQ(rig->position(), stopped);  // and stands in the end
    EXPECT_EQ(stopped.x, lifted.x);
    EXPECT_EQ(stopped.y, lifted.y);
}

TEST_F(CameraTest, ADragNeedsAPressOnThePlayArea) {
    pz->dragPan = true;
    fingerDown(kGround);
    step();
    ft::Vec3 before = rig->position();
    fingerMove(kGround + ft::Vec2{100, 100});
    step();
    EXPECT_EQ(rig->position(), before);  // pressed on a button, say: canDrag never came
    fingerUp(kGround);
    step();
}

TEST_F(CameraTest, TheJoystickHidesWhileAPathIsDrawn) {
    fingerDown(kSky);
    step();
    EXPECT_TRUE(pz->joystick->visible());
    gc->isSelect = true;
    step();
    EXPECT_FALSE(pz->joystick->visible());
    gc->isSelect = false;
    step();
    EXPECT_TRUE(pz->joystick->visible());
    fingerUp(kSky);
    step();
}

// A car seen from high up, a few pixels long: the press radius decides what a fingertip grabs.
class CarPressTest : public GameFixture {
protected:
    game::PanZoom* pz = nullptr;
    game::carController* car = nullptr;

    void SetUp() override {
        build({1, 0, 0}, [&](ft::Scene& s, game::GameController&) {
            ground(s);
            pz = &cameraInput(s);
            pz->zoomOutMax = 1000;
        });
        step(2);
        car = all<game::carController>()[0];
        car->_agent->setEnabled(false);
        pz->object().setPosition({0, 700, 0});
        step();
    }
};

TEST_F(CarPressTest, APressNearACarTakesItWithinTheRadius) {
    struct Case {
        float radius, offset;
        bool selects;
    } cases[] = {
        {0, 0, true},     // on the body: the ray alone
        {0, 14, false},   // beside a car a few pixels long
        {22, 14, true},   // the fingertip's reach
        {22, 30, false},  // too far off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.offset);
        gc->isSelect = false;
        pz->carPressRadius = c.radius;
        ft::Vec2 at = screenOf(car->object().position() + ft::Vec3{0, 1, 0}) + ft::Vec2{0, c.offset};
        fingerDown(at);
        step();
        EXPECT_EQ(gc->isSelect, c.selects);
        fingerUp(at);
        step(5);
    }
}

}  // namespace
