#pragma once
// Moves its object along a RouteSpline at a steady speed measured along the curve, looping or
// going back and forth, optionally held off to one side of it.
//
// Position is relative: 0 is the first point, 1 the end (for a closed spline, the first point again),
// by distance along the curve; it is kept when the spline is replaced or removed. Each frame while
// enabled and with a spline it advances by speed * dt / length, places the object on the curve
// (plus the offset) and turns it to face the way it moves. Without a spline it does nothing.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"
#include "engine/spline/RouteSpline.h"

namespace ft {

enum class SplineClamp {
    Loop,      // past the end, start again at the beginning (and the reverse when running backwards)
    PingPong,  // turn round at each end
};

class SplineFollower : public Component {
public:
    Ref<RouteSpline> spline;  // may be set, replaced or cleared at any time
    float speed = 0;          // units/s along the curve; negative runs backwards
    SplineClamp clamping = SplineClamp::Loop;
    // Units to the side of the curve, across it on the ground: positive is to the right of the
    // curve's own direction (first point towards last), whichever way the follower runs.
    float offsetRadius = 0;

    bool hasSpline() const { return static_cast<bool>(spline); }
    float position() const { return position_; }
    // t is clamped to 0..1; non-finite values are ignored.
    void setPosition(float t);
    // Whether it currently runs from the first point towards the last.
    bool forward() const { return (clamping == SplineClamp::Loop || forward_) == (speed >= 0); }

    void onFrame();

private:
    void place(const RouteSpline& s);

    float position_ = 0;
    bool forward_ = true;  // ping-pong: on the way out (the way speed points), not yet bounced back
};

}  // namespace ft
