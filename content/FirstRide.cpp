#include "content/FirstRide.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace content {

using ft::Vec2;
using ft::Vec3;
using CarMode = game::carController::CarControlMode;

namespace {

constexpr float kReplanEvery = 0.5f;  // seconds: the car moves on while the finger waits
constexpr float kPressHold = 0.35f;   // seconds the finger rests on the car before it moves
constexpr float kEndHold = 0.6f;      // and at the end of the trace

bool wants(const game::OPController& p, const game::carController& car) {
    return static_cast<int>(p.Current_Choice) == static_cast<int>(car.CarState);
}

bool usable(const game::carController& car) {
    return car.object().activeInHierarchy() && car.carMode != CarMode::Booked;
}

// The part of the screen the HUD leaves to the town, as fractions of its width and height.
struct Inner {
    float minX, minY, maxX, maxY;
};
Inner innerOf(const ft::Screen& s) {
    return s.width > s.height ? Inner{0.06f, 0.12f, 0.82f, 0.80f} : Inner{0.08f, 0.20f, 0.92f, 0.78f};
}
bool inside(const Inner& r, const ft::Screen& s, Vec3 p) {
    return p.z > 0 && p.x >= r.minX * s.width && p.x <= r.maxX * s.width && p.y >= r.minY * s.height &&
           p.y <= r.maxY * s.height;
}

// Whether the camera sees a ground point without a building (layer 0) in the way: a stroke drawn
// over a building ends there.
bool clearView(ft::Scene& scene, const ft::Camera& cam, Vec3 ground) {
    auto* physics = scene.system<ft::Physics>();
    if (!physics) return true;
    Vec3 eye = cam.object().position();
    Vec3 d = ground - eye;
    float length = d.length();
    auto hit = physics->raycast(eye, d, length + 5);
    return !hit || hit->bodyObject->layer != 0 || hit->distance >= length - 4;
}

}  // namespace

RidePair closestRidePair(ft::Scene& scene) {
    RidePair best;
    float bestDistance = std::numeric_limits<float>::max();
    auto passengers = scene.components<game::OPController>();
    for (auto* car : scene.components<game::carController>()) {
        if (!usable(*car) || car->carMode != CarMode::IDL) continue;
        for (auto* p : passengers) {
            if (!p->isWaiting() || !wants(*p, *car)) continue;
            Vec3 d = p->object().position() - car->object().position();
            float distance = Vec2{d.x, d.z}.length();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {car, p};
            }
        }
    }
    return best;
}

void frameOver(ft::Scene& scene, Vec3 ground) {
    ft::Camera* cam = ft::Camera::main(scene);
    game::GameController* gc = game::GameController::Instance.get();
    if (!cam || !gc) return;
    Vec3 eye = cam->object().position(), forward = cam->object().rotation().forward();
    if (forward.y > -1e-3f) return;
    Vec3 ahead = forward * (eye.y / -forward.y);
    gc->CameraMove({ground.x - ahead.x, 0, ground.z - ahead.z});
}

void StartView::onFrame() {
    waited_ += scene().deltaTime();
    RidePair pair = closestRidePair(scene());
    if (pair.car) frameOver(scene(), (pair.car->object().position() + pair.passenger->object().position()) * 0.5f);
    if (pair.car || waited_ > giveUpAfter) setEnabled(false);
}

const char* toString(FirstRideGuide::Stage stage) {
    switch (stage) {
        case FirstRideGuide::Stage::Done: return "done";
        case FirstRideGuide::Stage::ToPassenger: return "toPassenger";
        case FirstRideGuide::Stage::Boarding: return "boarding";
        case FirstRideGuide::Stage::ToDrop: return "toDrop";
    }
    return "";
}

void FirstRideGuide::onStart() {
    // The money is first read in the first frame, once the controller has restored it.
    if (scene().service<ft::Preferences>().getInt(kGuideDoneKey, 0) != 0) return finish();
    show(false);
}

void FirstRideGuide::finish() {
    stage_ = Stage::Done;
    show(false);
    if (scene().service<ft::Preferences>().getInt(kGuideDoneKey, 0) == 0)
        scene().service<ft::Preferences>().setInt(kGuideDoneKey, 1);
    setEnabled(false);
}

void FirstRideGuide::show(bool on) {
    if (finger) finger->object().setActive(on);
    if (caption) caption->object().setActive(on || stage_ == Stage::Boarding);
}

// Keeps the guided car, or takes the closest car with a waiting passenger of its class.
bool FirstRideGuide::pick() {
    game::carController* car = car_.get();
    if (car && car->carMode == CarMode::Booked) return true;
    game::OPController* p = passenger_.get();
    if (car && usable(*car) && p && p->isWaiting() && wants(*p, *car)) return true;
    RidePair pair = closestRidePair(scene());
    car_ = pair.car;
    passenger_ = pair.passenger;
    replan_ = 0;
    return pair.car != nullptr;
}

