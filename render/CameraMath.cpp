/*
 * Builds a camera's matrices and uses them to place world points in viewport pixels. Matrices
 * multiply column vectors, so the view applies first and the projection second. Out-of-range
 * camera settings are clamped while the projection is built, not stored back.
 */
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
