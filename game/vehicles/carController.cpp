/*
 * Drives one car through its working life: it roams between parking points, follows paths the
 * player draws, carries a passenger to a drop location and can be wrecked. carMode is the shared
 * state: onFrame steers by it, while ChangeMode, SetDestination and the delayed calls move it on.
 * A ride runs from ChangeMode to SetDestination, which reserves a location through takeDrop, then
 * to ReachDestination and ResetCar, and StartMove sets the car roaming again. Switching off the
 * agent or the path component suspends onFrame, which is how the other steps hold the car still. A
 * drop location's active flag doubles as its reservation, visible to other cars.
 */
#include "game/vehicles/carController.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/OffscreenMarker.h"
#include "engine/view/Polyline.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/Rider.h"

namespace game {

namespace {
constexpr float kRoamSpeed = 15;
constexpr float kPathSpeed = 40;
constexpr float kStalledFor = 2;  // seconds
constexpr int kCarLayer = 6;

// Scene lists may be shorter than an index read from them: such a read gives nothing.
template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}
ft::SceneObject* at(const std::vector<ft::Ref<ft::SceneObject>>& list, int i) {
    auto* e = entry(list, i);
    return e ? e->get() : nullptr;
}
// With a count of 0 the result is no usable index. onFrame reads through at(), which checks the
// bounds, and SetDestination skips its draws for an empty list.
int randomIndex(ft::Scene& s, size_t count) { return s.random().integer(0, static_cast<int>(count)); }
}  // namespace

void carController::setAgentEnabled(bool on) {
    if (_agent) _agent->setEnabled(on);
}

void carController::setPathEnabled(bool on) {
    if (drawPath) drawPath->setEnabled(on);
}

void carController::onStart() {
    controller_ = GameController::Instance;
    if (controller_) {
        places_ = controller_->places();
        fleet_ = controller_->fleet();
    }
    _agent = object().get<ft::NavAgent>();
    if (selectIcon) selectIcon->setActive(false);
    if (!drawPath) drawPath = object().get<CarPathDraw>();
    m_Speed = 0;
    splineFollower = object().get<ft::SplineFollower>();
    if (auto* body = object().child(0)) body->setActive(true);
    for (size_t i = 0; i < bus.size(); ++i)
        if (bus[i]) bus[i]->setActive(static_cast<int>(i) == currentCarNumber);
    // The agent keeps the shown body's length clear, nose to tail.
    if (auto* shown = at(bus, currentCarNumber); shown && _agent)
        if (auto* box = shown->get<ft::BoxCollider>()) _agent->halfLength = box->size().z * 0.5f;
    if (infoPanel) {
        infoPanel->setLocalScale({});
        infoPanel->setActive(false);
    }
    drawParkingPoint();
    SetCars();
}

void carController::drawParkingPoint() {
    targetNumber = randomIndex(scene(), places_ ? places_->roamPoints.size() : 0);
}

// A car number outside 0 to 2 leaves carClass at its default. The unsigned cast turns a negative
// number into a huge one, so a single comparison rejects both ends.
void carController::SetCars() {
    setAgentEnabled(false);
    drawParkingPoint();
    // The controller spawned the car at a free reset point; the agent attaches there in StartMove.
    if (static_cast<unsigned>(currentCarNumber) <= 2) carClass = static_cast<CarClass>(currentCarNumber);
    StartMove();
}

// Starts the first roam and also ends the stop begun by ResetCar. After a ride the mode is still
// Booked until this point, so setting IDL here is what lets the car roam again.
void carController::StartMove() {
    drawParkingPoint();
    setAgentEnabled(true);
    setPathEnabled(true);
    cancelInvoke("StartMove");
    carMode = CarControlMode::IDL;
    if (auto* body = object().child(0)) body->setActive(true);
}

