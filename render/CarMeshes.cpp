// The three car classes: a compact taxi with a roof sign, a tall boxy van and a long bus with a row of
// windows. Each faces +z and stands on y = 0; side profiles are given as (z, y) points.
#include <cmath>

#include "render/Meshes.h"

namespace ft::render {
namespace {

constexpr Vec3 kTyre{0.16f, 0.16f, 0.18f};
constexpr Vec3 kHub{0.78f, 0.80f, 0.84f};
constexpr Vec3 kGlass{0.28f, 0.40f, 0.54f};
constexpr Vec3 kBumper{0.32f, 0.33f, 0.36f};
constexpr Vec3 kHeadlight{1.0f, 0.96f, 0.72f};
constexpr Vec3 kTaillight{0.90f, 0.16f, 0.12f};

void wheels(MeshBuilder& b, float x, float radius, float width, std::initializer_list<float> zs) {
    Quat alongX = Quat::axisAngle({0, 0, 1}, kPi / 2);
    for (float z : zs)
        for (float side : {-1.0f, 1.0f}) {
            b.setStyle(Paint::Fixed, kTyre);
            b.cylinder({side * x, radius, z}, radius, width, 10, alongX);
            b.setStyle(Paint::Fixed, kHub);
            b.cylinder({side * (x + width * 0.5f), radius, z}, radius * 0.5f, 0.04f, 8, alongX);
        }
}

// Front and rear lights and bumpers of a body whose ends are at z = +-halfLength.
void lightsAndBumpers(MeshBuilder& b, float halfLength, float halfWidth, float lightY, float bumperY) {
    for (float side : {-1.0f, 1.0f}) {
        b.setStyle(Paint::Fixed, kHeadlight);
        b.box({side * (halfWidth - 0.32f), lightY, halfLength}, {0.16f, 0.08f, 0.04f});
        b.setStyle(Paint::Fixed, kTaillight);
        b.box({side * (halfWidth - 0.28f), lightY, -halfLength}, {0.13f, 0.08f, 0.04f});
    }
    b.setStyle(Paint::Fixed, kBumper);
    for (float end : {-1.0f, 1.0f}) b.box({0, bumperY, end * halfLength}, {halfWidth - 0.05f, 0.09f, 0.09f});
}

// A thin panel lying on the slope from one (z, y) point to another, standing `out` off the surface.
void slopedPanel(MeshBuilder& b, Vec2 from, Vec2 to, float halfWidth, float out) {
    Vec2 d = to - from;
    float len = d.length();
    Vec2 dir = d * (1.0f / len);
    Quat tilt = Quat::axisAngle({1, 0, 0}, std::atan2(dir.x, dir.y));
    Vec2 mid = (from + to) * 0.5f;
    Vec3 normal{0, -dir.x, dir.y};
    if (normal.z < 0) normal = -normal;
    b.box(Vec3{0, mid.y, mid.x} + normal * out, {halfWidth, len * 0.5f, 0.02f}, tilt);
}

void sideWindows(MeshBuilder& b, float x, float y0, float y1, std::initializer_list<Vec2> spansZ) {
    b.setStyle(Paint::Fixed, kGlass);
    for (Vec2 span : spansZ)
        for (float side : {-1.0f, 1.0f})
            b.box({side * x, (y0 + y1) / 2, (span.x + span.y) / 2}, {0.02f, (y1 - y0) / 2, (span.y - span.x) / 2});
}

}  // namespace

MeshData buildTaxi() {
    MeshBuilder b;
    wheels(b, 0.84f, 0.36f, 0.3f, {-1.35f, 1.35f});
    b.setStyle(Paint::Primary);
    b.extrusion({{-2.1f, 0.32f}, {2.1f, 0.32f}, {2.15f, 0.62f}, {2.0f, 0.92f}, {-2.05f, 0.95f}, {-2.15f, 0.6f}}, 0.95f,
                0.12f);
    b.setStyle(Paint::Fixed, kGlass);
    b.extrusion({{-1.35f, 0.9f}, {0.95f, 0.9f}, {0.42f, 1.48f}, {-1.05f, 1.5f}}, 0.82f, 0.1f);
    b.setStyle(Paint::Primary);
    b.extrusion({{-1.1f, 1.46f}, {0.48f, 1.44f}, {0.42f, 1.56f}, {-1.05f, 1.58f}}, 0.8f, 0.06f);
    // Checker band along the sides and the lit sign on the roof.
    b.setStyle(Paint::Fixed, kTyre);
    for (float side : {-1.0f, 1.0f}) b.box({side * 0.945f, 0.74f, 0}, {0.02f, 0.05f, 1.5f});
    b.setStyle(Paint::Detail);
    b.box({0, 1.7f, -0.3f}, {0.34f, 0.13f, 0.16f});
    lightsAndBumpers(b, 2.12f, 0.95f, 0.72f, 0.42f);
    return b.build();
}

MeshData buildVan() {
    MeshBuilder b;
    wheels(b, 0.9f, 0.4f, 0.3f, {-1.6f, 1.6f});
    b.setStyle(Paint::Primary);
    Vec2 hoodTop{2.25f, 1.1f}, roofFront{1.35f, 2.15f};
    b.extrusion({{-2.4f, 0.36f}, {2.4f, 0.36f}, {2.45f, 0.8f}, hoodTop, roofFront, {-2.35f, 2.25f}, {-2.45f, 1.2f}},
                1.0f, 0.14f);
    b.setStyle(Paint::Fixed, kGlass);
    slopedPanel(b, hoodTop + Vec2{-0.08f, 0.12f}, roofFront + Vec2{0.02f, -0.1f}, 0.84f, 0.02f);
    sideWindows(b, 1.005f, 1.4f, 1.95f, {{0.4f, 1.25f}, {-0.7f, 0.25f}});
    b.box({0, 1.75f, -2.45f}, {0.7f, 0.3f, 0.02f});
    b.setStyle(Paint::Detail);
    for (float side : {-1.0f, 1.0f}) b.box({side * 1.01f, 1.05f, -0.15f}, {0.02f, 0.08f, 2.05f});
    lightsAndBumpers(b, 2.44f, 1.0f, 0.9f, 0.45f);
    return b.build();
}

MeshData buildBus() {
    MeshBuilder b;
    wheels(b, 1.08f, 0.52f, 0.36f, {-3.2f, 3.1f});
    b.setStyle(Paint::Primary);
    b.extrusion({{-4.8f, 0.42f}, {4.8f, 0.42f}, {4.86f, 1.0f}, {4.76f, 2.85f}, {-4.76f, 2.92f}, {-4.86f, 1.0f}}, 1.25f,
                0.18f);
    // Seven windows a side, and the door at the front right.
    b.setStyle(Paint::Fixed, kGlass);
    for (int i = 0; i < 7; ++i) {
        float z0 = -4.3f + static_cast<float>(i) * 1.12f;
        sideWindows(b, 1.255f, 1.55f, 2.45f, {{z0, z0 + 0.92f}});
    }
    b.box({1.26f, 1.45f, 3.95f}, {0.02f, 1.0f, 0.45f});
    b.box({0, 1.95f, 4.87f}, {1.0f, 0.7f, 0.02f});
    b.box({0, 2.0f, -4.87f}, {0.85f, 0.4f, 0.02f});
    b.setStyle(Paint::Detail);
    b.box({0, 2.95f, 0}, {1.05f, 0.06f, 4.4f});
    for (float side : {-1.0f, 1.0f}) b.box({side * 1.26f, 1.2f, -0.3f}, {0.02f, 0.09f, 4.2f});
    b.box({0, 2.72f, 4.87f}, {0.7f, 0.1f, 0.02f});
    lightsAndBumpers(b, 4.86f, 1.25f, 0.85f, 0.5f);
    return b.build();
}

}  // namespace ft::render
