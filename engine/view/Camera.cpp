/*
 * Converts between screen pixels and world space using the view's half extent at a given depth,
 * and builds the matching matrices. Perspective extents grow with depth through a cached slope,
 * orthographic ones stay constant. Enabled cameras register in a per-scene list, created on first
 * use, from which the main one is picked.
 */
#include "engine/view/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/scene/Scene.h"
#include "engine/view/Screen.h"

namespace ft {

float Camera::aspect() const { return scene().service<Screen>().aspect(); }

float Camera::verticalFov() const {
    if (minHorizontalFov <= 0) return fieldOfView;
    // Half the width per unit of depth, divided by the aspect, gives half the height. A minimum of
    // 60 degrees at aspect 0.5 gives about 98 degrees; at aspect 2 it gives about 32, so the clamp
    // returns a fieldOfView of 60 instead.
    float held = 2 * ft::atan(ft::tan(minHorizontalFov * kDegToRad * 0.5f) / std::max(aspect(), 1e-3f)) / kDegToRad;
    return std::clamp(held, fieldOfView, 150.0f);
}

float Camera::halfHeightPerDepth() const {
    const float a = aspect();
    // The angles are public fields that change without notice, so each call compares them with the
    // cached inputs.
    if (fieldOfView != slopeFov_ || minHorizontalFov != slopeMinHorizontalFov_ || a != slopeAspect_) {
        slopeFov_ = fieldOfView;
        slopeMinHorizontalFov_ = minHorizontalFov;
        slopeAspect_ = a;
        slope_ = ft::tan(verticalFov() * kDegToRad * 0.5f);
    }
    return slope_;
}

Vec2 Camera::halfExtentAtDepth(float depth) const {
    float halfHeight = orthographic ? orthographicSize : halfHeightPerDepth() * depth;
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Screen& s = scene().service<Screen>();
    Vec2 half = halfExtentAtDepth(screen.z);
    Vec3 local{(2 * screen.x / s.width - 1) * half.x, (2 * screen.y / s.height - 1) * half.y, screen.z};
    return object().position() + object().rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 origin = screenToWorldPoint({screen.x, screen.y, nearClip});
    // The perspective direction needs nearClip above 0: at 0 the origin would coincide with the
    // camera and leave no direction to normalise.
    Vec3 direction = orthographic ? object().rotation().forward() : (origin - object().position()).normalized();
    return {origin, direction};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen& s = scene().service<Screen>();
    Vec3 local = object().rotation().conjugate() * (world - object().position());
    // Orthographic extents ignore depth, so 1 is a placeholder; the floor prevents division by
    // zero for points level with the camera.
    Vec2 half = halfExtentAtDepth(orthographic ? 1.0f : std::max(std::abs(local.z), 1e-6f));
    return {(local.x / half.x + 1) * 0.5f * s.width, (local.y / half.y + 1) * 0.5f * s.height, local.z};
}

Mat4 Camera::viewMatrix() const { return Mat4::view(object().position(), object().rotation()); }

Mat4 Camera::projectionMatrix() const {
    if (orthographic) return Mat4::orthographic(orthographicSize, aspect(), nearClip, farClip);
    return Mat4::perspective(verticalFov() * kDegToRad, aspect(), nearClip, farClip);
}

namespace {
// The scene's enabled cameras, in the order they were enabled.
struct CameraList : SceneSystem {
    std::vector<Camera*> cameras;
};

CameraList& cameraList(Scene& scene) {
    if (auto* list = scene.system<CameraList>()) return *list;
    return scene.addSystem<CameraList>();
}
}  // namespace

void Camera::onEnable() { cameraList(scene()).cameras.push_back(this); }

void Camera::onDisable() { std::erase(cameraList(scene()).cameras, this); }

Camera* Camera::main(Scene& scene) {
    auto* list = scene.system<CameraList>();
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : list->cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().tag == "MainCamera") return c;
        // Remembered as the fallback while the search for the tag goes on.
        if (!first) first = c;
    }
    return first;
}

}  // namespace ft
