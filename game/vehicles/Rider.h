#pragma once
// A passenger as a car sees it: the class it waits for, whether it may be booked now, and the
// three turns of a ride that the car gives it. The passenger (passengers/OPController) is built
// on this, so the cars need none of its header.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/vehicles/CarClass.h"

namespace game {

class Rider : public ft::Component {
public:
    CarClass wantedClass = CarClass::Taxi;  // the class of car it waits for

    // Stopped at a spot with its wish showing (also while the panel shrinks after giving up) and
    // not taken by a car: the only state in which a car may book it.
    virtual bool canBeHired() const = 0;
    // Booked by `car`: it walks over and boards, then asks the car for a drop location. False,
    // and nothing happens, when it cannot be hired now; the car then has no rider.
    virtual bool HireMode(ft::SceneObject& car) = 0;
    // Refused, or its patience ran out: it gives up and walks on. Nothing happens to a passenger
    // who is not waiting.
    virtual void ResetMode() = 0;
    // Set down by `car` at its drop location: it walks to `targetPos` and pays.
    virtual void ReachDestination(ft::Vec3 targetPos, ft::SceneObject& car) = 0;
};

}  // namespace game
