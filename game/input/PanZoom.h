#pragma once
// The main camera input: joystick pan while the screen is held (or, as the player's choice, the
// ground dragged under the finger), pinch and scroll-wheel zoom by the rig's height, and the press
// that selects a car and starts drawing its path.
#include "engine/scene/Scene.h"

namespace ft {
class Camera;
class Joystick;
struct Screen;
}  // namespace ft

namespace game {

class GameController;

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
    // The car a guide points the player to: a press within carPressRadius of it takes it, before
    // another car that drives by under the fingertip.
    ft::Ref<ft::SceneObject> pointedCar;
    // Pan by dragging the ground under the finger instead of leaning on the joystick; read from
    // the save at start (PanToggle).
    bool dragPan = false;
    // After a flick the view coasts on, slowing by this factor every second.
    float coastSlowing = 0.04f;
    // While a stroke is drawn with the finger near the edge of the draw area, the view scrolls
    // that way by up to this many camera heights of ground per second, so any way fits one stroke.
    float edgeScrollSpeed = 0.8f;

    void onStart();
    void onFrame();
    // After the tweens of the frame: a glide too is held over the town.
    void onAfterFrame();

    // The view still moves on after a flick.
    bool coasting() const { return coast_.length() > 0; }

private:
    ft::Ref<GameController> controller_;  // holds the "a path is drawn" flag, found at start
    ft::Vec2 lastPointer_;
    bool dragging_ = false;
    ft::Vec3 coast_;  // world units per second of finger time
    void zoom(float increment);
    void drag();
    void coast();
    void edgeScroll();
    bool strokeDrawn();
    void pressDispatch();
    ft::SceneObject* carNearPointer(const ft::Camera& cam, bool pointedOnly = false);
    void keepOver();
};

// The part of the screen the HUD leaves to the town, as fractions of its width and height (from
// the bottom-left): strokes are drawn there.
struct DrawArea {
    float minX, minY, maxX, maxY;
};
DrawArea drawArea(const ft::Screen& screen);

// How hard a finger at `pointer` (pixels from the bottom-left) pushes the view while it draws: a
// screen direction of length 0 (well inside the draw area) to 1 (at its edge or beyond).
ft::Vec2 edgePush(const ft::Screen& screen, ft::Vec2 pointer);

// The ground (y = 0) under a screen point, or false above the horizon.
bool groundAt(const ft::Camera& cam, ft::Vec2 screenPoint, ft::Vec3& ground);

// How far two touches moved apart since the last frame, in pixels (negative when pinching in).
float pinchChange(const ft::Scene& scene);

}  // namespace game