void FirstRideGuide::planTrace(Vec3 to) {
    trace_.clear();
    auto* nav = scene().system<ft::NavSystem>();
    Vec3 from = car_->object().position();
    if (nav) trace_ = nav->findPath(from, to).points;
    if (trace_.empty()) trace_ = {from, to};
    trace_.front() = from;
}

void FirstRideGuide::onFrame() {
    game::GameController* gc = game::GameController::Instance.get();
    ft::Camera* cam = ft::Camera::main(scene());
    if (!gc || !cam) return;
    // A fare paid: the first ride is done. A purchase lowers the money, so only a rise counts.
    if (money_ >= 0 && gc->totalMoney > money_) return finish();
    money_ = gc->totalMoney;

    if (!pick()) {
        stage_ = Stage::ToPassenger;
        screenTrace_.clear();
        return show(false);
    }
    game::carController& car = *car_;
    Vec3 target;
    if (car.carMode == CarMode::Booked) {
        bool going = car.coustomer && car.targetNumber >= 0 &&
                     car.targetNumber < static_cast<int>(gc->dropLocation.size()) &&
                     gc->dropLocation[car.targetNumber] && gc->dropLocation[car.targetNumber]->activeSelf();
        stage_ = going ? Stage::ToDrop : Stage::Boarding;
        if (going) target = gc->dropLocation[car.targetNumber]->position();
    } else {
        stage_ = Stage::ToPassenger;
        target = passenger_->object().position();
    }
    if (caption)
        caption->text = stage_ == Stage::ToPassenger ? "Drag from your car to the passenger"
                        : stage_ == Stage::ToDrop    ? "Now drag your car to the drop-off"
                                                     : "Your passenger is getting in";

    // The finger waits while the player's own finger is down and while the car drives a drawn path.
    const bool held = scene().service<ft::Input>().primaryHeld();
    const bool driving = car.drawPath && car.drawPath->move;
    if (stage_ == Stage::Boarding || held || driving) {
        screenTrace_.clear();
        clock_ = 0;
        show(false);
        if (caption) caption->object().setActive(true);
        return;
    }
    replan_ -= scene().deltaTime();
    if (replan_ <= 0 || trace_.empty()) {
        planTrace(target);
        replan_ = kReplanEvery;
    }
    reframe(*cam);
    moveFinger(*cam);
}

void FirstRideGuide::reframe(const ft::Camera& cam) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    Inner inner = innerOf(screen);
    Vec3 carAt = trace_.front(), end = trace_.back();
    bool carSeen = inside(inner, screen, cam.worldToScreenPoint(carAt));
    bool endSeen = inside(inner, screen, cam.worldToScreenPoint(end));
    if (carSeen && (endSeen || screenTrace_.size() >= 2)) return;
    // At most one glide at a time: CameraMove takes 0.6 s.
    reframeWait_ -= scene().time().unscaledDeltaTime;
    if (reframeWait_ > 0) return;
    reframeWait_ = 1.0f;
    // The car, and as much of the way as fits: the middle of the two when they are close.
    Vec3 d = end - carAt;
    float reach = std::min(d.length(), 0.35f * std::max(cam.object().position().y, 1.0f));
    Vec3 toward = d.length() > 1e-3f ? carAt + d * (reach / d.length()) : carAt;
    frameOver(scene(), (carAt + toward) * 0.5f);
}

void FirstRideGuide::moveFinger(const ft::Camera& cam) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    Inner inner = innerOf(screen);
    // The trace as seen: from the car until it leaves the inner screen or goes behind a building.
    screenTrace_.clear();
    for (Vec3 p : trace_) {
        Vec3 s = cam.worldToScreenPoint(p);
        if (!inside(inner, screen, s) || !clearView(scene(), cam, p)) break;
        screenTrace_.push_back({s.x, s.y});
    }
    if (screenTrace_.size() < 2) {
        clock_ = 0;
        return show(false);
    }
    float length = 0;
    for (size_t i = 1; i < screenTrace_.size(); ++i) length += (screenTrace_[i] - screenTrace_[i - 1]).length();
    float travel = length / std::max(speed * screen.height, 1.0f);
    clock_ += scene().time().unscaledDeltaTime;
    if (clock_ > kPressHold + travel + kEndHold) clock_ = 0;
    float along = std::clamp((clock_ - kPressHold) / std::max(travel, 1e-3f), 0.0f, 1.0f) * length;
    Vec2 at = screenTrace_.front();
    for (size_t i = 1; i < screenTrace_.size(); ++i) {
        float piece = (screenTrace_[i] - screenTrace_[i - 1]).length();
        if (along <= piece) {
            at = screenTrace_[i - 1] + (screenTrace_[i] - screenTrace_[i - 1]) * (piece > 0 ? along / piece : 0);
            break;
        }
        along -= piece;
        at = screenTrace_[i];
    }
    show(true);
    if (finger) {
        finger->anchorMin = finger->anchorMax = {0, 0};
        finger->anchoredPosition = at * (1.0f / std::max(finger->pixelScale(), 1e-3f));
    }
}

}  // namespace content
