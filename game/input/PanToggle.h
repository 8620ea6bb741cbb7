#pragma once
// The pan switch on a button of the pause menu: a click changes how a finger on the town pans the
// view, leaning on the joystick or dragging the ground, and the label says which. The choice is
// kept in the preferences under "panMode" (0 joystick, 1 drag; the joystick until first set).
#include "engine/scene/Scene.h"

namespace ft {
class Preferences;
class Text;
struct PointerEvent;
}  // namespace ft

namespace game {

class PanToggle : public ft::Component {
public:
    static constexpr const char* kKey = "panMode";

    // The saved choice: the camera input reads it when it starts, as the switch itself starts
    // only when the pause menu is first opened.
    static bool savedDrag(const ft::Preferences& prefs);
    // The caption's words for the choice.
    static const char* caption(bool drag);

    ft::Ref<ft::Text> label;

    void onStart();
    void onPointerClick(const ft::PointerEvent&);
    void Toggle();

private:
    void show(bool drag);
};

}  // namespace game
