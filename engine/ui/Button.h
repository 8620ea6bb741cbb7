#pragma once
// A pressable widget: raises onClick when clicked (pressed and released on it) while interactable.
// Other gestures reach every component on the object through the pointer hooks.
#include "engine/scene/Component.h"
#include "engine/ui/EventList.h"

namespace ft {

struct PointerEvent;

class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;

    void onPointerClick(const PointerEvent&) {
        if (interactable && isActiveAndEnabled()) onClick.invoke();
    }
};

}  // namespace ft
