#pragma once
// Shows the player the car they just bought: once it has taken its place in the town, the camera
// glides over to it, once no finger is down.
#include "engine/scene/Component.h"
#include "engine/life/Ref.h"
#include "game/core/Fleet.h"

namespace game {

class GameController;

class BoughtCarView : public ft::Component {
public:
    void onStart();
    void onAfterFrame();

private:
    ft::Ref<ft::SceneObject> shown_;
    ft::Ref<GameController> controller_;  // the camera glide goes through it
    ft::Ref<Fleet> fleet_;                // names the car of the latest purchase
};

}  // namespace game
