#include "game/vehicles/DetectionController.h"

#include "engine/physics/Physics.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr int kCarLayer = 6;
constexpr int kPassengerLayer = 10;
}  // namespace

void DetectionController::onStart() {
    ft::SceneObject* parent = object().parent();
    if (!parent) return;
    parentName = parent->name;
    _carController = parent->get<carController>();
}

void DetectionController::onTriggerStay(ft::Collider& other) {
    carController* car = _carController.get();
    if (!car) return;
    ft::SceneObject& o = other.object();
    if (o.layer == kPassengerLayer && car->carMode != carController::CarControlMode::Booked && car->drawPath &&
        car->drawPath->isMoving)
        car->ChangeMode(o);
    if (o.layer == kCarLayer && o.name != parentName && car->selectIcon) car->selectIcon->setActive(true);
}

void DetectionController::onTriggerExit(ft::Collider& other) {
    carController* car = _carController.get();
    if (!car) return;
    ft::SceneObject& o = other.object();
    if (o.layer == kCarLayer && o.name != parentName && car->selectIcon && car->selectIcon->activeSelf())
        car->selectIcon->setActive(false);
}

}  // namespace game
