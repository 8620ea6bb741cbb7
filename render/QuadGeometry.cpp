#include "render/QuadGeometry.h"

#include <algorithm>
#include <cmath>

namespace ft::render {
namespace {

constexpr float kNoEdge = 1e6f;  // a half size so large the shape's edge never shows

// An outline is the silhouette copied four times, shifted diagonally: the fewest copies that surround
// it evenly, and every copy costs a full layer of pixels on a phone.
constexpr Vec2 kOutlineDirections[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

struct Rect2 {
    Vec2 min, max;
    UvRect uv;
};

// Horizontal and vertical fills cut the image; the radial one is cut per pixel by the shader.
bool clipToFill(Rect2& r, const Fill& fill) {
    float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillMethod::None || fill.method == FillMethod::Radial)
        return fill.method == FillMethod::None || a > 0;
    if (a <= 0) return false;
    if (fill.method == FillMethod::Horizontal) {
        float w = r.max.x - r.min.x, du = r.uv.u1 - r.uv.u0;
        if (fill.reverse) {
            r.min.x = r.max.x - w * a;
            r.uv.u0 = r.uv.u1 - du * a;
        } else {
            r.max.x = r.min.x + w * a;
            r.uv.u1 = r.uv.u0 + du * a;
        }
    } else {
        // y runs down the frame and v down the atlas, so "from the bottom" keeps the larger ends.
        float h = r.max.y - r.min.y, dv = r.uv.v1 - r.uv.v0;
        if (fill.reverse) {
            r.max.y = r.min.y + h * a;
            r.uv.v1 = r.uv.v0 + dv * a;
        } else {
            r.min.y = r.max.y - h * a;
            r.uv.v0 = r.uv.v1 - dv * a;
        }
    }
    return true;
}

void addImage(QuadList& out, const Graphic& g, Vec2 size, const Placement& place, const QuadSources& src) {
    if (g.color.a <= 0) return;
    Vec2 half = size * 0.5f;
    bool sprite = g.sprite != SpriteId::None;
    Rect2 r{half * -1.0f, half, sprite ? src.sprites.uv(g.sprite) : UvRect{}};
    if (!clipToFill(r, g.fill)) return;
    Fill shaderFill = g.fill.method == FillMethod::Radial ? g.fill : Fill{};
    if (g.outline.enabled && g.outline.width > 0) {
        float w = g.outline.width;
        if (sprite) {
            QuadShape silhouette{QuadMode::Silhouette, half, 0, shaderFill};
            for (Vec2 d : kOutlineDirections) {
                Vec2 o = d * w;
                out.add(place, r.min + o, r.max + o, r.uv, g.outline.color, silhouette);
            }
        } else {
            QuadShape grown{QuadMode::Shape, half + Vec2{w, w}, g.cornerRadius + w, shaderFill};
            out.add(place, r.min - Vec2{w, w}, r.max + Vec2{w, w}, r.uv, g.outline.color, grown);
        }
    }
    QuadShape shape{sprite ? QuadMode::Sprite : QuadMode::Shape, half, g.cornerRadius, shaderFill};
    out.add(place, r.min, r.max, r.uv, g.color, shape);
}

void addLabel(QuadList& out, const Label& label, Vec2 size, const Placement& place, const Font& font) {
    if (label.text.empty() || label.color.a <= 0 || label.size <= 0) return;
    std::vector<GlyphQuad> glyphs;
    Vec2 half = size * 0.5f;
    font.layout(label.text, label.size, label.hAlign, label.vAlign, half * -1.0f, half, glyphs);
    QuadShape text{QuadMode::Text, {kNoEdge, kNoEdge}, 0, {}};
    if (label.outline.enabled && label.outline.width > 0)
        for (Vec2 d : kOutlineDirections)
            for (const GlyphQuad& q : glyphs) {
                Vec2 o = d * label.outline.width;
                out.add(place, q.min + o, q.max + o, q.uv, label.outline.color, text);
            }
    for (const GlyphQuad& q : glyphs) out.add(place, q.min, q.max, q.uv, label.color, text);
}

}  // namespace

Placement Placement::turned(float scale, float angle) const {
    float c = std::cos(angle), s = std::sin(angle);
    // The frame's y runs down, so turning anticlockwise on screen moves +x towards -y.
    return {origin, (axisX * c - axisY * s) * scale, (axisY * c + axisX * s) * scale};
}

void QuadList::add(const Placement& place, Vec2 min, Vec2 max, UvRect uv, Color color, const QuadShape& shape) {
    addCorners({place.at(min), place.at({max.x, min.y}), place.at(max), place.at({min.x, max.y})}, min, max, uv, color,
               shape);
}

void QuadList::addCorners(const std::array<Vec3, 4>& positions, Vec2 min, Vec2 max, UvRect uv, Color color,
                          const QuadShape& shape) {
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    for (int i = 0; i < 4; ++i) {
        QuadVertex v;
        v.position = positions[static_cast<std::size_t>(i)];
        v.uv = uvs[i];
        v.color = color;
        v.local = corners[i];
        v.mode = static_cast<float>(shape.mode);
        v.halfWidth = shape.half.x;
        v.halfHeight = shape.half.y;
        v.radius = shape.radius;
        if (shape.fill.method == FillMethod::Radial) {
            // Clockwise from the top of a y-down frame: the end of a sweep by `turn` is (sin, -cos).
            float turn = 2 * kPi * std::clamp(shape.fill.amount, 0.0f, 1.0f);
            v.sweep = shape.fill.reverse ? -1.0f : 1.0f;
            v.cutX = std::sin(turn);
            v.cutY = -std::cos(turn);
            v.wide = turn > kPi ? 1.0f : 0.0f;
        }
        vertices_.push_back(v);
    }
}

void addGraphic(QuadList& out, const Graphic& g, Vec2 size, const Placement& place, const QuadSources& src) {
    if (g.scale <= 0) return;
    Placement p = place.turned(g.scale, g.angle);
    addImage(out, g, size, p, src);
    addLabel(out, g.label, size, p, src.font);
}

Placement screenPlacement(const ScreenRect& rect) {
    // The frame's y runs down the screen, and screen pixels count upwards.
    return {{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0}, {1, 0, 0}, {0, -1, 0}};
}

Placement billboardPlacement(const Billboard& b, Vec3 right, Vec3 up) {
    return {b.position + right * b.offset.x + up * b.offset.y, right, -up};
}

void addPolyline(QuadList& out, const Polyline& line) {
    std::vector<Vec3> pts;
    for (Vec3 p : line.points)
        if (isFinite(p) && (pts.empty() || (p - pts.back()).lengthSquared() > 1e-8f)) pts.push_back(p);
    if (pts.empty() || line.width <= 0 || line.color.a <= 0) return;
    float half = line.width * 0.5f;
    // The ribbon's sides lie in the ground plane; a vertical step keeps the previous side.
    std::vector<Vec3> sides(pts.size() > 1 ? pts.size() - 1 : 0);
    Vec3 lastSide{1, 0, 0};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec3 d = pts[i + 1] - pts[i];
        Vec3 side = Vec3{-d.z, 0, d.x}.normalized();
        sides[i] = lastSide = side.lengthSquared() > 0 ? side : lastSide;
    }
    auto offsetAt = [&](std::size_t i) {
        if (sides.empty()) return Vec3{};
        if (i == 0) return sides.front() * half;
        if (i == pts.size() - 1) return sides.back() * half;
        Vec3 miter = (sides[i - 1] + sides[i]).normalized();
        if (miter.lengthSquared() == 0) return sides[i] * half;
        float c = std::max(dot(miter, sides[i]), 0.5f);  // limits spikes on sharp turns
        return miter * (half / c);
    };
    QuadShape ribbon{QuadMode::Shape, {kNoEdge, half}, 0, {}};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec3 a = offsetAt(i), b = offsetAt(i + 1);
        // The frame's corners (0, -half) and (0, half) at both ends land on the mitred points.
        out.addCorners({pts[i] - a, pts[i + 1] - b, pts[i + 1] + b, pts[i] + a}, {0, -half}, {0, half}, {}, line.color,
                       ribbon);
    }
    QuadShape cap{QuadMode::Shape, {half, half}, half, {}};
    Placement flat{{}, {1, 0, 0}, {0, 0, 1}};
    for (Vec3 end : {pts.front(), pts.back()}) {
        flat.origin = end;
        out.add(flat, {-half, -half}, {half, half}, {}, line.color, cap);
        if (pts.size() == 1) break;
    }
}

}  // namespace ft::render
