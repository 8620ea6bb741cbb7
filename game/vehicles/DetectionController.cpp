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
}

// The select icon asks the physics for any other car inside the trigger instead of hearing a
// pair per car: in a crowded town those pairs grew with the square of the fleet.
void DetectionController::onFrame() {
    carController* car = _carController.get();
    if (!car || !car->selectIcon) return;
    auto* physics = scene().system<ft::Physics>();
    ft::Collider* trigger = object().get<ft::Collider>();
    if (!physics || !trigger) return;
    // A wreck hides the icon's parent, and the icon stays off until the car is back in play.
    ft::SceneObject* holder = car->selectIcon->parent();
    bool near = (!holder || holder->activeInHierarchy()) &&
                physics->findOverlap(*trigger, ft::layerBit(kCarLayer),
                                     [&](ft::Collider& c) { return c.object().name != parentName; });
    if (near != car->selectIcon->activeSelf()) car->selectIcon->setActive(near);
}

}  // namespace game
