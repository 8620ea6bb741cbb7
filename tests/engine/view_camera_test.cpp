/*
 * Checks the camera's conversions between screen pixels, world points and rays, its field of view
 * rules and the choice of a scene's main camera. Screen points carry the depth along the view
 * direction in z, and their pixels count from the bottom-left corner. The fixture starts in a
 * tilted pose, where a mixed-up axis would show; tests with hand-worked numbers first move the
 * camera to the origin without rotation, so that world x, y and depth can be read off directly.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

using namespace ft;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A camera above the town looking down at 45 degrees and turned a little, on a landscape screen.
struct CameraTest : ::testing::Test {
    Services services;
    Scene scene{services};
    SceneObject& rig = scene.create("cam");
    Camera& cam = rig.add<Camera>();

    void SetUp() override {
        services.get<Screen>() = Screen{1280, 720, 1};
        rig.setPosition({5, 30, -30});
        rig.setRotation(Quat::euler(45, 20, 0));
    }
};

}  // namespace

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrip) {
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        // The screen centre, two opposite corners and a point in between, at depths from 1 to 500.
        for (Vec3 s : {Vec3{640, 360, 10}, Vec3{0, 0, 1}, Vec3{1280, 720, 500}, Vec3{100, 650, 42}}) {
            Vec3 w = cam.screenToWorldPoint(s);
            expectNear(cam.worldToScreenPoint(w), s, 2e-2f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheScreenCentreGoesAlongForward) {
    Ray r = cam.screenPointToRay({640, 360});
    expectNear(r.direction, rig.rotation().forward(), 1e-5f);
    // The ray starts on the near plane, not at the camera's own position.
    expectNear(r.origin, rig.position() + rig.rotation().forward() * cam.nearClip, 1e-4f);

    // Off centre, a perspective ray leans away from forward and passes the pixel at every depth.
    Ray corner = cam.screenPointToRay({0, 720});
    // A cosine below 0.95 means the corner ray leans more than about 18 degrees from forward.
    EXPECT_LT(dot(corner.direction, rig.rotation().forward()), 0.95f);
    Vec3 far = cam.worldToScreenPoint(corner.point(200));
    EXPECT_NEAR(far.x, 0, 0.05f);
    EXPECT_NEAR(far.y, 720, 0.05f);
}

TEST_F(CameraTest, PerspectiveEdgesMatchTheFieldOfView) {
    cam.fieldOfView = 90;  // half height at depth d is d
    rig.setPosition({0, 0, 0});
    rig.setRotation(Quat::identity());
    expectNear(cam.screenToWorldPoint({640, 720, 10}), {0, 10, 10});
    // The half width is the half height times the aspect: 10 * 1280 / 720 is about 17.8.
    expectNear(cam.screenToWorldPoint({1280, 360, 10}), {10 * 1280.f / 720.f, 0, 10});
}

TEST_F(CameraTest, AHeldHorizontalAngleWidensTheViewOnlyOnNarrowScreens) {
    cam.fieldOfView = 45;
    cam.minHorizontalFov = 60;
    rig.setPosition({0, 0, 0});
    rig.setRotation(Quat::identity());
    // A vertical 45 degrees at 1280 x 720 spans about 73 across, so the minimum of 60 changes
    // nothing.
    EXPECT_FLOAT_EQ(cam.verticalFov(), 45);  // landscape already shows more than 60 across
    cam.minHorizontalFov = 90;               // half width at depth d is d
    services.get<Screen>() = Screen{720, 1440, 1};
    // At depth 10 the half width is 10, and a screen twice as high as it is wide shows 20 above
    // the centre.
    expectNear(cam.screenToWorldPoint({720, 720, 10}), {10, 0, 10});
    expectNear(cam.screenToWorldPoint({360, 1440, 10}), {0, 20, 10});
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    cam.orthographic = true;
    cam.orthographicSize = 8;
    rig.setPosition({0, 0, 0});
    rig.setRotation(Quat::identity());
    // Without perspective the depth changes z alone; x and y stay the same at 0 and at 50.
    for (float depth : {0.0f, 50.0f}) {
        expectNear(cam.screenToWorldPoint({640, 720, depth}), {0, 8, depth});
        expectNear(cam.screenToWorldPoint({0, 0, depth}), {-8 * 1280.f / 720.f, -8, depth});
    }
    Ray r = cam.screenPointToRay({0, 0});
    expectNear(r.direction, {0, 0, 1}, 1e-6f);
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepthAndKeepsItsSide) {
    rig.setPosition({0, 0, 0});
    rig.setRotation(Quat::identity());
    // Dividing -10 by the depth of -10 gives +1, which would land right of the centre at 640; the
    // point has to stay on the left.
    Vec3 s = cam.worldToScreenPoint({-10, 0, -10});  // behind and to the left
    EXPECT_LT(s.z, 0);
    EXPECT_LT(s.x, 640);
}

TEST_F(CameraTest, MatricesAgreeWithWorldToScreen) {
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        Vec3 world{12, 3, 4};
        Vec4 clip = cam.projectionMatrix() * (cam.viewMatrix() * Vec4{world.x, world.y, world.z, 1});
        Vec3 s = cam.worldToScreenPoint(world);
        // Dividing by w gives -1 to 1 across the view; (n + 1) / 2 times the screen size turns
        // that into pixels, so -1 is 0 and 1 is 1280.
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1280, s.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 720, s.y, 1e-2f);
        float ndcZ = clip.z / clip.w;
        EXPECT_GT(ndcZ, -1);
        EXPECT_LT(ndcZ, 1);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    auto& other = scene.create("other").add<Camera>();
    EXPECT_EQ(Camera::main(scene), &cam);  // no tag: the first
    other.object().tag = "MainCamera";
    EXPECT_EQ(Camera::main(scene), &other);
    // A disabled camera is passed over despite its tag, so the choice falls back to the untagged
    // one. Once that is inactive too, the result is null.
    other.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), &cam);
    cam.object().setActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}
