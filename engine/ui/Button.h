#pragma once
// A pressable widget: raises onClick when clicked (pressed and released on it) while interactable.
// Other gestures reach every component on the object through the pointer hooks.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventList.h"

namespace ft {

struct PointerEvent;

class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;
    std::string clickSound;  // a clip played on each click; none when empty

    void onPointerClick(const PointerEvent&) {
        if (!interactable || !isActiveAndEnabled()) return;
        if (SceneObject* click = playOneShot(scene(), clickSound)) click->get<AudioSource>()->playsWhilePaused = true;
        onClick.invoke();
    }
};

}  // namespace ft