void carController::onFrame() {
    const TownPlaces* places = places_.get();
    // Both components must be enabled, so switching off either one stops steering, parking and the
    // drop-off test together.
    if (!places || !_agent || !_agent->enabled() || !drawPath || !drawPath->enabled()) return;
    if (carMode == CarControlMode::IDL && !drawPath->move && holdsStill) {
        if (_agent->hasDestination()) _agent->resetPath();  // it brakes to a stop
    } else if (carMode == CarControlMode::IDL && !drawPath->move) {
        // comesTo takes precedence over the drawn parking point. A new draw after a stall then
        // changes only targetNumber, not where the car heads.
        ft::SceneObject* park = comesTo ? comesTo.get() : at(places->roamPoints, targetNumber);
        if (!park) return;
        _agent->setDestination(park->position());
        _agent->speed = kRoamSpeed;
        _agent->keepClear = true;  // roaming cars never knock each other; drawn paths may crash
        // Boxed in by another: roam somewhere else, by another way.
        if (_agent->stalledFor() > kStalledFor) drawParkingPoint();
        // A car following comesTo does not park on arrival, since parking would switch its agent
        // off for three seconds.
        if (!comesTo && ft::distance(object().position(), park->position()) < kParkingReach) ResetCar();
    } else if (drawPath->move) {
        // A moving path is followed in whatever mode the car is. With no next waypoint the agent
        // keeps the destination it already has.
        if (ft::SceneObject* next = drawPath->nextWayPoint()) {
            _agent->setDestination(next->position());
            _agent->speed = kPathSpeed;
            _agent->keepClear = drivesClear;
        }
    } else if (carMode == CarControlMode::Booked && infoPanel && infoPanel->activeSelf()) {
        // Reached only when no drawn path is moving, so a booked car passing its drop location in
        // mid-path does not stop there.
        ft::SceneObject* drop = places->drop(crtDistanceNumber);
        if (!drop) return;
        double d = ft::distance(object().position(), drop->position());
        if (d < kDropOffReach && _agent->enabled()) ReachDestination(*drop);
    }
}

// Pauses the car for three seconds by switching off its agent, which also keeps onFrame from
// parking it again meanwhile. The mode is left alone until StartMove.
void carController::ResetCar() {
    rider.reset();
    setAgentEnabled(false);
    invoke(&carController::StartMove, "StartMove", 3);
}

bool carController::inPlay() const {
    auto* body = object().child(0);
    return body && body->activeSelf();
}

void carController::ChangeMode(ft::SceneObject& OPC) {
    Rider* passenger = OPC.get<Rider>();
    // Only someone who stands waiting is offered: a walker would never come (the car would stay
    // booked for good), and one passing by has nothing to refuse.
    if (!passenger || !drawPath || !inPlay() || !passenger->canBeHired()) return;
    bool match = passenger->wantedClass == carClass;
    if (match) {
        // Hired during a parking stop: the stop's end must not send the carrying car roaming.
        cancelInvoke("StartMove");
        drawPath->WaitForReset();
        setAgentEnabled(false);
        drawPath->endStroke();
        setPathEnabled(false);
        // The mode is set before HireMode runs, so the passenger meets a car that is already
        // booked. rider is filled only on acceptance, and retrySetDestination and the wreck
        // handling depend on it.
        carMode = CarControlMode::Booked;
        if (passenger->HireMode(object())) rider = OPC;
    } else {
        refusedFor = passenger->wantedClass;
        refusedPassenger = OPC;
        passenger->ResetMode();
        // Empty matches neither the roaming nor the drop-off branch of onFrame, and nearestIdleCar
        // passes over a car in this mode.
        carMode = CarControlMode::Empty;
        setAgentEnabled(false);
        drawPath->endStroke();
        setPathEnabled(false);
        invoke(&carController::ResetCarMode, "ResetCarMode", 3);
    }
}

// A booked car must stay Booked when its path runs out, because onFrame tests for the drop-off
// only in that mode.
void carController::pathUsedUp() {
    if (carMode != CarControlMode::Booked) carMode = CarControlMode::Empty;
}

// Only a resting car returns to roaming, so one that was booked while the window was open keeps
// its ride.
void carController::pickUpWindowClosed() {
    if (carMode == CarControlMode::Empty) carMode = CarControlMode::IDL;
}

void carController::ResetCarMode() {
    refusedFor.reset();
    refusedPassenger.reset();
    setAgentEnabled(true);
    setPathEnabled(true);
    cancelInvoke("ResetCarMode");
    drawParkingPoint();
    carMode = CarControlMode::IDL;
}

