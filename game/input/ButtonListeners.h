#pragma once
// Gesture listeners for buttons: each raises an event list wired in the scene when its gesture
// happens on the button, and only while the button is interactable.
#include <cstdint>

#include "engine/scene/Scene.h"
#include "engine/ui/EventList.h"

namespace ft {
class Button;
}

namespace game {

class ButtonDoubleClickListener : public ft::Component {
public:
    float doubleClickDuration = 0.4f;
    ft::EventList onDoubleClick;
    uint8_t clicks = 0;
    float elapsedTime = 0;
    ft::Ref<ft::Button> button;

    void onCreate();
    void onFrame();
    void onPointerClick(const ft::PointerEvent& e);
};

class ButtonLongPressListener : public ft::Component {
public:
    float holdDuration = 0.5f;
    ft::EventList onLongPress;
    bool isPointerDown = false;
    bool isLongPressed = false;
    float elapsedTime = 0;
    ft::Ref<ft::Button> button;

    void onCreate();
    void onFrame();
    void onPointerDown(const ft::PointerEvent& e);
    void onPointerUp(const ft::PointerEvent& e);
};

// The four one-gesture listeners differ only in the gesture they answer.
class ButtonPointerDownListener : public ft::Component {
public:
    ft::EventList onPointerDownEvent;
    ft::Ref<ft::Button> button;
    void onCreate();
    void onPointerDown(const ft::PointerEvent& e);
};

class ButtonPointerUpListener : public ft::Component {
public:
    ft::EventList onPointerUpEvent;
    ft::Ref<ft::Button> button;
    void onCreate();
    void onPointerUp(const ft::PointerEvent& e);
};

class ButtonPointerEnterListener : public ft::Component {
public:
    ft::EventList onPointerEnterEvent;
    ft::Ref<ft::Button> button;
    void onCreate();
    void onPointerEnter(const ft::PointerEvent& e);
};

class ButtonPointerExitListener : public ft::Component {
public:
    ft::EventList onPointerExitEvent;
    ft::Ref<ft::Button> button;
    void onCreate();
    void onPointerExit(const ft::PointerEvent& e);
};

}  // namespace game
