/*
 * Projects the target through the camera, then either keeps its on-screen position or pushes it
 * along the line from the centre to the inset edge.
 */
#include "engine/view/OffscreenMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/scene/SceneObject.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace ft {

void OffscreenMarker::onCreate() {
    // A target assigned before creation is kept.
    if (!target) target = Ref<SceneObject>(object());
}

MarkerPlacement OffscreenMarker::placement(const Camera& camera, const Screen& screen) const {
    if (!isActiveAndEnabled() || !target) return {};
    return markerPlacement(camera.worldToScreenPoint(target->position()), screen.width, screen.height, margin);
}

MarkerPlacement markerPlacement(Vec3 screenPoint, float width, float height, float margin) {
    MarkerPlacement out;
    Vec2 p{screenPoint.x, screenPoint.y};
    bool inFront = screenPoint.z > 0;
    // A point behind the camera can project inside the screen's bounds, so depth is tested too.
    out.offscreen = !(inFront && p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height);
    if (!out.offscreen) {
        out.position = p;
        return out;
    }
    Vec2 centre{width * 0.5f, height * 0.5f};
    Vec2 d = p - centre;
    if (d.length() < 1e-3f) d = {0, -1};  // straight behind: point down, "turn round"
    Vec2 half{std::max(centre.x - margin, 0.0f), std::max(centre.y - margin, 0.0f)};
    // Scale the direction until it meets the inset rectangle's nearer edge.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
    // The smaller factor reaches an edge first: with half {480, 900} and d {960, 900}, the factors
    // are 0.5 and 1, so the marker sits {480, 450} from the centre.
    out.position = centre + d * std::min(tx, ty);
    out.angle = ft::atan2(d.y, d.x);
    return out;
}

}  // namespace ft
