#include "game/shop/BoughtCarView.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/vehicles/carController.h"

namespace game {

void BoughtCarView::onStart() {
    controller_ = GameController::Instance;
    if (controller_) fleet_ = controller_->fleet();
}

void BoughtCarView::onAfterFrame() {
    GameController* gc = controller_.get();
    if (!gc) return;
    const ft::Ref<ft::SceneObject>& bought = fleet_->boughtCar;
    if (!bought || bought == shown_) return;
    // A new car is placed at a reset point when it starts, after the frame it was bought in began.
    auto* car = bought->get<carController>();
    if (!car || !car->started()) return;
    // Not under a finger that is drawing a path or panning: the glide would drag its stroke along.
    if (scene().service<ft::Input>().primaryHeld()) return;
    shown_ = bought;
    glideCameraTo(*gc, bought->position());
}

}  // namespace game
