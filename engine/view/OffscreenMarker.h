#pragma once
// Points at a target object while it is off screen: the marker sits on the screen's edge, inset by
// a margin, on the line from the screen's centre towards the target, and turns to point at it.
// The renderer draws it from placement(); shown while the component is enabled.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"

namespace ft {

class Camera;
struct Screen;
class SceneObject;

struct MarkerPlacement {
    bool offscreen = false;  // false also when the marker is disabled or its target is gone
    Vec2 position;           // pixels from the bottom-left corner
    float angle = 0;         // radians, anticlockwise from the screen's +x, towards the target
};

enum class MarkerShape { Disc, Diamond };

class OffscreenMarker : public Component {
public:
    Ref<SceneObject> target;  // this component's own object unless set
    std::string icon;         // sprite id
    float margin = 60;        // pixels between the marker's centre and the screen's edge
    MarkerShape shape = MarkerShape::Disc;
    Color color = Color::rgb(42, 157, 143);  // of the arrow, and of a diamond's face
    // Markers that crowd one stretch of the edge merge into one with a count; one that may not
    // (the place a ride goes) keeps its own and the others make way for it.
    bool mergeable = true;

    void onCreate();
    MarkerPlacement placement(const Camera& camera, const Screen& screen) const;
};

// Where a marker goes for a target at `screenPoint` (x, y pixels; z its depth, negative behind
// the camera) on a width x height screen.
MarkerPlacement markerPlacement(Vec3 screenPoint, float width, float height, float margin);

}  // namespace ft
