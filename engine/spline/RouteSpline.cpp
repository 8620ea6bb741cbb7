/*
 * Evaluates a smooth curve through control points and measures it by arc length. Public queries
 * call ensureBuilt() first, which refills a table of running distance against segment parameter u
 * when the points or `closed` have changed. toSegmentParameter() then turns a fraction of the
 * length into u, and evaluate() turns u into a point. The private helpers read that table and
 * builtClosed_, so they must run after ensureBuilt(); the cache is mutable, so even a const query
 * may rewrite it.
 */
#include "engine/spline/RouteSpline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ft {

namespace {

// Samples of the arc-length table: one every quarter unit of chord, 16 to 1024 per segment.
constexpr float kSampleSpacing = 0.25f;
constexpr int kMinSamples = 16, kMaxSamples = 1024;

// Knot spacing of the centripetal form: the square root of the chord length.
float knot(Vec3 a, Vec3 b) { return std::max(std::sqrt(distance(a, b)), 1e-4f); }

// All a at t = ta, all b at t = tb, and extrapolated outside, which evaluate() relies on for its
// outer pairs. The lower bound in knot() is there so that coinciding points do not make tb - ta
// zero.
Vec3 blend(Vec3 a, Vec3 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

void RouteSpline::setPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ++version_;
}

void RouteSpline::rebuild() { buildTable(); }

void RouteSpline::buildTable() const {
    // Set before anything else, because segmentCount() and evaluate() below read builtClosed_, not
    // `closed`.
    builtVersion_ = version_;
    builtClosed_ = closed;
    built_ = true;
    table_.clear();
    int segments = segmentCount();
    if (segments == 0) return;
    table_.push_back({0, 0});
    Vec3 prev = evaluate(0);
    float total = 0;
    const int n = static_cast<int>(points_.size());
    for (int i = 0; i < segments; ++i) {
        float chord = distance(points_[i], points_[(i + 1) % n]);
        // A chord of 10 units gets 40 samples; a chord of 1 would get 4 and is raised to 16.
        int samples = std::clamp(static_cast<int>(std::ceil(chord / kSampleSpacing)), kMinSamples, kMaxSamples);
        for (int k = 1; k <= samples; ++k) {
            float u = i + float(k) / samples;
            Vec3 p = evaluate(u);
            total += distance(prev, p);
            table_.push_back({total, u});
            prev = p;
        }
    }
}

void RouteSpline::ensureBuilt() const {
    if (built_ && builtClosed_ == closed && builtVersion_ == version_) return;
    buildTable();
}

int RouteSpline::segmentCount() const {
    int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return builtClosed_ ? n : n - 1;
}

// Blends four neighbouring points in three rounds, each pair weighted by its knot times. Needs at
// least two points. The whole part of u picks the segment: 2.25 is a quarter of the way through
// segment 2, and u equal to the segment count gives the end of the last segment.
Vec3 RouteSpline::evaluate(float u) const {
    const auto& p = points_;
    int n = static_cast<int>(p.size());
    int segments = segmentCount();
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    float local = std::clamp(u - i, 0.0f, 1.0f);
    auto at = [&](int k) {
        // The remainder of a negative k is negative in C++, hence the added n: k = -1 with 4
        // points gives index 3.
        if (builtClosed_) return p[((k % n) + n) % n];
        // Open ends continue straight on, mirrored through the end point.
        if (k < 0) return p[0] * 2.0f - p[1];
        if (k >= n) return p[n - 1] * 2.0f - p[n - 2];
        return p[k];
    };
    Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    float t = t1 + (t2 - t1) * local;
    Vec3 a1 = blend(p0, p1, t0, t1, t), a2 = blend(p1, p2, t1, t2, t), a3 = blend(p2, p3, t2, t3, t);
    Vec3 b1 = blend(a1, a2, t0, t2, t), b2 = blend(a2, a3, t1, t3, t);
    return blend(b1, b2, t1, t2, t);
}

float RouteSpline::length() const {
    ensureBuilt();
    return table_.empty() ? 0.0f : table_.back().distance;
}

// Needs a non-empty table. On a closed route 1.25 wraps to 0.25 and 1 wraps to 0, the same place
// on the curve.
float RouteSpline::toSegmentParameter(float t) const {
    if (builtClosed_) t -= std::floor(t);
    else t = std::clamp(t, 0.0f, 1.0f);
    float target = t * table_.back().distance;
    auto it =
        std::upper_bound(table_.begin(), table_.end(), target, [](float d, const Sample& s) { return d < s.distance; });
    if (it == table_.begin()) return 0;
    // No entry lies beyond the full length, so t = 1 on an open route ends here.
    if (it == table_.end()) return table_.back().u;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    // Between entries (distance 2, u 0.5) and (distance 3, u 0.75), a target of 2.5 gives u =
    // 0.625.
    return span > 0 ? lo.u + (hi.u - lo.u) * ((target - lo.distance) / span) : lo.u;
}

Vec3 RouteSpline::pointAt(float t) const {
    ensureBuilt();
    if (points_.empty()) return {};
    if (table_.empty() || !std::isfinite(t)) return points_[0];
    return evaluate(toSegmentParameter(t));
}

Vec3 RouteSpline::tangentAt(float t) const {
    ensureBuilt();
    if (table_.empty() || !std::isfinite(t)) return {};
    return tangentAtSegment(toSegmentParameter(t));
}

RouteSpline::Pose RouteSpline::poseAt(float t) const {
    ensureBuilt();
    if (points_.empty()) return {};
    if (table_.empty() || !std::isfinite(t)) return {points_[0], {}};
    float u = toSegmentParameter(t);
    return {evaluate(u), tangentAtSegment(u)};
}

// Takes the direction from two points a small step either side of u. At an open end one side is
// cut off; on a closed route of 4 segments -0.001 wraps to 3.999, so the direction carries across
// the join.
Vec3 RouteSpline::tangentAtSegment(float u) const {
    float end = static_cast<float>(segmentCount());
    const float h = 1e-3f;
    float a = builtClosed_ ? u - h : std::max(0.0f, u - h);
    float b = builtClosed_ ? u + h : std::min(end, u + h);
    auto wrap = [&](float v) { return builtClosed_ ? v - end * std::floor(v / end) : v; };
    return (evaluate(wrap(b)) - evaluate(wrap(a))).normalized();
}

}  // namespace ft
