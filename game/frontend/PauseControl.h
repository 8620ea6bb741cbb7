#pragma once
// The pause: the town stands still behind a small menu, as when the page is hidden, until the
// player resumes. Only the widgets still answer, so the menu's buttons work.
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"

namespace game {

class PauseControl : public ft::Component {
public:
    ft::Ref<ft::SceneObject> menu;  // shown exactly while paused

    void Pause();
    void Resume();
    bool paused() const;
};

}  // namespace game
