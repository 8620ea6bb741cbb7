#pragma once
// A camera: perspective or orthographic, placed by its object's world position and rotation and
// looking along the object's +z (object scale is ignored). Screen points are pixels from the
// bottom-left corner of the Screen service, like Input; the projection's aspect is the screen's.
// Matrices follow the conventions of engine/math/Mat4.h.
#include "engine/math/Mat4.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;  // vertical, degrees, perspective only
    // Degrees, perspective only; 0 = off. On a screen narrower than this would show, the vertical
    // angle widens so that the view keeps this horizontal angle (a portrait phone keeps the town's
    // width instead of seeing a narrow strip).
    float minHorizontalFov = 0;
    float orthographicSize = 5;  // half the visible height in world units, orthographic only
    float nearClip = 0.3f;       // > 0
    float farClip = 1000;        // > nearClip

    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // From the near plane into the scene through the pixel: along the forward axis when
    // orthographic, away from the camera's position when perspective.
    Ray screenPointToRay(Vec2 screen) const;
    // x, y in pixels and z the depth along the forward axis. A point behind the camera has a
    // negative z; its x and y are divided by the depth's size, so they stay on the side of the
    // screen the point lies towards (what an off-screen marker wants).
    Vec3 worldToScreenPoint(Vec3 world) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    float aspect() const;
    float verticalFov() const;  // degrees: fieldOfView, widened by minHorizontalFov on a narrow screen

    // The enabled camera on an active object tagged "MainCamera", else the first enabled camera,
    // else null.
    static Camera* main(Scene& scene);

    // Cameras list themselves with their scene while enabled, so main() need not search.
    void onEnable();
    void onDisable();

private:
    Vec2 halfExtentAtDepth(float depth) const;  // half the view's width and height, world units

    // tan of half the vertical angle, kept while the angles and the screen's aspect stay as they
    // were: points are projected many times a frame, the angles change seldom.
    float halfHeightPerDepth() const;
    mutable float slopeFov_ = -1, slopeMinHorizontalFov_ = -1, slopeAspect_ = -1, slope_ = 0;
};

}  // namespace ft
