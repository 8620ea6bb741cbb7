#pragma once
// The main camera input: joystick pan while the screen is held, pinch and scroll-wheel zoom by
// the rig's height, and the press that selects a car and starts drawing its path.
#include "engine/scene/Scene.h"

namespace ft {
class Joystick;
}

namespace game {

class PanZoom : public ft::Component {
public:
    ft::Ref<ft::Joystick> joystick;
    float zoomOutMin = 1;
    float zoomOutMax = 8;
    float zoomSpeed = 2;
    float mobileZoomSpeed = 0;
    float moveSpeed = 0.1f;
    ft::Vec3 targetPsoe;

    void onFrame();

private:
    void zoom(float increment);
    void pressDispatch();
};

// How far two touches moved apart since the last frame, in pixels (negative when pinching in).
float pinchChange(const ft::Scene& scene);

}  // namespace game
