#pragma once
// The main camera input: joystick pan while the screen is held, pinch and scroll-wheel zoom by
// the rig's height, and the press that selects a car and starts drawing its path.
#include "engine/scene/Scene.h"

namespace ft {
class Camera;
class Joystick;
}  // namespace ft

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
    // A press this close to a car's centre on screen (CSS pixels, Screen::dpiScale to pixels) takes
    // the car even when the ray misses its body, so a fingertip can grab a small car; 0 = ray only.
    float carPressRadius = 0;
    // When set, the rig is held so that the ground point at the screen's centre stays inside
    // [areaMin, areaMax] (x and z): the player cannot fly off and lose the town.
    bool keepOverArea = false;
    ft::Vec3 areaMin, areaMax;

    void onFrame();

private:
    void zoom(float increment);
    void pressDispatch();
    ft::SceneObject* carNearPointer(const ft::Camera& cam);
    void keepOver();
};

// How far two touches moved apart since the last frame, in pixels (negative when pinching in).
float pinchChange(const ft::Scene& scene);

}  // namespace game
