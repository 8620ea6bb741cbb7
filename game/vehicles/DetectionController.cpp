#include "game/vehicles/DetectionController.h"

#include <limits>

#include "engine/physics/Physics.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/Rider.h"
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
    listenWhileOpen();
}

void DetectionController::listenWhileOpen() {
    carController* car = _carController.get();
    setHearsTriggerStays(car && car->drawPath && car->drawPath->isMoving);
}

void DetectionController::onTriggerStay(ft::Collider& other) {
    carController* car = _carController.get();
    if (!car || car->carMode == carController::CarControlMode::Booked || !car->drawPath || !car->drawPath->isMoving)
        return;
    // Only a passenger waiting to be hired is offered: one walking past neither boards nor refuses.
    auto* offered = other.object().layer() == kPassengerLayer ? other.object().get<Rider>() : nullptr;
    if (!offered || !offered->canBeHired()) return;
    if (Rider* chosen = waitingNearestPathEnd()) car->ChangeMode(chosen->object());
}

// Of the passengers waiting inside the trigger, the one the player drew to: nearest the path's
// end, whatever order the physics lists the stays in.
Rider* DetectionController::waitingNearestPathEnd() {
    carController* car = _carController.get();
    auto* physics = scene().system<ft::Physics>();
    ft::Collider* trigger = object().get<ft::Collider>();
    if (!car || !car->drawPath || !physics || !trigger) return nullptr;
    const ft::Vec3 end = car->drawPath->pathEnd;
    Rider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    physics->findOverlap(*trigger, ft::layerBit(kPassengerLayer), [&](ft::Collider& c) {
        auto* waiting = c.object().get<Rider>();
        if (waiting && waiting->canBeHired()) {
            float d = ft::distance(c.object().position(), end);
            if (d < bestDistance) {
                bestDistance = d;
                best = waiting;
            }
        }
        return false;  // look at every one
    });
    return best;
}

// The select icon asks the physics for any other car inside the trigger instead of hearing a
// pair per car: in a crowded town those pairs grew with the square of the fleet.
void DetectionController::onFrame() {
    listenWhileOpen();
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
