#pragma once
// Shows the player the car they just bought: once it has taken its place in the town, the camera
// glides over to it, once no finger is down.
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"

namespace game {

class BoughtCarView : public ft::Component {
public:
    void onAfterFrame();

private:
    ft::Ref<ft::SceneObject> shown_;
};

}  // namespace game
