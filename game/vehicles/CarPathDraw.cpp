#include "game/vehicles/CarPathDraw.h"

#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "engine/view/Polyline.h"
#include "game/core/GameController.h"
#include "game/vehicles/DetectionController.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr float kRayDepth = 1500;
constexpr float kWayPointHeight = 1.16f;
constexpr float kWayPointReach = 7.2f;
constexpr float kBoxedInFor = 2;  // seconds
}  // namespace

void CarPathDraw::onStart() {
    controller_ = GameController::Instance;
    lr = object().get<ft::Polyline>();
    if (lr) lr->setEnabled(false);
    move = false;
    wayIndex = 0;
    touchStartedOnPlayer = false;
    _carController = object().get<carController>();
}

void CarPathDraw::clearWayPoints() {
    for (auto& w : wayPoints)
        if (w) scene().destroyNow(*w);
    wayPoints.clear();
}

void CarPathDraw::resetLine() {
    if (!lr) return;
    lr->setPointCount(1);
    lr->setPoint(0, object().position());
}

// The pick-up window opens when a path ends and at no other time.
void CarPathDraw::closeWindow() {
    cancelInvoke("WaitForReset");
    isMoving = false;
    if (_carController) _carController->pickUpWindowClosed();
}

void CarPathDraw::DrawLine(float pressRadius) {
    pressRadius_ = pressRadius;
    // A new stroke closes the last path's window, so passengers passed on the way are not offered.
    closeWindow();
    move = false;
    touchStartedOnPlayer = true;
    clearWayPoints();
    timer = 0;
    currentWayPoint = 0;
    wayIndex = 1;
    if (lr) {
        lr->setEnabled(true);
        resetLine();
    }
}

void CarPathDraw::onFrame() {
    if (touchStartedOnPlayer && timer > timeForNextRay) sample();
    timer += scene().deltaTime();
    auto& input = scene().service<ft::Input>();
    if (input.primaryReleased() && touchStartedOnPlayer) {
        if (controller_) controller_->isSelect = false;
        move = true;
        touchStartedOnPlayer = false;
    }
    if (move) follow();
}

void CarPathDraw::sample() {
    ft::Camera* cam = ft::Camera::main(scene());
    auto* physics = scene().system<ft::Physics>();
    if (!cam || !physics) return;
    ft::Vec2 pointer = scene().service<ft::Input>().pointerPosition();
    ft::Vec3 w = cam->screenToWorldPoint({pointer.x, pointer.y, kRayDepth});
    ft::Vec3 origin = cam->object().position();
    auto hit = physics->raycast(origin, w - origin, kRayDepth);
    if (!hit) return;  // retried next frame: the timer is not reset
    ft::SceneObject* h = hit->bodyObject;
    if (h->layer() == 0 && pressRadius_ > 0) {
        // A fingertip pressed beside the car, over a building or the grass, has not left the car yet.
        ft::Vec3 car = cam->worldToScreenPoint(object().position() + ft::Vec3{0, 1, 0});
        if (car.z > 0 && (ft::Vec2{car.x, car.y} - pointer).length() <= pressRadius_) return;
    }
    if (h->layer() != 0 && h != &object()) {
        timer = 0;
        ft::SceneObject& wp = scene().spawn(wayPoint, {hit->point.x, kWayPointHeight, hit->point.z});
        wayPoints.emplace_back(wp);
        if (lr) {
            lr->setPointCount(wayIndex + 1);
            lr->setPoint(wayIndex, wp.position());
        }
        wayIndex += 1;
    } else if (h->layer() == 0) {
        touchStartedOnPlayer = false;
        if (controller_) controller_->isSelect = false;
        move = true;
    }
}

void CarPathDraw::follow() {
    if (lr) lr->setPoint(0, object().position());
    DisplayLineRenderer();
    auto* agent = object().get<ft::NavAgent>();
    if (agent) agent->setEnabled(true);
    if (wayPoints.size() < 2) return;
    currentDistance = wayPoints[1] ? ft::distance(object().position(), wayPoints[1]->position()) : 0;
    // A waypoint laid off the road (on the pavement by the passenger) is as near as the car can
    // come once it stands at the end of its route there; waiting for more would hold it for good.
    const bool cameAsNearAsItCan =
        agent && agent->asleep() && wayPoints[1] && ft::distance(agent->destination(), wayPoints[1]->position()) <= 1;
    // A car that never knocks another (keepClear) and stands boxed in gives that waypoint up
    // and heads for the next, rather than wait on the road for good.
    const bool boxedIn = agent && agent->keepClear && agent->stalledFor() > kBoxedInFor;
    if (currentDistance <= kWayPointReach || cameAsNearAsItCan || boxedIn) {
        if (wayPoints[1]) {
            pathEnd = wayPoints[1]->position();  // the last one reached is where the stroke ended
            scene().destroy(*wayPoints[1], 0.4f);
        }
        wayPoints.erase(wayPoints.begin() + 1);
        currentWayPoint += 1;
    }
    if (currentWayPoint < wayIndex - 2) return;
    // The path is used up: every waypoint but the first has been reached.
    move = false;
    if (_carController) _carController->pathUsedUp();
    isMoving = true;
    // The pick-up trigger listens for passengers from this step on.
    if (auto* pickUp = object().getInChildren<DetectionController>()) pickUp->windowOpened();
    clearWayPoints();
    currentWayPoint = 0;
    wayIndex = 1;
    resetLine();
    invoke(&CarPathDraw::WaitForReset, "WaitForReset", 3);
}

void CarPathDraw::DisplayLineRenderer() {
    if (!lr) return;
    int n = static_cast<int>(wayPoints.size());
    lr->setPointCount(n);
    // The car's position stands in for the first waypoint, so the line starts at the car.
    if (n > 0) lr->setPoint(0, object().position());
    for (int i = 1; i < n; ++i)
        if (wayPoints[i]) lr->setPoint(i, wayPoints[i]->position());
}

void CarPathDraw::WaitForReset() {
    closeWindow();
    // The path is over with its waypoints: a booked car must look for its drop-off again.
    move = false;
    clearWayPoints();
    currentWayPoint = 0;
    wayIndex = 0;
    resetLine();
}

}  // namespace game
