#pragma once
// 4x4 matrices for cameras and the renderer.
//
// Conventions: column-major storage, m[column * 4 + row], as OpenGL reads it; column vectors,
// so (a * b) * v applies b first. The world is left-handed like the rest of the engine: x right,
// y up, and an object (a camera too) looks along its +z. View space keeps that: x right, y up,
// +z forward. Projections map to OpenGL clip space: w is the view depth, and depth near..far
// lands on -1..1 after the divide; clip x and y run -1..1 from the left and bottom edges.
#include "engine/math/Math.h"

namespace ft {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;

    // World to view space of an eye at `position` turned by `rotation`.
    static Mat4 view(Vec3 position, Quat rotation);
    // fovY in radians (0 < fovY < pi), aspect = width / height, 0 < nearZ < farZ.
    static Mat4 perspective(float fovY, float aspect, float nearZ, float farZ);
    // halfHeight: half the visible height in world units.
    static Mat4 orthographic(float halfHeight, float aspect, float nearZ, float farZ);
};

}  // namespace ft
