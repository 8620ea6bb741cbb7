#pragma once
// The camera of a draw list as matrices, and world points as screen pixels (for markers and panels).
// Screen pixels count from the bottom-left corner, as the engine's input and UI do.
#include "engine/math/Mat4.h"
#include "render/DrawList.h"

namespace ft::render {

Mat4 projectionMatrix(const RenderCamera& camera);
Mat4 viewProjectionMatrix(const RenderCamera& camera);

// Pixel space of a width x height viewport to clip space.
Mat4 pixelMatrix(float width, float height);

struct ScreenPoint {
    Vec2 pixel;       // bottom-left origin; a point behind the camera keeps the side it lies on
    float depth = 0;  // distance along the camera's forward
    bool inFront = false;
    bool onScreen = false;  // in front and inside the viewport
};

ScreenPoint worldToScreen(const RenderCamera& camera, Vec3 world);

// The six planes of a view-projection's visible volume, to skip what lies wholly outside it.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProj);
    // Whether a sphere lies entirely outside the view (a sphere that touches it counts as seen).
    bool outside(Vec3 centre, float radius) const;

private:
    Vec4 planes_[6];  // normal towards the inside, unit length; w the offset
};

}  // namespace ft::render