void carController::SetDestination() {
    // A wrecked car takes no drop location: it would stay lit for a ride that never comes.
    const TownPlaces* places = places_.get();
    if (!places || !inPlay()) return;
    const int count = static_cast<int>(places->drops.size());
    carMode = CarControlMode::Booked;
    // The request is set back to -1 before it is tried, so it counts for one ride even if the
    // location is refused.
    if (askedDrop >= 0 && takeDrop(std::exchange(askedDrop, -1))) return;
    // Draws may repeat an index, so 64 misses do not prove that no location is free. The retry
    // 0.25 seconds later covers that case and an empty list.
    for (int draw = 0; draw < kDestinationDrawsPerFrame && count > 0; ++draw)
        if (takeDrop(randomIndex(scene(), count))) return;
    // Every drop location is taken or too close: stay booked and draw again a little later.
    invoke(&carController::retrySetDestination, "RetryDestination", 0.25f);
}

// Activates drop location `index` for this ride when it is free and farther than maxDistance.
bool carController::takeDrop(int index) {
    const TownPlaces* places = places_.get();
    // Both crtDistanceNumber and crtDistance are overwritten even when the location is then
    // refused. Only reservedDrop_ tells whether this car holds it.
    crtDistanceNumber = index;
    ft::SceneObject* drop = places ? places->drop(index) : nullptr;
    if (!drop) return false;
    crtDistance = ft::distance(object().position(), drop->position());
    // maxDistance acts as a lower limit: with 50, a location at exactly 50 is refused and one at
    // 50.5 passes. An active location already belongs to a ride.
    if (crtDistance <= maxDistance || drop->activeSelf()) return false;
    const std::string* icon = entry(places->dropIcons, index);
    const std::string* name = entry(places->dropNames, index);
    if (auto* marker = drop->get<ft::OffscreenMarker>(); marker && icon) marker->icon = *icon;
    drop->setActive(true);
    reservedDrop_ = index;
    if (locationIcon && icon) locationIcon->sprite = *icon;
    if (locationName && name) locationName->text = *name;
    DisplayinfoPanel();
    return true;
}

void carController::retrySetDestination() {
    cancelInvoke("RetryDestination");
    auto* body = object().child(0);
    bool inPlay = body && body->activeSelf();
    if (inPlay && carMode == CarControlMode::Booked && rider) SetDestination();
}

// The panel is active at once, but onFrame's drop-off test waits for the agent and path, which
// come back when the 0.3 second growth ends.
void carController::DisplayinfoPanel() {
    if (!infoPanel) return;
    infoPanel->setActive(true);
    infoPanel->setLocalScale({});
    scene().tweens().scale(*infoPanel, ft::Vec3::uniform(5), 0.3f).onComplete([this] {
        // From here on the player can draw paths for the carrying car.
        setPathEnabled(true);
        setAgentEnabled(true);
    });
}

void carController::ReachDestination(ft::SceneObject& dropPoint) {
    // A location's tag must be its index as text: index 3 needs the tag "3", or the drop-off is
    // ignored.
    if (std::to_string(crtDistanceNumber) != dropPoint.tag) return;
    setPathEnabled(false);
    setAgentEnabled(false);
    ft::Ref<ft::SceneObject> drop(dropPoint);
    // The index is copied because the callback may run after the shrink, when crtDistanceNumber
    // could already belong to another draw.
    int index = crtDistanceNumber;
    auto getOut = [this, drop, index] {
        // Asked only now: a second drop-off right after the first, or a wreck during the shrink,
        // has already let the location go, and another car may hold it by now.
        if (reservedDrop_ == index) {
            if (drop) drop->setActive(false);
            reservedDrop_ = -1;
        }
        ft::SceneObject* passenger = rider.get();
        if (!passenger) return;
        passenger->setParent(nullptr);
        passenger->setActive(true);
        // The third child marks where the passenger walks to. Without it the passenger's own
        // position serves as the target.
        ft::SceneObject* target = drop ? drop->child(2) : nullptr;
        if (auto* seated = passenger->get<Rider>())
            seated->ReachDestination(target ? target->position() : passenger->position(), object());
        // This clears rider, so a second callback for the same ride finds no passenger and returns
        // early.
        ResetCar();
    };
    if (infoPanel) scene().tweens().scale(*infoPanel, {}, 0.3f).onComplete(getOut);
    else getOut();
}

