/*
 * Builds camera matrices and applies them. Each builder starts from the identity that a new Mat4
 * holds and writes just the entries that differ, so a change to that default would alter the
 * results. A projection multiplied by a view takes world points to clip space.
 */
#include "engine/math/Mat4.h"

#include <cmath>

#include "engine/math/Elementary.h"

namespace ft {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    // The inverse of a rotation is its transpose: the rows are the eye's own axes.
    const Vec3 axes[3] = {rotation.right(), rotation.up(), rotation.forward()};
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        // Moves the eye to the origin: an unturned eye at z = -10 gets +10 here, so the world
        // origin lies 10 ahead.
        r.at(row, 3) = -dot(axes[row], position);
    }
    return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float nearZ, float farZ) {
    float f = 1.0f / ft::tan(fovY * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3
    // gives 3 / 3 = 1.
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

}  // namespace ft
