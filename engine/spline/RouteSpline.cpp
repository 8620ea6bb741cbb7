/*
 * Draws a smooth curve through the route's points and lets callers move along it by distance
 * instead of by raw parameter. Each segment is baked into a cubic, then sampled into a table of
 * running distance against segment parameter. A query turns t from 0..1 into a distance, looks it
 * up in the table and evaluates the cubic found. The tables are rebuilt on the first query after a
 * change, inside const methods, so threads must not share that first query.
 */
#include "engine/spline/RouteSpline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ft {

namespace {

// Samples of the arc-length table: one every quarter unit of chord, 16 to 1024 per segment.
constexpr float kSampleSpacing = 0.25f;
// A chord of 10 units gets 40 samples; one of 2 units would get 8 and is raised to 16.
constexpr int kMinSamples = 16, kMaxSamples = 1024;

// Knot spacing of the centripetal form: the square root of the chord length.
float knot(Vec3 a, Vec3 b) { return std::max(std::sqrt(distance(a, b)), 1e-4f); }

}  // namespace

void RouteSpline::setPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ++version_;
}

void RouteSpline::rebuild() { buildTable(); }

// The order matters: segmentCount() and bakeSegments() read builtClosed_, and evaluate() needs the
// baked segments. With fewer than two points the table stays empty, which the queries test for.
void RouteSpline::buildTable() const {
    builtVersion_ = version_;
    builtClosed_ = closed;
    built_ = true;
    table_.clear();
    bakeSegments();
    int segments = segmentCount();
    if (segments == 0) return;
    table_.push_back({0, 0});
    Vec3 prev = evaluate(0);
    float total = 0;
    const int n = static_cast<int>(points_.size());
    for (int i = 0; i < segments; ++i) {
        // The modulo joins the last point to the first on a closed route.
        float chord = distance(points_[i], points_[(i + 1) % n]);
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
    // `closed` can change without a new version number, so it is compared separately.
    if (built_ && builtClosed_ == closed && builtVersion_ == version_) return;
    buildTable();
}

int RouteSpline::segmentCount() const {
    int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return builtClosed_ ? n : n - 1;
}

// Each segment's cubic, once per change of the points: the centripetal curve between p1 and p2 is
// the Hermite cubic whose end tangents come from the knot spacings of p0..p3.
void RouteSpline::bakeSegments() const {
    segments_.clear();
    const auto& p = points_;
    int n = static_cast<int>(p.size());
    int segments = segmentCount();
    auto at = [&](int k) {
        // Adding n keeps the index positive: with 4 points, -1 becomes 3.
        if (builtClosed_) return p[((k % n) + n) % n];
        // Open ends continue straight on, mirrored through the end point.
        if (k < 0) return p[0] * 2.0f - p[1];
        if (k >= n) return p[n - 1] * 2.0f - p[n - 2];
        return p[k];
    };
    segments_.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // knot() never returns less than 1e-4, so coinciding points do not cause a division by
        // zero below.
        float d01 = knot(p0, p1), d12 = knot(p1, p2), d23 = knot(p2, p3);
        Vec3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
        Vec3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
        // Coefficients from the cube down to the constant. At s = 0 only p1 remains, and at s = 1
        // the four add up to p2, so neighbouring segments meet.
        segments_.push_back({(p1 - p2) * 2.0f + m1 + m2, (p2 - p1) * 3.0f - m1 * 2.0f - m2, m1, p1});
    }
}

const RouteSpline::Cubic& RouteSpline::segmentOf(float u, float& s) const {
    // The end of the route belongs to the last segment: with 3 segments, u = 3 gives i = 2 and s =
    // 1. There must be at least one segment.
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, static_cast<int>(segments_.size()) - 1);
    s = std::clamp(u - static_cast<float>(i), 0.0f, 1.0f);
    return segments_[static_cast<size_t>(i)];
}

Vec3 RouteSpline::evaluate(float u) const {
    float s;
    const Cubic& k = segmentOf(u, s);
    return k.at(s);
}

float RouteSpline::length() const {
    ensureBuilt();
    return table_.empty() ? 0.0f : table_.back().distance;
}

float RouteSpline::toSegmentParameter(float t) const {
    // A closed route wraps, so 1.25 becomes 0.25 and -0.25 becomes 0.75; an open one stops at its
    // ends.
    if (builtClosed_) t -= std::floor(t);
    else t = std::clamp(t, 0.0f, 1.0f);
    float target = t * table_.back().distance;
    // Finds the first sample beyond the target and interpolates from the one before. Between
    // distance 4 at u 1.0 and distance 6 at u 1.5, a target of 5 gives 1.25.
    auto it =
        std::upper_bound(table_.begin(), table_.end(), target, [](float d, const Sample& s) { return d < s.distance; });
    if (it == table_.begin()) return 0;
    if (it == table_.end()) return table_.back().u;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    return span > 0 ? lo.u + (hi.u - lo.u) * ((target - lo.distance) / span) : lo.u;
}

Vec3 RouteSpline::pointAt(float t) const {
    ensureBuilt();
    if (points_.empty()) return {};
    // A single point has no curve, and a t that is NaN or infinite cannot be looked up; both give
    // the first point.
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
    float s;
    // One table lookup serves both position and direction, where pointAt and tangentAt would each
    // make their own.
    const Cubic& k = segmentOf(toSegmentParameter(t), s);
    return {k.at(s), k.slope(s).normalized()};
}

// The derivative of the segment's cubic.
Vec3 RouteSpline::tangentAtSegment(float u) const {
    float s;
    const Cubic& k = segmentOf(u, s);
    return k.slope(s).normalized();
}

}  // namespace ft
