/*
 * Feeds raw pointer and scroll events into an Input and checks what a frame sees of them. Events
 * given between two beginFrame calls are gathered into one snapshot, which the next beginFrame
 * publishes, so the tests feed first, begin a frame and then read. The joystick tests put a
 * Joystick in a scene and drive it through the Input from the same services; they never step the
 * scene, so the stick's values have to follow from beginFrame alone.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/scene/Scene.h"

using namespace ft;

// A tap shorter than a frame must not get lost: both edges show although the pointer is never seen
// held, and the position is that of the release.
TEST(Input, PressAndReleaseFedInOneFrameCountAsBoth) {
    Input in;
    in.pointerDown(0, 10, 20);
    in.pointerUp(0, 12, 22);
    in.beginFrame();
    EXPECT_TRUE(in.primaryPressed());
    EXPECT_TRUE(in.primaryReleased());
    EXPECT_FALSE(in.primaryHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{12, 22}));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);

    in.beginFrame();  // edges last one frame, the ended touch is gone
    EXPECT_FALSE(in.primaryPressed());
    EXPECT_FALSE(in.primaryReleased());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, HeldPressHasEdgesOnlyInItsFirstAndLastFrames) {
    Input in;
    in.pointerDown(1, 5, 5);
    in.beginFrame();
    EXPECT_TRUE(in.primaryPressed() && in.primaryHeld() && !in.primaryReleased());
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_TRUE(!in.primaryPressed() && in.primaryHeld());
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.pointerUp(1, 5, 5);
    in.beginFrame();
    EXPECT_TRUE(in.primaryReleased() && !in.primaryHeld());
}

// Touches are listed in the order they were pressed, not moved: finger 2 moves first here but
// stays at index 1. Its delta runs from 300 to 350 and from 100 to 110, hence (50, 10).
TEST(Input, TwoFingersKeepOrderAndReportDeltasSinceThePreviousFrame) {
    Input in;
    in.pointerDown(1, 100, 100);
    in.pointerDown(2, 300, 100);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(1).deltaPosition, (Vec2{0, 0}));

    in.pointerMove(2, 320, 100);
    in.pointerMove(2, 350, 110);  // two moves in one frame add up
    in.pointerMove(1, 90, 100);
    in.beginFrame();
    EXPECT_EQ(in.touch(0).id, 1);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{-10, 0}));
    EXPECT_EQ(in.touch(1).id, 2);
    EXPECT_EQ(in.touch(1).position, (Vec2{350, 110}));
    EXPECT_EQ(in.touch(1).deltaPosition, (Vec2{50, 10}));
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.pointerPosition(), (Vec2{90, 100}));  // the first finger is the pointer
}

TEST(Input, ASecondFingerNeverBecomesPrimaryWithoutAPress) {
    Input in;
    in.pointerDown(1, 0, 0);
    in.pointerDown(2, 50, 50);
    in.beginFrame();
    in.pointerUp(1, 0, 0);
    in.pointerMove(2, 60, 60);
    in.beginFrame();
    EXPECT_TRUE(in.primaryReleased());
    EXPECT_FALSE(in.primaryHeld());
    // The pointer stays where the first finger lifted, although the second has moved to (60, 60).
    EXPECT_EQ(in.pointerPosition(), (Vec2{0, 0}));
    in.beginFrame();
    EXPECT_FALSE(in.primaryPressed());
    EXPECT_EQ(in.touchCount(), 1);
    // With finger 2 gone as well, the new press of finger 3 makes it the primary pointer.
    in.pointerUp(2, 60, 60);
    in.pointerDown(3, 70, 70);
    in.beginFrame();
    EXPECT_TRUE(in.primaryPressed());
    EXPECT_EQ(in.pointerId(), 3);
}

TEST(Input, MouseHoverMovesThePointerButMakesNoTouch) {
    Input in;
    EXPECT_FALSE(in.pointerPresent());
    in.pointerMove(0, 40, 30);
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), (Vec2{40, 30}));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.pointerPresent());

    // A touch that came and went leaves no pointer present, unlike the hover above.
    Input touchOnly;
    touchOnly.pointerDown(1, 1, 1);
    touchOnly.pointerUp(1, 1, 1);
    touchOnly.beginFrame();
    EXPECT_FALSE(touchOnly.pointerPresent());
}

TEST(Input, ScrollAxisSumsOneFrameAndUnknownAxesReadZero) {
    Input in;
    in.scroll(1);
    in.scroll(0.5f);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 1.5f);
    EXPECT_EQ(in.axis("Horizontal"), 0);
    in.beginFrame();
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0);
}

namespace {

// Members are initialised in this order: the scene needs the services, and the stick needs the
// scene.
struct JoystickTest : ::testing::Test {
    Services services;
    Scene scene{services};
    Input& input = services.get<Input>();
    Joystick& stick = scene.create("stick").add<Joystick>();
};

}  // namespace

TEST_F(JoystickTest, ValuesFollowTheOffsetFromThePressAndClampToTheUnitCircle) {
    stick.radius = 100;
    EXPECT_FALSE(stick.visible());
    input.pointerDown(1, 500, 500);
    input.beginFrame();
    EXPECT_TRUE(stick.visible());
    EXPECT_EQ(stick.centre(), (Vec2{500, 500}));
    EXPECT_EQ(stick.value(), (Vec2{0, 0}));

    struct Case {
        Vec2 pointer, expected;
    };
    // The cases go on with one press, so each offset is taken from (500, 500) and divided by the
    // radius of 100. The last, (300, 400), is 500 long and is cut to length 1: (0.6, 0.8).
    for (Case c : {Case{{550, 500}, {0.5f, 0}}, Case{{500, 400}, {0, -1}}, Case{{800, 900}, {0.6f, 0.8f}}}) {
        input.pointerMove(1, c.pointer.x, c.pointer.y);
        input.beginFrame();
        EXPECT_NEAR(stick.horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick.vertical(), c.expected.y, 1e-5f);
    }
    // The knob stops at the rim instead of following the pointer to 800: 500 + 0.6 * 100 = 560.
    EXPECT_NEAR(stick.knobPosition().x, 560, 1e-3f);

    input.pointerUp(1, 800, 900);
    input.beginFrame();
    EXPECT_FALSE(stick.visible());
    EXPECT_EQ(stick.value(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, DisabledJoystickReadsZero) {
    input.pointerDown(1, 0, 0);
    input.pointerMove(1, 100, 0);
    input.beginFrame();
    // The finger is still down here, so the zero does not depend on a release.
    stick.setEnabled(false);
    EXPECT_EQ(stick.horizontal(), 0);
}
