#include "game/shop/BoughtCarView.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/vehicles/carController.h"

namespace game {

void BoughtCarView::onAfterFrame() {
    GameController* gc = GameController::Instance.get();
    if (!gc || !gc->boughtCar || gc->boughtCar == shown_) return;
    // A new car is placed at a reset point when it starts, after the frame it was bought in began.
    auto* car = gc->boughtCar->get<carController>();
    if (!car || !car->started()) return;
    // Not under a finger that is drawing a path or panning: the glide would drag its stroke along.
    if (scene().service<ft::Input>().primaryHeld()) return;
    shown_ = gc->boughtCar;
    glideCameraTo(*gc, gc->boughtCar->position());
}

}  // namespace game
