#include <gtest/gtest.h>

#include "render/CameraMath.h"

namespace ft::render {
namespace {

RenderCamera cameraAtOriginLookingAlongZ() {
    RenderCamera c;
    c.position = {0, 0, 0};
    c.rotation = Quat::identity();
    // Half of 90 degrees has a tangent of 1, so the visible half height equals the depth; at 800
    // by 400 the half width is twice that.
    c.fovYDegrees = 90;
    c.viewportWidth = 800;
    c.viewportHeight = 400;
    return c;
}

TEST(CameraMath, MapsWorldPointsToPixelsFromTheBottomLeft) {
    struct Case {
        Vec3 world;
        bool inFront, onScreen;
        float x, y;  // expected pixel, or negative to skip
    };
    // With a 90 degree vertical field of view, a point at depth 10 and height 10 sits on the top edge.
    const Case cases[] = {
        {{0, 0, 10}, true, true, 400, 200},
        {{0, 10, 10}, true, true, 400, 400},
        {{0, -5, 10}, true, true, 400, 100},
        {{10, 0, 10}, true, true, 600, 200},  // aspect 2: x reaches the edge at twice the depth
        {{30, 0, 10}, true, false, 1000, 200},
        {{0, 0, -10}, false, false, 400, 200},
    };
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    for (const Case& c : cases) {
        // The point (0, -5, 10) sits at -0.5 of the half height, so y is (1 - 0.5) / 2 * 400 =
        // 100; x 30 at depth 10 is 1.5 of the half width, which gives 1000, off the screen.
        ScreenPoint p = worldToScreen(cam, c.world);
        EXPECT_EQ(p.inFront, c.inFront) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_EQ(p.onScreen, c.onScreen) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.pixel.x, c.x, 0.01f);
        EXPECT_NEAR(p.pixel.y, c.y, 0.01f);
    }
}

TEST(CameraMath, TheFrustumSkipsOnlySpheresWhollyOutsideTheView) {
    struct Case {
        Vec3 centre;
        float radius;
        bool outside;
    };
    // 90 degrees high, aspect 2, near 0.3, far 1000: at depth 10 the view spans x -20..20, y -10..10.
    // A side plane leans, so (21, 0, 10) lies 1 / sqrt(5) = 0.45 from it and (-30, 0, 10) 4.47.
    const Case cases[] = {
        {{0, 0, 10}, 0.1f, false},  {{19, 0, 10}, 0.1f, false},   {{21, 0, 10}, 0.4f, true},
        {{21, 0, 10}, 0.5f, false}, {{0, 11, 10}, 0.5f, true},    {{0, -11, 10}, 2.0f, false},
        {{0, 0, -5}, 1.0f, true},   {{0, 0, -0.5f}, 1.0f, false}, {{0, 0, 1200}, 50, true},
        {{-30, 0, 10}, 4.4f, true}, {{-30, 0, 10}, 4.6f, false},
    };
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    Frustum f(viewProjectionMatrix(cam));
    for (const Case& c : cases)
        EXPECT_EQ(f.outside(c.centre, c.radius), c.outside)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(CameraMath, PointBehindTheCameraKeepsItsSide) {
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    // Dividing by the negative depth would mirror the point to the left half.
    ScreenPoint right = worldToScreen(cam, {5, 0, -10});
    EXPECT_FALSE(right.inFront);
    EXPECT_GT(right.pixel.x, 400);
}

TEST(CameraMath, FollowsTheCameraRotation) {
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    cam.rotation = Quat::euler(0, 90, 0);  // now looking along +x
    EXPECT_TRUE(worldToScreen(cam, {10, 0, 0}).onScreen);
    EXPECT_FALSE(worldToScreen(cam, {0, 0, 10}).onScreen);
    // Looking along +x with y up, -z lies to the right.
    EXPECT_GT(worldToScreen(cam, {10, 0, -2}).pixel.x, 400);
}

TEST(CameraMath, OrthographicSizeIsHalfTheVisibleHeight) {
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    cam.orthographic = true;
    cam.orthoSize = 5;
    // Depth 50 plays no part here: height 5 is the top edge, and aspect 2 puts the right edge at x
    // 10.
    EXPECT_NEAR(worldToScreen(cam, {0, 5, 50}).pixel.y, 400, 0.01f);
    EXPECT_NEAR(worldToScreen(cam, {10, 0, 1}).pixel.x, 800, 0.01f);
}

TEST(CameraMath, DepthRangeMapsToClipMinusOneToOne) {
    RenderCamera cam = cameraAtOriginLookingAlongZ();
    cam.nearClip = 0.5f;
    cam.farClip = 100;
    Mat4 vp = viewProjectionMatrix(cam);
    Vec4 nearPoint = vp * Vec4{0, 0, 0.5f, 1}, farPoint = vp * Vec4{0, 0, 100, 1};
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-4f);
}

TEST(CameraMath, PixelMatrixPutsTheOriginBottomLeft) {
    Mat4 m = pixelMatrix(200, 100);
    Vec4 bottomLeft = m * Vec4{0, 0, 0, 1}, topRight = m * Vec4{200, 100, 0, 1};
    EXPECT_FLOAT_EQ(bottomLeft.x, -1);
    EXPECT_FLOAT_EQ(bottomLeft.y, -1);
    EXPECT_FLOAT_EQ(topRight.x, 1);
    EXPECT_FLOAT_EQ(topRight.y, 1);
}

}  // namespace
}  // namespace ft::render
