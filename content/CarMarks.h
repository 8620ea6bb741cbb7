#pragma once
// What marks a car on the ground so a player finds it at a glance: a soft ring of its class colour
// while it is free to take a stroke, a white outline under the car the finger is on or the car
// being drawn, and a dot of its class colour that keeps a far-off car a few pixels wide when the
// view is zoomed out. Drawn only: no rule reads them.
#include "engine/life/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class Camera;
struct Screen;
}  // namespace ft

namespace content {

class CarMarks : public ft::Component {
public:
    // World units, by car number: the length and width each body is drawn with.
    ft::Vec2 bodySizes[3] = {{8, 4}, {8, 4}, {8, 4}};
    ft::Color classColors[3];  // by car number: the ring and the dot
    ft::Ref<ft::SceneObject> freeRing, outline, dot;

    void onAfterFrame();

    // The body's length on the screen in CSS pixels as it shows side-on at its distance from the
    // camera (a car heading away shows shorter by the view's slant); 0 behind the camera.
    float screenLength(const ft::Camera& camera, const ft::Screen& screen) const;
    // World units per CSS pixel at the car's distance from the camera.
    float unitsPerCssPixel(const ft::Camera& camera, const ft::Screen& screen) const;

private:
    ft::Vec2 bodySize() const;
    void paint(int carNumber);
    bool underFinger(const ft::Camera& camera, const ft::Screen& screen) const;

    int painted_ = -1;  // the car number the marks carry the colour of
};

}  // namespace content
