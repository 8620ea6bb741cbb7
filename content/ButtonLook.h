#pragma once
// How a HUD button answers the pointer: darker while pressed, lighter while the mouse is over it.
// Wired through the gesture listeners, so it shows only while the button can be pressed, and it
// drops back to the button's own colour as soon as it cannot.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"

namespace ft {
class Button;
class Image;
class SceneObject;
}  // namespace ft

namespace content {

class ButtonLook : public ft::Component {
public:
    void onStart();
    void onFrame();
    void Press();
    void Release();
    void Enter();
    void Exit();

    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }

private:
    void capture();
    void apply();

    ft::Ref<ft::Image> image_;
    ft::Ref<ft::Button> button_;
    ft::Color base_;
    bool captured_ = false, pressed_ = false, hovered_ = false;
};

// Gives `button` (which has a Button and an Image) its pressed look and hover highlight: the
// pointer down, up, enter and exit listeners, each raising the look's change.
ButtonLook& addButtonLook(ft::SceneObject& button);

}  // namespace content
