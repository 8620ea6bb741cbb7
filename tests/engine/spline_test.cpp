/*
 * Checks the route curve and the follower that moves an object along it, both inside a small scene
 * built afresh for each test. A route turns a parameter t from 0 to 1 into a point and a
 * direction, with equal steps of t covering equal lengths. A follower advances its position by
 * speed and frame time and places its object during scene.step, so tests step the scene before
 * they look at the object. The last test stands apart and compares two ways of building a
 * rotation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/spline/RouteSpline.h"
#include "engine/spline/SplineFollower.h"

using namespace ft;

namespace {

// Sixty steps of this make one second, which the loop tests use to turn a speed into a distance.
constexpr float kDt = 1.0f / 60;

// The scene is built on services, so services must be declared first: members are built in order
// and destroyed in reverse.
struct SplineTest : ::testing::Test {
    Services services;
    Scene scene{services};

    // A route with very uneven spacing: a short hop, then a long bend.
    RouteSpline& route(bool closed = false) {
        // Each call adds a new object, so a test can hold an open and a closed route at the same
        // time.
        auto& s = scene.create("route").add<RouteSpline>();
        s.setPoints({{0, 0, 0}, {5, 0, 0}, {60, 0, 10}, {80, 0, 70}});
        s.closed = closed;
        s.rebuild();
        return s;
    }

    SplineFollower& walker(RouteSpline& s, float speed, SplineClamp clamp) {
        auto& f = scene.create("walker").add<SplineFollower>();
        f.spline = &s;
        f.speed = speed;
        f.clamping = clamp;
        return f;
    }
};

}  // namespace

TEST_F(SplineTest, CurvePassesThroughItsPointsAndIsMeasuredByLength) {
    RouteSpline& s = route();
    EXPECT_EQ(s.pointAt(0), (Vec3{0, 0, 0}));
    EXPECT_LT(distance(s.pointAt(1), {80, 0, 70}), 1e-3f);
    // The curve is a little longer than the chords through the same points.
    float chords = 5 + distance({5, 0, 0}, {60, 0, 10}) + distance({60, 0, 10}, {80, 0, 70});
    // The chords add up to about 124.1 (5 + 55.9 + 63.2), so the length must lie between that and
    // about 136.6.
    EXPECT_GT(s.length(), chords);
    EXPECT_LT(s.length(), chords * 1.1f);
    // Equal steps of t are equal distances along the curve, whatever the spacing of the points.
    const int n = 200;
    // Were t shared out evenly among the three segments, steps in the first would be about 0.075
    // long instead of more than 0.6. The two percent leave room for the straight line between
    // samples being shorter than the curve.
    for (int k = 0; k < n; ++k) {
        float step = distance(s.pointAt(float(k) / n), s.pointAt(float(k + 1) / n));
        EXPECT_NEAR(step, s.length() / n, s.length() / n * 0.02f) << "step " << k;
    }
    Vec3 t = s.tangentAt(0.5f);
    EXPECT_NEAR(t.length(), 1, 1e-4f);
    Vec3 ahead = s.pointAt(0.51f) - s.pointAt(0.49f);
    EXPECT_GT(dot(t, ahead.normalized()), 0.99f);
}

// The centripetal curve by its textbook construction (Barry and Goldman's pyramid of blends), to
// check the route's own cubics against: every point of it lies on the route, open or closed.
Vec3 pyramidPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
    // Knots are spaced by the square root of the distance, which makes the curve centripetal:
    // points 5 apart give about 2.24. The lower bound keeps the divisions in blend from meeting
    // zero when two points coincide.
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(distance(a, b)), 1e-4f); };
    // Gives a at ta and b at tb. The lowest level also calls it with t outside that span, where it
    // extends the line.
    auto blend = [](Vec3 a, Vec3 b, float ta, float tb, float t) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    float t0 = 0, t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // Maps s from 0 to 1 onto the middle span, so the result runs from p1 to p2 while p0 and p3
    // only shape it.
    float t = t1 + (t2 - t1) * s;
    Vec3 a1 = blend(p0, p1, t0, t1, t), a2 = blend(p1, p2, t1, t2, t), a3 = blend(p2, p3, t2, t3, t);
    return blend(blend(a1, a2, t0, t2, t), blend(a2, a3, t1, t3, t), t1, t2, t);
}

TEST_F(SplineTest, TheRouteIsTheCentripetalCurveAndItsTangentIsItsDirection) {
    for (bool closed : {false, true}) {
        RouteSpline& s = route(closed);
        const std::vector<Vec3>& p = s.points();
        const int n = static_cast<int>(p.size());
        // Supplies the neighbours past the ends. A closed route wraps; the second modulo is needed
        // because -1 % 4 is -1 in C++, and adding 4 first gives 3. An open route mirrors the point
        // next to the end: before {0, 0, 0} and {5, 0, 0} comes {-5, 0, 0}.
        auto at = [&](int k) {
            if (closed) return p[((k % n) + n) % n];
            if (k < 0) return p[0] * 2.0f - p[1];
            if (k >= n) return p[n - 1] * 2.0f - p[n - 2];
            return p[k];
        };
        // Dense samples of the route, a few hundredths of a unit apart.
        std::vector<Vec3> samples;
        for (int k = 0; k <= 8000; ++k) samples.push_back(s.pointAt(k / 8000.0f));
        // Searches for the nearest sample because the two curves are measured differently: t on
        // the route goes by length and f goes by knots, so equal numbers do not mean equal places.
        auto offCurve = [&](Vec3 q) {
            float best = 1e9f;
            for (Vec3 v : samples) best = std::min(best, distance(v, q));
            return best;
        };
        // A closed route has one segment more, from the last point back to the first.
        for (int i = 0; i < (closed ? n : n - 1); ++i)
            for (float f : {0.1f, 0.5f, 0.9f})
                EXPECT_LT(offCurve(pyramidPoint(at(i - 1), at(i), at(i + 1), at(i + 2), f)), 0.05f)
                    << (closed ? "closed" : "open") << " segment " << i << " at " << f;
        for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 0.999f}) {
            // A short chord ahead stands in for the direction. The largest t is 0.999 so that the
            // point ahead still lies on the route.
            Vec3 ahead = (s.pointAt(t + 1e-4f) - s.pointAt(t)).normalized();
            EXPECT_GT(dot(s.tangentAt(t), ahead), 0.999f) << t;
            RouteSpline::Pose pose = s.poseAt(t);
            EXPECT_EQ(pose.point, s.pointAt(t));
            EXPECT_EQ(pose.tangent, s.tangentAt(t));
        }
    }
}

TEST_F(SplineTest, FollowerMovesAtItsSpeedAlongTheCurveAndFacesAhead) {
    RouteSpline& s = route();
    SplineFollower& f = walker(s, 3, SplineClamp::Loop);
    // One step first, so that the object is already on the curve when measuring starts.
    scene.step(kDt);
    Vec3 last = f.object().position();
    float travelled = 0;
    // Ten seconds at speed 3 cover 30 units, well short of the route's end, so no wrap disturbs
    // the distances.
    for (int i = 0; i < 600; ++i) {
        scene.step(kDt);
        Vec3 now = f.object().position();
        float step = distance(last, now);
        EXPECT_NEAR(step, 3 * kDt, 3 * kDt * 0.03f) << "frame " << i;
        EXPECT_GT(dot(f.object().rotation().forward(), (now - last).normalized()), 0.98f);
        travelled += step;
        last = now;
    }
    // The follower has made 601 steps but only 600 were measured, hence the extra 3 * kDt.
    EXPECT_NEAR(f.position() * s.length(), travelled + 3 * kDt, 0.05f);
}

TEST_F(SplineTest, LoopWrapsToTheStartAndPingPongTurnsRoundAtTheEnds) {
    RouteSpline& s = route();
    struct Case {
        SplineClamp clamp;
        float speed;  // in lengths per second, for one second from the end it starts at
        float position;
        bool forward;  // moving from the first point towards the last
    } cases[] = {{SplineClamp::Loop, 1.25f, 0.25f, true},
                 {SplineClamp::PingPong, 1.25f, 0.75f, false},
                 {SplineClamp::Loop, -1.25f, 0.75f, false},
                 {SplineClamp::PingPong, -1.25f, 0.25f, true}};
    for (const Case& c : cases) {
        // The speed is scaled by the length, so one second covers 1.25 routes. From 0, Loop goes
        // past the end to 0.25, while PingPong turns round at 1 and comes back to 0.75.
        SplineFollower& f = walker(s, c.speed * s.length(), c.clamp);
        f.setPosition(c.speed > 0 ? 0 : 1);
        for (int i = 0; i < 60; ++i) scene.step(kDt);
        EXPECT_NEAR(f.position(), c.position, 1e-3f) << int(c.clamp) << " " << c.speed;
        EXPECT_EQ(f.forward(), c.forward) << int(c.clamp) << " " << c.speed;
        EXPECT_LT(distance(f.object().position(), s.pointAt(f.position())), 1e-3f);
        // Against the order of the points, the object must face opposite to the tangent.
        Vec3 along = s.tangentAt(f.position()) * (c.forward ? 1.0f : -1.0f);
        EXPECT_GT(dot(f.object().rotation().forward(), along), 0.99f) << "faces the way it moves";
        scene.destroyNow(f.object());
    }
    // Once round a closed route comes back to its start.
    RouteSpline& ring = route(true);
    SplineFollower& f = walker(ring, ring.length(), SplineClamp::Loop);
    for (int i = 0; i < 60; ++i) scene.step(kDt);
    // Places are compared, not positions: rounding may leave the follower just before the end or
    // just past the start, which are the same spot on a ring.
    EXPECT_LT(distance(f.object().position(), {0, 0, 0}), 0.05f);
}

TEST_F(SplineTest, OffsetRadiusHoldsTheObjectToTheSideOfTheCurve) {
    auto& s = scene.create("straight").add<RouteSpline>();
    s.setPoints({{0, 0, 0}, {0, 0, 100}});  // runs along +z; its right is +x
    SplineFollower& f = walker(s, 0, SplineClamp::PingPong);
    f.setPosition(0.5f);
    // With speed 0 the step still places the object, so a changed offset shows without any
    // movement. A negative offset lies to the left.
    for (float offset : {0.0f, 60.0f, -4.0f}) {
        f.offsetRadius = offset;
        scene.step(kDt);
        EXPECT_NEAR(f.object().position().x, offset, 1e-3f);
        EXPECT_NEAR(f.object().position().z, 50, 1e-3f);
    }
}

TEST_F(SplineTest, DisabledOrSplinelessFollowerLeavesItsObjectAlone) {
    RouteSpline& s = route();
    SplineFollower& f = walker(s, 5, SplineClamp::Loop);
    f.setPosition(0.3f);
    scene.step(kDt);
    Vec3 at = f.object().position();
    f.setEnabled(false);
    for (int i = 0; i < 30; ++i) scene.step(kDt);
    EXPECT_EQ(f.object().position(), at);
    f.setEnabled(true);
    f.spline = nullptr;
    EXPECT_FALSE(f.hasSpline());
    // Moved by hand, so that a follower still writing to the object would pull it away from here.
    f.object().setPosition({7, 0, 7});
    for (int i = 0; i < 30; ++i) scene.step(kDt);
    EXPECT_EQ(f.object().position(), (Vec3{7, 0, 7}));
    // The spline's object going away empties the reference.
    f.spline = &s;
    // No step runs between setting the spline again and destroying it, so the object must still
    // stand at {7, 0, 7}.
    scene.destroyNow(s.object());
    EXPECT_FALSE(f.hasSpline());
    scene.step(kDt);
    EXPECT_EQ(f.object().position(), (Vec3{7, 0, 7}));
}

TEST_F(SplineTest, PoseIsThePointAndTangentOfTheSameT) {
    for (bool closed : {false, true}) {
        RouteSpline& s = route(closed);
        // Includes values outside 0 to 1 and a NaN. Only agreement is asked for, but exactly, so
        // poseAt has to treat such a t just as the two single queries do.
        for (float t : {-0.5f, 0.0f, 0.3f, 0.999f, 1.0f, 1.7f, std::nanf("")}) {
            SCOPED_TRACE(testing::Message() << "closed " << closed << " t " << t);
            RouteSpline::Pose pose = s.poseAt(t);
            EXPECT_EQ(pose.point, s.pointAt(t));
            EXPECT_EQ(pose.tangent, s.tangentAt(t));
        }
    }
    auto& one = scene.create("dot").add<RouteSpline>();
    one.setPoints({{3, 0, 4}});
    EXPECT_EQ(one.poseAt(0.5f).point, (Vec3{3, 0, 4}));
    // One point has no direction, so the tangent is the zero vector and not a unit one.
    EXPECT_EQ(one.poseAt(0.5f).tangent, Vec3{});
}

TEST_F(SplineTest, QueriesFollowNewPointsAndClosingWithoutARebuild) {
    RouteSpline& s = route();
    EXPECT_EQ(s.pointAt(1), (Vec3{80, 0, 70}));
    s.setPoints({{0, 0, 0}, {0, 0, 30}});
    EXPECT_NEAR(s.length(), 30, 1e-3f);
    EXPECT_LT(distance(s.pointAt(1), Vec3{0, 0, 30}), 1e-3f);
    // A plain field is written here and no method is called, so the next query has to notice the
    // change itself. Going 30 out and 30 back makes 60.
    s.closed = true;  // there and back again
    EXPECT_NEAR(s.length(), 60, 1e-2f);
    s.setPoints({});
    // Removing all points must give a length of zero, not the one measured before.
    EXPECT_EQ(s.length(), 0);
}

// The yaw-only turn a follower takes is the turn lookRotation gives a flat direction, the half
// turn included.
TEST(Yaw, FacingTurnsAsLookRotationDoesForGroundDirections) {
    // Each has length 1 (0.6 and 0.8, 0.28 and 0.96), so forward() can be compared with it
    // directly.
    const Vec3 directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0.6f, 0, -0.8f}, {-0.28f, 0, 0.96f}};
    for (Vec3 d : directions) {
        Quat yaw = Quat::yawFacing(d.x, d.z), look = Quat::lookRotation(d);
        EXPECT_LT(distance(yaw.forward(), d), 1e-5f) << d.x << "," << d.z;
        EXPECT_LT(distance(yaw.up(), {0, 1, 0}), 1e-5f) << d.x << "," << d.z;
        // Axes are compared and not the quaternions, since q and -q are the same rotation with
        // different numbers.
        EXPECT_LT(distance(yaw.right(), look.right()), 1e-5f) << d.x << "," << d.z;
    }
}
