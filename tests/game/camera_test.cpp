// The touch camera: pinch and scroll zoom, joystick pan, the press that selects, and the glide.
#include "GameFixture.h"
#include "engine/input/Joystick.h"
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

TEST_F(CameraTest, KeptOverTheAreaTheViewCentreNeverLeavesIt) {
    pz->keepOverArea = true;
    pz->areaMin = {-50, 0, -50};
    pz->areaMax = {50, 0, 50};
    fingerDown(kSky);
    step();
    fingerMove(kSky + ft::Vec2{100, 0});        // full deflection towards -z
    run(3);                                     // 180 units of pan: far past the area's edge
    EXPECT_NEAR(rig->position().z, -50, 0.1f);  // the camera looks (almost) straight down here
    EXPECT_NEAR(rig->position().x, 0, 0.1f);
    fingerUp(kSky);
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
