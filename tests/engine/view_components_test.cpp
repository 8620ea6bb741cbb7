/*
 * Checks view components that need no rendering: the Animator's named parameters, the Polyline's
 * point list, and the placement of markers for targets outside the screen. markerPlacement is
 * tested first as a plain function of a screen point, the screen size and a margin;
 * OffscreenMarker is then tested on top of it, with a real camera projecting the target's world
 * position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/view/Animator.h"
#include "engine/view/Camera.h"
#include "engine/view/OffscreenMarker.h"
#include "engine/view/Polyline.h"
#include "engine/view/Screen.h"

using namespace ft;

TEST(Animator, ParametersReadBackAndUnknownNamesAreZero) {
    Services services;
    Scene scene{services};
    auto& anim = scene.create("a").add<Animator>();
    // Names come from short-lived strings: the store must keep its own copies.
    for (int round = 0; round < 2; ++round) {
        anim.setFloat(std::string("Move") + "Speed", 1.25f + round);
        // The second round writes over the first, so the values read back are 1.25 + 1 = 2.25 and
        // false.
        anim.setBool(std::string("Grounded"), round == 0);
    }
    anim.setFloat("Grounded", 7);  // a float of the same name is another parameter
    EXPECT_EQ(anim.getFloat("MoveSpeed"), 2.25f);
    EXPECT_FALSE(anim.getBool("Grounded"));
    EXPECT_EQ(anim.getFloat("Grounded"), 7);
    EXPECT_FALSE(anim.getBool("MoveSpeed"));
    EXPECT_EQ(anim.getFloat("movespeed"), 0);  // names match exactly
    EXPECT_FALSE(anim.getBool("Jump"));
}

TEST(Polyline, CountGrowsWithTheLastPointAndOutOfRangeIsIgnored) {
    Services services;
    Scene scene{services};
    auto& line = scene.create("l").add<Polyline>();
    line.setPointCount(1);
    line.setPoint(0, {1, 2, 3});
    // Points added by a larger count start as copies of the last one.
    line.setPointCount(3);
    EXPECT_EQ(line.point(2), (Vec3{1, 2, 3}));
    // With three points the valid indices are 0 to 2: writes at 3 and -1 are dropped without
    // growing the line, and a read at 5 gives a zero vector.
    line.setPoint(3, {9, 9, 9});
    line.setPoint(-1, {9, 9, 9});
    EXPECT_EQ(line.pointCount(), 3);
    EXPECT_EQ(line.point(5), (Vec3{}));
    line.setPointCount(-4);
    EXPECT_EQ(line.pointCount(), 0);
}

TEST(MarkerPlacement, OnScreenTargetsNeedNoMarker) {
    MarkerPlacement m = markerPlacement({300, 400, 10}, 1000, 800, 50);
    EXPECT_FALSE(m.offscreen);
}

TEST(MarkerPlacement, OffScreenTargetsSitOnTheInsetEdgeTowardsThem) {
    struct Case {
        Vec3 point;
        Vec2 position;
        float angleDeg;
    };
    // Screen 1000 x 800, margin 50: the inset rectangle spans 50..950 by 50..750.
    for (Case c : {Case{{2000, 400, 10}, {950, 400}, 0}, Case{{500, -1000, 10}, {500, 50}, -90},
                   Case{{-500, 1400, 10}, {150, 750}, 135}, Case{{1500, 600, 10}, {950, 490}, 11.3099f}}) {
        // The marker sits where the line from the centre (500, 400) to the target leaves the inset
        // rectangle. (-500, 1400) is 1000 left and 1000 up; the 350 to the top edge run out before
        // the 450 to the left, giving (150, 750) at 135 degrees.
        MarkerPlacement m = markerPlacement(c.point, 1000, 800, 50);
        EXPECT_TRUE(m.offscreen);
        EXPECT_NEAR(m.position.x, c.position.x, 1e-2f);
        EXPECT_NEAR(m.position.y, c.position.y, 1e-2f);
        EXPECT_NEAR(m.angle / kDegToRad, c.angleDeg, 1e-3f);
    }
}

TEST(MarkerPlacement, TargetBehindTheCameraIsOffScreenEvenInsideTheRect) {
    MarkerPlacement m = markerPlacement({700, 400, -5}, 1000, 800, 50);
    EXPECT_TRUE(m.offscreen);
    EXPECT_NEAR(m.position.x, 950, 1e-2f);
    // A point exactly at the centre gives no direction to follow; the marker then goes to the
    // bottom edge, at the margin of 50.
    MarkerPlacement dead = markerPlacement({500, 400, -5}, 1000, 800, 50);  // straight behind
    EXPECT_NEAR(dead.position.y, 50, 1e-2f);
}

TEST(OffscreenMarker, FollowsItsTargetThroughTheCamera) {
    Services services;
    services.get<Screen>() = Screen{1000, 800, 1};
    Scene scene{services};
    auto& cam = scene.create("cam").add<Camera>();
    auto& drop = scene.create("drop");
    auto& marker = drop.add<OffscreenMarker>();
    EXPECT_EQ(marker.target.get(), &drop);  // its own object by default

    drop.setPosition({0, 0, 10});
    EXPECT_FALSE(marker.placement(cam, services.get<Screen>()).offscreen);
    // 100 to the side at a depth of 10 is far outside the view, level with the centre, so the
    // marker is on the right edge at angle 0.
    drop.setPosition({100, 0, 10});
    MarkerPlacement m = marker.placement(cam, services.get<Screen>());
    EXPECT_TRUE(m.offscreen);
    EXPECT_NEAR(m.position.x, 1000 - marker.margin, 1e-2f);
    EXPECT_NEAR(m.angle, 0, 1e-5f);

    // The target is still out of view, yet a disabled marker reports nothing to show.
    marker.setEnabled(false);
    EXPECT_FALSE(marker.placement(cam, services.get<Screen>()).offscreen);
}
