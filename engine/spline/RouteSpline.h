#pragma once
// A route as a smooth curve through control points (centripetal Catmull-Rom, which neither loops
// nor overshoots at uneven spacing), measured by arc length: t = 0.5 is half way along by distance.
//
// Control points are in world space; the component's object only carries the route (moving it does
// not move the curve). The curve passes through every point. After setPoints() or a change of
// `closed`, call rebuild(); queries also notice a change and rebuild on their own: each setPoints()
// stamps a new version, so a query checks a number, not the whole point list.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class RouteSpline : public Component {
public:
    bool closed = false;  // also joins the last point back to the first

    const std::vector<Vec3>& points() const { return points_; }  // world space, in route order
    void setPoints(std::vector<Vec3> points);
    unsigned version() const { return version_; }  // changes with every setPoints()

    void rebuild();

    float length() const;  // units along the curve; 0 with fewer than two points
    // t in 0..1 is the fraction of the length from the first point (wrapped when closed, else
    // clamped). With no points: the origin; with one: that point.
    Vec3 pointAt(float t) const;
    Vec3 tangentAt(float t) const;  // unit direction of the curve at t; zero without a curve
    // Both at once, for a follower: one look-up of t along the curve instead of two.
    struct Pose {
        Vec3 point, tangent;
    };
    Pose poseAt(float t) const;

private:
    struct Sample {
        float distance;  // arc length from the start
        float u;         // segment index plus the parameter within it
    };
    // One segment as a cubic in its own parameter s in 0..1: ((a s + b) s + c) s + d.
    struct Cubic {
        Vec3 a, b, c, d;
        Vec3 at(float s) const { return ((a * s + b) * s + c) * s + d; }
        Vec3 slope(float s) const { return (a * (3 * s) + b * 2.0f) * s + c; }  // the derivative
    };
    void ensureBuilt() const;
    void buildTable() const;
    void bakeSegments() const;
    int segmentCount() const;
    Vec3 evaluate(float u) const;  // point on the curve at segment parameter u
    float toSegmentParameter(float t) const;
    Vec3 tangentAtSegment(float u) const;
    const Cubic& segmentOf(float u, float& s) const;

    std::vector<Vec3> points_;
    unsigned version_ = 0;
    // Cache of the segments' cubics and the arc-length table, for the version of the points they
    // were made from.
    mutable std::vector<Cubic> segments_;
    mutable std::vector<Sample> table_;
    mutable unsigned builtVersion_ = 0;
    mutable bool builtClosed_ = false;
    mutable bool built_ = false;
};

}  // namespace ft
