/*
 * Paints anti-aliased shapes into a square image of premultiplied floats. The drawing methods,
 * outline aside, describe their form as a signed distance and pass it on to shape, which visits
 * the pixels and blends or erases by coverage. Later shapes land over earlier ones, so call order
 * decides what is on top. outline works from the alpha painted so far and belongs after the shapes
 * it should surround.
 */
#include "render/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace ft::render {
namespace {

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = dot2(ba, ba);
    // Held to 0..1 so the ends come out round; when a equals b it stays 0, avoiding a division by
    // zero.
    float h = len2 > 0 ? std::clamp(dot2(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).length();
}

}  // namespace

SpriteCanvas::SpriteCanvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size * 4), 0.0f) {}

void SpriteCanvas::shape(const std::function<float(Vec2)>& distance, Color color) {
    auto s = static_cast<float>(size_);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            Vec2 p{(static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s};
            // Scaled to pixels, the edge itself gives 0.5, half a pixel inside gives 1 and half a
            // pixel outside gives 0.
            float coverage = std::clamp(0.5f - distance(p) * s, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            float* px = &pixels_[static_cast<std::size_t>((y * size_ + x) * 4)];
            if (erase_) {
                for (int c = 0; c < 4; ++c) px[c] *= 1.0f - coverage;
                continue;
            }
            float a = color.a * coverage;
            float src[4] = {color.r * a, color.g * a, color.b * a, a};
            for (int c = 0; c < 4; ++c) px[c] = src[c] + px[c] * (1.0f - a);
        }
}

void SpriteCanvas::circle(Vec2 c, float r, Color color) {
    shape([=](Vec2 p) { return (p - c).length() - r; }, color);
}

void SpriteCanvas::ring(Vec2 c, float r, float width, Color color) {
    shape([=](Vec2 p) { return std::abs((p - c).length() - r) - width / 2; }, color);
}

void SpriteCanvas::roundRect(Vec2 min, Vec2 max, float radius, Color color) {
    Vec2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // Capped at the shorter half side, so an oversized radius gives a capsule or a circle.
    float r = std::min({radius, half.x, half.y});
    shape(
        [=](Vec2 p) {
            // q is measured from the corner centres. With half 0.3 by 0.2 and r 0.1, the middle
            // gives q (-0.2, -0.1) and a distance of -0.1 - 0.1 = -0.2, the gap to the nearest
            // side.
            Vec2 q{std::abs(p.x - center.x) - half.x + r, std::abs(p.y - center.y) - half.y + r};
            Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        color);
}

void SpriteCanvas::polygon(const std::vector<Vec2>& v, Color color) {
    // Signed distance to a simple polygon: nearest edge, sign from the crossing count.
    shape(
        [&v](Vec2 p) {
            // d holds squared distances until the end, which saves a root per edge. At least two
            // points are needed, and neighbours must differ, since each edge's squared length is a
            // divisor.
            float d = dot2(p - v[0], p - v[0]);
            float sign = 1;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                Vec2 e = v[j] - v[i], w = p - v[i];
                Vec2 b = w - e * std::clamp(dot2(w, e) / dot2(e, e), 0.0f, 1.0f);
                d = std::min(d, dot2(b, b));
                bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d);
        },
        color);
}

void SpriteCanvas::line(Vec2 a, Vec2 b, float width, Color color) {
    shape([=](Vec2 p) { return segmentDistance(p, a, b) - width / 2; }, color);
}

void SpriteCanvas::polyline(const std::vector<Vec2>& points, float width, Color color) {
    shape(
        [&points, width](Vec2 p) {
            // With fewer than two points there is no segment, d stays huge and nothing is painted.
            float d = 1e9f;
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                d = std::min(d, segmentDistance(p, points[i], points[i + 1]));
            return d - width / 2;
        },
        color);
}

void SpriteCanvas::arc(Vec2 c, float r, float from, float to, float width, Color color) {
    std::vector<Vec2> points;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        float a = (from + (to - from) * static_cast<float>(i) / kSteps) * kDegToRad;
        points.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    polyline(points, width, color);
}

void SpriteCanvas::outline(float radius, Color color) {
    int reach = static_cast<int>(std::ceil(radius));
    // Collected apart from pixels_, so each pixel grows from the alpha painted by the shapes and
    // not from border already added.
    std::vector<float> grown(static_cast<std::size_t>(size_ * size_), 0.0f);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            float best = 0;
            for (int dy = -reach; dy <= reach && best < 1; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= size_ || sy >= size_) continue;
                    // For radius 3, alpha counts fully up to 2.5 pixels away, half at 3 and not at
                    // all from 3.5.
                    float falloff =
                        std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, pixels_[static_cast<std::size_t>((sy * size_ + sx) * 4 + 3)] * falloff);
                }
            grown[static_cast<std::size_t>(y * size_ + x)] = best;
        }
    for (std::size_t i = 0; i < grown.size(); ++i) {
        float* px = &pixels_[i * 4];
        float a = color.a * grown[i];
        float under[4] = {color.r * a, color.g * a, color.b * a, a};
        // Alpha comes last in the loop because the colour channels still need the old px[3].
        for (int c = 0; c < 4; ++c) px[c] = px[c] + under[c] * (1.0f - px[3]);
    }
}

}  // namespace ft::render
