/*
 * Models the mesh kinds in code and answers per-kind questions: default detail colour, surface
 * pattern, flatness and shadow shape. buildMesh sends a kind to its builder, which works in model
 * units that the instance's scale stretches later. People, trees and buildings stand on y = 0,
 * while box, sphere, capsule, cylinder and coin are centred on the origin, so the two groups need
 * different positions to rest on the ground.
 */
#include "render/Meshes.h"

namespace ft::render {
namespace {

constexpr Vec3 kSkin{0.96f, 0.78f, 0.62f};
constexpr Vec3 kHair{0.32f, 0.22f, 0.15f};
constexpr Vec3 kShoes{0.2f, 0.2f, 0.22f};
constexpr Vec3 kTrunk{0.52f, 0.35f, 0.22f};

// Built from the feet up, with parts overlapping in height so that no gaps show: the legs end at
// 0.85 and the torso starts at 0.82.
MeshData buildPerson() {
    MeshBuilder b;
    b.setStyle(Paint::Fixed, kShoes);
    for (float x : {-0.11f, 0.11f}) b.box({x, 0.05f, 0.03f}, {0.085f, 0.05f, 0.13f});
    b.setStyle(Paint::Detail);
    for (float x : {-0.11f, 0.11f}) b.box({x, 0.47f, 0}, {0.085f, 0.38f, 0.1f});
    b.setStyle(Paint::Primary);
    b.extrusion({{-0.13f, 0.82f}, {0.13f, 0.82f}, {0.14f, 1.3f}, {0.1f, 1.42f}, {-0.1f, 1.42f}, {-0.14f, 1.3f}}, 0.23f,
                0.05f);
    // The sign of x mirrors the tilt, which is 0.075 radians for each arm.
    for (float x : {-0.3f, 0.3f}) b.box({x, 1.12f, 0}, {0.07f, 0.26f, 0.08f}, Quat::axisAngle({0, 0, 1}, x * 0.25f));
    b.setStyle(Paint::Fixed, kSkin);
    for (float x : {-0.33f, 0.33f}) b.box({x, 0.83f, 0}, {0.06f, 0.06f, 0.06f});
    b.sphere({0, 1.6f, 0}, 0.19f, 8, 6);
    b.setStyle(Paint::Fixed, kHair);
    // Set back and raised from the head, so the face stays uncovered at +z.
    b.sphere({0, 1.65f, -0.03f}, 0.195f, 8, 6, 0, {1, 0.85f, 1});
    return b.build();
}

MeshData buildTree() {
    MeshBuilder b;
    b.setStyle(Paint::Fixed, kTrunk);
    b.cylinder({0, 0.45f, 0}, 0.13f, 0.9f, 6);
    b.setStyle(Paint::Primary);
    // Spans 0.8 to 2.2 in height, so the top 0.1 of the trunk is hidden inside it.
    b.sphere({0, 1.5f, 0}, 0.7f, 7, 5);
    b.setStyle(Paint::Detail);
    b.sphere({0.22f, 1.95f, -0.1f}, 0.4f, 6, 4);
    return b.build();
}

MeshData buildBuilding() {
    MeshBuilder b;
    // Height runs from 0 to 1, so the instance's y scale is the building's height. There is no
    // floor face.
    Vec3 inside{0, 0.5f, 0};
    float h = 0.5f;
    b.face({{-h, 0, -h}, {h, 0, -h}, {h, 1, -h}, {-h, 1, -h}}, inside);
    b.face({{-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}}, inside);
    b.face({{-h, 0, -h}, {-h, 0, h}, {-h, 1, h}, {-h, 1, -h}}, inside);
    b.face({{h, 0, -h}, {h, 0, h}, {h, 1, h}, {h, 1, -h}}, inside);
    // Darkens the roof only, since a style applies to the faces added after it.
    b.setStyle(Paint::Primary, {0.9f, 0.9f, 0.92f});
    b.face({{-h, 1, -h}, {h, 1, -h}, {h, 1, h}, {-h, 1, h}}, inside);
    return b.build();
}

MeshData buildFlat() {
    MeshBuilder b;
    b.face({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, -1, 0});
    return b.build();
}

MeshData buildCoin() {
    MeshBuilder b;
    Quat faceZ = Quat::axisAngle({1, 0, 0}, kPi / 2);
    b.cylinder({}, 0.5f, 0.12f, 16, faceZ);
    b.setStyle(Paint::Detail);
    // Narrower but thicker than the first disc: it stands out by 0.02 on either side, which keeps
    // the faces out of one plane, where they would flicker.
    b.cylinder({}, 0.36f, 0.16f, 16, faceZ);
    return b.build();
}

}  // namespace

MeshData buildMesh(MeshKind kind) {
    MeshBuilder b;
    switch (kind) {
        case MeshKind::Box: b.box({}, {0.5f, 0.5f, 0.5f}); break;
        case MeshKind::Cylinder: b.cylinder({}, 0.5f, 1, 12); break;
        case MeshKind::Sphere: b.sphere({}, 0.5f, 12, 8); break;
        // Two caps of radius 0.5 and a straight middle of 1 make the capsule 2 tall.
        case MeshKind::Capsule: b.sphere({}, 0.5f, 12, 8, 1.0f); break;
        case MeshKind::Ring: b.annulus({}, 0.4f, 0.5f, 40); break;
        case MeshKind::CarTaxi: return buildTaxi();
        case MeshKind::CarVan: return buildVan();
        case MeshKind::CarBus: return buildBus();
        case MeshKind::Person: return buildPerson();
        case MeshKind::Plane:
        case MeshKind::Road: return buildFlat();
        case MeshKind::Coin: return buildCoin();
        case MeshKind::Building: return buildBuilding();
        case MeshKind::Tree: return buildTree();
        // Count, or a value with no case here, ends in an empty mesh with no indices to draw.
        case MeshKind::Count: break;
    }
    return b.build();
}

// The mesh pass falls back on this when an instance sets no detail colour of its own.
Color defaultDetailColor(MeshKind kind) {
    switch (kind) {
        case MeshKind::CarTaxi: return {0.98f, 0.98f, 0.95f, 1};
        case MeshKind::CarVan: return {0.97f, 0.97f, 0.97f, 1};
        case MeshKind::CarBus: return {0.97f, 0.96f, 0.93f, 1};
        case MeshKind::Person: return {0.25f, 0.30f, 0.45f, 1};
        case MeshKind::Coin: return {1.0f, 0.88f, 0.35f, 1};
        case MeshKind::Road: return {0.97f, 0.96f, 0.88f, 1};
        case MeshKind::Building: return {0.56f, 0.76f, 0.92f, 1};
        case MeshKind::Tree: return {0.58f, 0.82f, 0.32f, 1};
        default: return Color::white();
    }
}

Pattern surfacePattern(MeshKind kind) {
    switch (kind) {
        case MeshKind::Road: return Pattern::RoadMarkings;
        case MeshKind::Building: return Pattern::Windows;
        default: return Pattern::None;
    }
}

// The mesh pass draws opaque flat kinds after the standing ones and passes them a contact value of
// 0.
bool isFlatKind(MeshKind kind) { return kind == MeshKind::Plane || kind == MeshKind::Road || kind == MeshKind::Ring; }

bool hasRoundShadow(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cylinder:
        case MeshKind::Sphere:
        case MeshKind::Capsule:
        case MeshKind::Person:
        case MeshKind::Coin:
        case MeshKind::Tree: return true;
        default: return false;
    }
}

}  // namespace ft::render