void carController::AddMoney() {
    cancelInvoke("AddMoney");
    GameController* g = controller_.get();
    if (!g || !g->moneyPrefabs) return;
    // Fractions are dropped: 3.7 spawns three pieces and anything below 1 spawns none.
    int n = static_cast<int>(std::floor(startMoney));
    for (int i = 0; i < n; ++i) scene().spawn(g->moneyPrefabs, object().position());
}

void carController::onTriggerExit(ft::Collider& other) {
    if (other.object().layer() == kCarLayer && selectIcon) selectIcon->setActive(false);
}

void carController::onCollisionBegin(const ft::Collision& collision) {
    ft::SceneObject* other = collision.otherBodyObject;
    ft::SceneObject* body = object().child(0);
    // The body check makes a wreck happen once: further contacts while the car waits to be removed
    // find the body hidden.
    if (!other || other->layer() != kCarLayer || !_agent || !body || !body->activeSelf()) return;
    ft::Vec3 p = collision.contacts.empty() ? object().position() : collision.contacts.front().point;
    GameController* g = controller_.get();

    // Hiding the body makes inPlay() false, so ChangeMode, SetDestination and a pending retry do
    // nothing for a wrecked car.
    body->setActive(false);
    setAgentEnabled(false);
    setPathEnabled(false);
    if (auto* line = object().get<ft::Polyline>()) line->setEnabled(false);
    if (selectIcon) selectIcon->setActive(false);
    if (rider) {
        scene().destroy(*rider, 0.1f);
        if (g) g->AddOPChatracter();
        freeDropLocation();
    }
    // One random delay serves both the car and its effects, so they are removed after the same two
    // to three seconds.
    float t = scene().random().real(2, 3);
    invoke(&carController::ResetPosition, "ResetPosition", t);
    if (infoPanel) infoPanel->setActive(false);
    if (drawPath) drawPath->WaitForReset();
    for (const ft::Prefab* fx : {g ? &g->hitFx : nullptr, g ? &g->smokeFx : nullptr}) {
        if (!fx || !*fx) continue;
        ft::SceneObject& e = scene().spawn(*fx, p);
        e.setLocalScale(ft::Vec3::uniform(10));
        scene().destroy(e, t);
    }
}

void carController::freeDropLocation() {
    // If the last draw was location 4 but another car holds it, reservedDrop_ is still -1 here and
    // location 4 stays active. Clearing the reservation below makes the second call, from
    // ResetPosition, harmless.
    if (carMode != CarControlMode::Booked || reservedDrop_ != crtDistanceNumber) return;
    reservedDrop_ = -1;
    ft::SceneObject* drop = places_ ? places_->drop(crtDistanceNumber) : nullptr;
    if (drop && drop->activeSelf()) drop->setActive(false);
}

void carController::ResetPosition() {
    cancelInvoke("ResetPosition");
    if (infoPanel) infoPanel->setActive(false);
    freeDropLocation();
    // The car is queued by number before its object is destroyed, as the number is what the fleet
    // needs.
    if (fleet_) fleet_->queueWreck(currentCarNumber);
    scene().destroy(object());
}

ft::SceneObject* nearestIdleCar(ft::Scene& scene) {
    ft::Vec3 centre;
    if (!viewCentre(scene, centre)) return nullptr;
    ft::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (carController* car : scene.components<carController>()) {
        // A car that has not started still has the default mode IDL, so without the started() test
        // it would pass as idle.
        if (!car->started() || !car->inPlay() || car->carMode != carController::CarControlMode::IDL) continue;
        ft::Vec3 d = car->object().position() - centre;
        // Height is ignored and the square is enough for comparing: offsets of 3 and 4 give 25. On
        // a tie the earlier car is kept.
        float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &car->object();
        }
    }
    return best;
}

}  // namespace game
