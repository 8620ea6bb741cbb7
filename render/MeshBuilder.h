#pragma once
// Flat-shaded low-poly geometry built from convex pieces. Every triangle is wound so that the cross
// product of its edges points along its normal (the outside), which the renderer treats as the front.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace ft::render {

// Which colour a vertex takes: the instance's colour, its detail colour, or the vertex's own.
enum class Paint : std::uint8_t { Primary = 0, Detail = 1, Fixed = 2 };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 color{1, 1, 1};  // multiplies the painted colour, or is the colour for Paint::Fixed
    float paint = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin, boundsMax;
};

class MeshBuilder {
public:
    void setStyle(Paint paint, Vec3 color = {1, 1, 1}) {
        paint_ = paint;
        color_ = color;
    }

    // A convex planar polygon; the side facing away from `inside` is its front.
    void face(const std::vector<Vec3>& points, Vec3 inside);

    void box(Vec3 center, Vec3 half, Quat rotation = {});
    // A convex side profile (points in z, y) extruded across x from -halfWidth to +halfWidth, with its
    // side edges chamfered by `bevel`: the rounded look of car bodies.
    void extrusion(const std::vector<Vec2>& profileZY, float halfWidth, float bevel, Vec3 offset = {});
    // Axis along the rotation's y.
    void cylinder(Vec3 center, float radius, float height, int segments, Quat rotation = {});
    // A sphere stretched into a capsule when `straight` > 0 (length of the straight middle).
    void sphere(Vec3 center, float radius, int segments, int rings, float straight = 0, Vec3 squash = {1, 1, 1});
    // Flat ring in the xz plane, facing up.
    void annulus(Vec3 center, float inner, float outer, int segments);

    MeshData build() const;

private:
    void pushTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);

    Paint paint_ = Paint::Primary;
    Vec3 color_{1, 1, 1};
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace ft::render
