#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"

namespace ft {

void SplineFollower::setPosition(float t) {
    if (!std::isfinite(t)) return;
    position_ = std::clamp(t, 0.0f, 1.0f);
}

void SplineFollower::onFrame() {
    RouteSpline* s = spline.get();
    if (!s) return;
    float length = s->length();
    float dt = scene().deltaTime();
    if (length > 0 && std::isfinite(speed) && dt > 0) {
        float step = speed * dt / length;
        if (clamping == SplineClamp::Loop) {
            float p = position_ + step;
            position_ = p - std::floor(p);
        } else {
            // Unfold the back-and-forth onto [0, 2): the way out, then the way back.
            float x = forward_ ? position_ : 2 - position_;
            // From 0.9 on the way out, a step of 0.3 gives x = 1.2: position 0.8, now on the way
            // back.
            x += step;
            x -= 2 * std::floor(x / 2);
            forward_ = x <= 1;
            position_ = forward_ ? x : 2 - x;
        }
    }
    place(*s);
}

void SplineFollower::place(const RouteSpline& s) {
    auto [at, tangent] = s.poseAt(position_);
    Vec3 flat = Vec3{tangent.x, 0, tangent.z}.normalized();
    Vec3 right{flat.z, 0, -flat.x};  // right of the direction on the ground, as Quat::lookRotation has it
    object().setPosition(at + right * offsetRadius);
    // A route lies on the ground: the follower only ever turns about the vertical.
    if (flat.lengthSquared() > 0) {
        Vec3 ahead = forward() ? flat : -flat;
        object().setRotation(Quat::yawFacing(ahead.x, ahead.z));
    }
}

}  // namespace ft
