#include "render/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace ft::render {
namespace {

float aspectOf(const RenderCamera& c) {
    return static_cast<float>(std::max(c.viewportWidth, 1)) / static_cast<float>(std::max(c.viewportHeight, 1));
}

}  // namespace

Mat4 projectionMatrix(const RenderCamera& c) {
    // The far plane is kept beyond the near one so the depth range never collapses: near 0.3 with
    // far 0 gives 0.301.
    float nearZ = std::max(c.nearClip, 1e-3f), farZ = std::max(c.farClip, nearZ + 1e-3f);
    if (c.orthographic) return Mat4::orthographic(std::max(c.orthoSize, 1e-3f), aspectOf(c), nearZ, farZ);
    float fov = std::clamp(c.fovYDegrees, 1.0f, 179.0f) * kDegToRad;
    return Mat4::perspective(fov, aspectOf(c), nearZ, farZ);
}

Mat4 viewProjectionMatrix(const RenderCamera& c) { return projectionMatrix(c) * Mat4::view(c.position, c.rotation); }

// Each plane is a sum or difference of the w row and one other row of the matrix: inside when
// -w <= x, y, z <= w in clip space.
Frustum::Frustum(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        Vec4 a = row(axis);
        for (int side = 0; side < 2; ++side) {
            float s = side == 0 ? 1.0f : -1.0f;
            Vec4 p{w.x + s * a.x, w.y + s * a.y, w.z + s * a.z, w.w + s * a.w};
            float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            float k = length > 0 ? 1.0f / length : 0.0f;
            planes_[axis * 2 + side] = {p.x * k, p.y * k, p.z * k, p.w * k};
        }
    }
}

bool Frustum::outside(Vec3 c, float radius) const {
    for (const Vec4& p : planes_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return true;
    return false;
}

// Width and height must not be zero. At width 1280, x = 640 maps to 640 * 2 / 1280 - 1 = 0, the
// middle of clip space.
Mat4 pixelMatrix(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

ScreenPoint worldToScreen(const RenderCamera& c, Vec3 world) {
    Vec4 clip = viewProjectionMatrix(c) * Vec4{world.x, world.y, world.z, 1};
    ScreenPoint out;
    out.depth = dot(world - c.position, c.rotation.forward());
    out.inFront = out.depth > 0;
    // Dividing by |w| keeps a point behind the camera on the side it lies on, which markers want.
    float w = std::max(std::abs(clip.w), 1e-6f);
    auto width = static_cast<float>(c.viewportWidth), height = static_cast<float>(c.viewportHeight);
    out.pixel = {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height};
    out.onScreen = out.inFront && out.pixel.x >= 0 && out.pixel.x <= width && out.pixel.y >= 0 && out.pixel.y <= height;
    return out;
}

}  // namespace ft::render
