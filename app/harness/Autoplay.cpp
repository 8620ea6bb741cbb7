#include "app/harness/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/math/Saturate.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTree.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace app {

namespace {

using game::carController;
using Mode = carController::CarControlMode;

constexpr float kSampleSpacing = 10;  // world units between stroke points: a long way is drawn in a few seconds
constexpr int kFramesPerPoint = 4;    // the drawn path samples about every fourth frame
constexpr int kEndHoldFrames = 8;     // rest on the last point so it is sampled before the release
constexpr double kJobTimeout = 45;    // game seconds before a job is given up
constexpr float kScreenMargin = 24;   // pixels kept clear of the screen's edges
constexpr size_t kMaxPassengers = 60;
constexpr double kPeopleInterval = 8;    // game seconds between people purchases
constexpr float kOverviewShift = 50;     // world units the held view sits short of the town's middle
constexpr float kOverviewSlack = 20;     // world units the view may drift before it is panned back
constexpr float kPanTolerance = 4;       // world units from the overview that end a pan
constexpr float kPanLead = 0.3f;         // game seconds a pan aims to close its gap in
constexpr int kPanFrames = 240;          // a pan that cannot get there (a glide holds the camera) gives up
constexpr float kPanCarClearance = 90;   // pixels between a pan's press and any car
constexpr double kCloseUpInterval = 10;  // game seconds before the same car is looked at closer again

// A finger, not the mouse: a lifted finger leaves nothing hovering over the HUD.
ScriptLine pointerLine(ScriptLine::Op op, ft::Vec2 topLeft) {
    ScriptLine l;
    l.op = op;
    l.finger = 1;
    l.target.kind = ScriptTarget::Kind::Screen;
    l.target.point = {topLeft.x, topLeft.y, 0};
    return l;
}

ScriptLine scrollLine(float amount) {
    ScriptLine l;
    l.op = ScriptLine::Op::Scroll;
    l.amount = amount;
    return l;
}

bool inPlay(const carController& car) {
    const ft::SceneObject* body = car.object().child(0);
    return body && body->activeSelf();
}

// The screen point of a world point, top-left origin, or nothing when it is off screen.
std::optional<ft::Vec2> onScreen(ft::Scene& scene, ft::Services& services, ft::Vec3 world) {
    ft::Camera* cam = ft::Camera::main(scene);
    if (!cam) return std::nullopt;
    ft::Vec3 s = cam->worldToScreenPoint(world);
    const auto& screen = services.get<ft::Screen>();
    if (s.z <= 0 || s.x < kScreenMargin || s.y < kScreenMargin || s.x > screen.width - kScreenMargin ||
        s.y > screen.height - kScreenMargin)
        return std::nullopt;
    return ft::Vec2{std::round(s.x), std::round(screen.height - s.y)};
}

// What the camera input's ray through a screen point (top-left origin) hits first.
ft::SceneObject* hitAt(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft) {
    ft::Camera* cam = ft::Camera::main(scene);
    auto* physics = scene.system<ft::Physics>();
    if (!cam || !physics) return nullptr;
    float height = services.get<ft::Screen>().height;
    ft::Vec3 w = cam->screenToWorldPoint({topLeft.x, height - topLeft.y, 1000});
    ft::Vec3 origin = cam->object().position();
    auto hit = physics->raycast(origin, w - origin, 1500);
    return hit ? hit->bodyObject : nullptr;
}

}  // namespace

bool Autoplay::busy(const ft::SceneObject& car) const {
    for (auto& j : jobs_)
        if (j.car.get() == &car) return true;
    return false;
}

bool Autoplay::targeted(const ft::SceneObject& passenger) const {
    for (auto& j : jobs_)
        if (j.passenger.get() == &passenger) return true;
    return false;
}

std::vector<ScriptLine> Autoplay::beforeFrame(Runtime& runtime) {
    std::vector<ScriptLine> out;
    ft::Services& services = runtime.services();
    ft::Scene* scene = runtime.scene();
    game::GameController* gc = runtime.controller();
    if (!gc || !gc->started()) return out;
    if (!rig_ || &rig_->scene() != scene) rig_ = scene->find("CameraRig");
    ft::SceneObject* rig = rig_.get();
    auto* pan = rig ? rig->get<game::PanZoom>() : nullptr;

    switch (phase_) {
        case Phase::ZoomOut:
            // As far out as the camera goes, to see most of the town at once (the camera may stop
            // below its zoom limit, where more would show the grass around the town).
            if (!pan || rig->position().y >= pan->zoomOutMax - 0.01f || rig->position().y <= zoomedTo_ + 0.01f) {
                phase_ = Phase::Play;
            } else {
                zoomedTo_ = rig->position().y;
                out.push_back(scrollLine(-(pan->zoomOutMax - rig->position().y) / std::max(pan->zoomSpeed, 0.01f)));
            }
            return out;
        case Phase::Play: break;
    }
    if (panning_) {
        continuePan(services, *scene, out);
        return out;
    }
    if (stroke_) {
        continueStroke(services, *scene, out);
        return out;
    }
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return out;
    }
    planWork(services, *scene, gc->places(), out);
    return out;
}

void Autoplay::planWork(ft::Services& services, ft::Scene& scene, const game::TownPlaces& places,
                        std::vector<ScriptLine>& out) {
    dropFinishedJobs(scene);
    // The game glides the camera now and then (a bought car coming in, the first-ride guide): wait
    // for the glide to end before drawing on the view.
    ft::Vec3 centre;
    if (!game::viewCentre(scene, centre)) return;
    bool gliding = ft::distance(centre, lastCentre_) > 0.01f;
    lastCentre_ = centre;
    if (gliding) return;
    // A wanted close look is panned to first. A view that only drifted from the whole town (a
    // stroke near the edge scrolls it) is played as it stands, as a person would, and panned back
    // only when nothing can be drawn there.
    bool away = offView(centre);
    if (away && closeUp_ && startPan(services, scene, out)) return;
    cooldownFrames_ = 15;
    // A close look is for one round of planning; the next goes back to the whole town.
    bool closeLook = closeUp_.has_value();
    closeUp_.reset();
    closeUpWanted_.reset();
    if (clickLitButton(scene, out)) return;
    if (sendToDropLocation(services, scene, places)) return continueStroke(services, scene, out);
    if (sendToPassenger(services, scene)) return continueStroke(services, scene, out);
    if ((away || closeLook) && offView(centre)) {
        startPan(services, scene, out);
        return;
    }
    // Nothing could be drawn in the whole town's view, but something off screen or under the HUD
    // could: go and look at it closer.
    if (closeUpWanted_) {
        lastCloseUp_[closeUpCar_] = scene.time().time;
        closeUp_ = closeUpWanted_;
        cooldownFrames_ = 0;
    }
}

game::PanZoom* Autoplay::panZoom() const { return rig_ ? rig_->get<game::PanZoom>() : nullptr; }

game::TownView* Autoplay::townView() const { return rig_ ? rig_->get<game::TownView>() : nullptr; }

// The ground point the view is held over: the town's middle, a little towards the camera so the
// far edge clears the money panel.
ft::Vec3 Autoplay::overviewCentre() const {
    auto* town = townView();
    if (!town) return {};
    ft::Vec3 mid = (town->areaMin + town->areaMax) * 0.5f;
    return reachableCentre({mid.x - kOverviewShift, 0, mid.z});
}

// The ground point nearest `centre` that the view's middle can be over: the camera is held where
// most of what it shows is town.
ft::Vec3 Autoplay::reachableCentre(ft::Vec3 centre) const {
    auto* town = townView();
    ft::Camera* cam = town ? ft::Camera::main(town->scene()) : nullptr;
    ft::Vec3 now;
    if (!cam || !game::viewCentre(town->scene(), now)) return centre;
    const ft::Vec3 ahead = now - cam->object().position();
    const ft::Vec3 eye = town->kept(centre - ahead);
    return {eye.x + ahead.x, 0, eye.z + ahead.z};
}

ft::Vec3 Autoplay::viewGoal() const { return closeUp_ ? *closeUp_ : overviewCentre(); }

bool Autoplay::offView(ft::Vec3 centre) const {
    ft::Vec3 d = viewGoal() - centre;
    return ft::Vec2{d.x, d.z}.length() > kOverviewSlack;
}

// A pan is a press on open ground, away from every car (a press beside a car takes the car), then a
// drag that holds the floating joystick over until the view is back over the town.
bool Autoplay::startPan(ft::Services& services, ft::Scene& scene, std::vector<ScriptLine>& out) {
    const auto& screen = services.get<ft::Screen>();
    ft::Camera* cam = ft::Camera::main(scene);
    if (!cam) return false;
    for (float dy : {0.0f, -90.0f, 90.0f})
        for (float dx : {0.0f, -160.0f, 160.0f, -320.0f}) {
            ft::Vec2 at{std::round(screen.width / 2 + dx), std::round(screen.height / 2 + dy)};
            ft::SceneObject* under = hitAt(services, scene, at);
            if (!onPlayArea(services, scene, at) || (under && under->tag == "car")) continue;
            bool nearCar = false;
            for (auto* car : scene.components<carController>()) {
                ft::Vec3 s = cam->worldToScreenPoint(car->object().position());
                nearCar = nearCar || (s.z > 0 && (ft::Vec2{s.x, screen.height - s.y} - at).length() < kPanCarClearance);
            }
            if (nearCar) continue;
            out.push_back(pointerLine(ScriptLine::Op::Press, at));
            panning_ = Pan{at, at, 0};
            return true;
        }
    return false;
}

void Autoplay::continuePan(ft::Services&, ft::Scene& scene, std::vector<ScriptLine>& out) {
    Pan& p = *panning_;
    auto* pan = panZoom();
    ft::Vec3 centre;
    ft::Vec3 error;
    bool done = !pan || !pan->joystick || !game::viewCentre(scene, centre) || ++p.frames > kPanFrames;
    if (!done) {
        error = viewGoal() - centre;
        done = ft::Vec2{error.x, error.z}.length() < kPanTolerance;
    }
    if (done) {
        out.push_back(pointerLine(ScriptLine::Op::Release, p.last));
        panning_.reset();
        lastCentre_ = centre;
        cooldownFrames_ = 2;
        return;
    }
    // The joystick moves the rig by (vertical, -horizontal) * speed along x and z; aim to close the
    // gap in a few tenths of a second, never faster than full deflection.
    float reach = std::max(pan->moveSpeed * kPanLead, 1e-3f);
    ft::Vec2 stick{-error.z / reach, error.x / reach};
    if (stick.length() > 1) stick = stick * (1 / stick.length());
    float r = pan->joystick->radius;
    ft::Vec2 to{std::round(p.at.x + stick.x * r), std::round(p.at.y - stick.y * r)};
    p.last = to;
    out.push_back(pointerLine(ScriptLine::Op::Move, to));
}

void Autoplay::dropFinishedJobs(ft::Scene& scene) {
    double now = scene.time().time;
    std::erase_if(jobs_, [&](const Job& j) {
        if (!j.car || now - j.startedAt > kJobTimeout) return true;
        auto* car = j.car->get<carController>();
        if (!car || !inPlay(*car)) return true;
        auto* path = car->drawPath.get();
        bool following = path && (path->move || path->touchStartedOnPlayer);
        if (j.passenger) {
            // Done once the car took someone, or when its pick-up window closed on nobody.
            if (car->carMode == Mode::Booked) return true;
            return !following && !(path && path->isMoving) && now - j.startedAt > 2;
        }
        // Done when delivered, or when the path ran out short of the drop location: draw again.
        if (car->carMode != Mode::Booked || !car->rider) return true;
        return !following && now - j.startedAt > 2;
    });
}

bool Autoplay::clickLitButton(ft::Scene& scene, std::vector<ScriptLine>& out) {
    const auto& screen = scene.service<ft::Screen>();
    // More people while cars wait for riders; more cars while riders wait for cars.
    int waiting = 0, idleCars = 0;
    for (auto* p : scene.components<game::OPController>()) waiting += p->isWaiting();
    for (auto* c : scene.components<carController>()) idleCars += inPlay(*c) && c->carMode != Mode::Booked;
    std::vector<const char*> order{"TaxiButton", "VanButton", "BusButton"};
    // A lit people button costs nothing, so a person would not press it without end: only while
    // cars stand idle for want of riders, and not too often.
    size_t passengers = scene.components<game::OPController>().size();
    bool wantPeople =
        waiting < idleCars && passengers < kMaxPassengers && scene.time().time - lastPeopleAt_ >= kPeopleInterval;
    if (wantPeople) order.insert(order.begin(), "PeopleButton");
    for (const char* name : order) {
        ft::SceneObject* o = scene.find(name);
        auto* button = o ? o->get<ft::Button>() : nullptr;
        auto* widget = o ? o->get<ft::Widget>() : nullptr;
        if (!button || !widget || !button->interactable || !o->activeInHierarchy()) continue;
        ft::Vec2 c = widget->rect().centre();
        ft::Vec2 at{std::round(c.x), std::round(screen.height - c.y)};
        stroke_ = Stroke{{at}, {}, 0, 0, 1, false};
        if (std::string_view(name) == "PeopleButton") lastPeopleAt_ = scene.time().time;
        ++stats_.purchases;
        continueStroke(scene.services(), scene, out);
        return true;
    }
    return false;
}

bool Autoplay::sendToDropLocation(ft::Services& services, ft::Scene& scene, const game::TownPlaces& places) {
    for (auto* car : scene.components<carController>()) {
        if (busy(car->object()) || !inPlay(*car) || car->carMode != Mode::Booked || !car->rider) continue;
        auto* path = car->drawPath.get();
        if (!path || !path->enabled() || path->move || !car->infoPanel || !car->infoPanel->activeSelf()) continue;
        if (car->crtDistanceNumber < 0 || car->crtDistanceNumber >= static_cast<int>(places.drops.size())) continue;
        auto& drop = places.drops[car->crtDistanceNumber];
        if (!drop || !drop->activeSelf()) continue;
        if (drawPath(services, scene, *car, drop->position())) {
            jobs_.push_back({car->object(), {}, scene.time().time});
            return true;
        }
        wantCloseUp(scene, *car, drop->position());
    }
    return false;
}

bool Autoplay::sendToPassenger(ft::Services& services, ft::Scene& scene) {
    std::vector<carController*> cars = scene.components<carController>();
    for (auto* p : scene.components<game::OPController>()) {
        if (!p->isWaiting() || targeted(p->object())) continue;
        carController* best = nullptr;
        float bestDistance = 1e30f;
        for (auto* car : cars) {
            if (busy(car->object()) || !inPlay(*car) || car->carMode == Mode::Booked) continue;
            if (car->carClass != p->wantedClass) continue;
            auto* path = car->drawPath.get();
            if (!path || !path->enabled() || path->touchStartedOnPlayer) continue;
            float d = ft::distance(car->object().position(), p->object().position());
            if (d < bestDistance) bestDistance = d, best = car;
        }
        if (!best) continue;
        if (drawPath(services, scene, *best, p->object().position())) {
            jobs_.push_back({best->object(), p->object(), scene.time().time});
            return true;
        }
        wantCloseUp(scene, *best, p->object().position());
    }
    return false;
}

// The first job that could not be drawn asks for a view centred between its car and its target,
// once in a while per car, so an unreachable one does not keep the camera away from the rest.
void Autoplay::wantCloseUp(ft::Scene& scene, carController& car, ft::Vec3 target) {
    if (closeUpWanted_) return;
    auto last = lastCloseUp_.find(car.lifeToken());
    if (last != lastCloseUp_.end() && scene.time().time - last->second < kCloseUpInterval) return;
    auto* town = townView();
    if (!town) return;
    closeUpCar_ = car.lifeToken();
    ft::Vec3 mid = (car.object().position() + target) * 0.5f;
    closeUpWanted_ = reachableCentre(ft::Vec3{std::clamp(mid.x, town->areaMin.x, town->areaMax.x), 0,
                                              std::clamp(mid.z, town->areaMin.z, town->areaMax.z)});
}

bool Autoplay::drawPath(ft::Services& services, ft::Scene& scene, carController& car, ft::Vec3 target) {
    auto* nav = scene.system<ft::NavSystem>();
    if (!nav) return false;
    ft::Vec3 from = car.object().position();
    ft::Vec3 end = nav->surface().nearestPoint(target);
    ft::NavPath route = nav->findPath(from, end);
    if (route.points.size() < 2) return false;
    // Resample the route evenly; the stroke starts with a press on the car.
    std::vector<ft::Vec3> world{from};
    float carry = 0;
    for (size_t i = 1; i < route.points.size(); ++i) {
        ft::Vec3 a = route.points[i - 1], b = route.points[i];
        float len = ft::distance(a, b);
        for (float t = kSampleSpacing - carry; t < len; t += kSampleSpacing) world.push_back(ft::lerp(a, b, t / len));
        carry = std::fmod(carry + len, kSampleSpacing);
    }
    world.push_back(end);
    if (world.size() < 3) world.insert(world.begin() + 1, ft::lerp(from, end, 0.5f));
    Stroke s;
    for (size_t i = 0; i < world.size(); ++i) {
        auto p = onScreen(scene, services, world[i] + ft::Vec3{0, 1, 0});
        // Every point must be seen, and seen on the road: a building in front would end the stroke.
        if (!p || (i > 0 && !sampleLandsOnGround(services, scene, *p))) return false;
        s.points.push_back(*p);
        s.ground.push_back(world[i] + ft::Vec3{0, 1, 0});
    }
    s.holdFrames = kEndHoldFrames;
    s.car = car.object();
    // The finger lifts on the town too, not on a button that would light up under it.
    if (!pressLandsOn(services, scene, s.points[0], car.object()) || !onPlayArea(services, scene, s.points.back()))
        return false;
    stroke_ = std::move(s);
    return true;
}

// The same ray the camera input will cast for the press, so a stroke never starts off the car,
// and never under a HUD widget, which would take the press.
bool Autoplay::pressLandsOn(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft,
                            const ft::SceneObject& car) const {
    return onPlayArea(services, scene, topLeft) && hitAt(services, scene, topLeft) == &car;
}

bool Autoplay::onPlayArea(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft) const {
    float height = services.get<ft::Screen>().height;
    ft::Widget* w = ft::topmostWidgetAt(scene, {topLeft.x, height - topLeft.y});
    return !w || w->object().name == "PlayArea";
}

bool Autoplay::sampleLandsOnGround(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft) const {
    ft::SceneObject* h = hitAt(services, scene, topLeft);
    return h && h->layer() != 0;
}

void Autoplay::continueStroke(ft::Services& services, ft::Scene& scene, std::vector<ScriptLine>& out) {
    Stroke& s = *stroke_;
    if (s.releaseQueued) {
        out.push_back(pointerLine(ScriptLine::Op::Release, s.points.back()));
        stroke_.reset();
        cooldownFrames_ = 10;
        return;
    }
    if (s.next == 0) {
        out.push_back(pointerLine(ScriptLine::Op::Press, s.points[0]));
        s.next = 1;
        if (s.points.size() == 1) s.releaseQueued = true;  // a tap: release in the next frame
        return;
    }
    // A stroke the game ended early (a building in the way) is let go at once, so the finger
    // does not go on to pan the camera.
    if (s.car) {
        auto* car = s.car->get<carController>();
        auto* path = car ? car->drawPath.get() : nullptr;
        if (!path || !path->touchStartedOnPlayer) {
            s.releaseQueued = true;
            out.push_back(pointerLine(ScriptLine::Op::Release, s.points[std::min(s.next, s.points.size()) - 1]));
            stroke_.reset();
            cooldownFrames_ = 10;
            return;
        }
    }
    // Move on a point every few frames; rest on the last one, then let go. In between the finger
    // stays on its point of the ground, not of the screen: near the edge the view scrolls under it
    // (at the widest zoom faster than the points come), and a resting finger would draw across
    // whatever the scroll brings, off the road and into the building that ends the stroke.
    if (s.next < s.points.size() && s.frame++ % kFramesPerPoint == 0) {
        followGround(services, scene, s, s.next++, true, out);
        return;
    }
    if (s.next < s.points.size() || s.holdFrames-- > 0) {
        followGround(services, scene, s, s.next - 1, false, out);
        return;
    }
    s.releaseQueued = true;
}

// Puts the finger on point i of the stroke where its ground shows now; `always` moves it there
// even when the ground has not moved (or has left the screen, where the old point is kept).
void Autoplay::followGround(ft::Services& services, ft::Scene& scene, Stroke& s, size_t i, bool always,
                            std::vector<ScriptLine>& out) {
    auto p = i < s.ground.size() ? onScreen(scene, services, s.ground[i]) : std::nullopt;
    if (p && (*p - s.points[i]).length() > 0.5f) {
        s.points[i] = *p;
        always = true;
    }
    if (always) out.push_back(pointerLine(ScriptLine::Op::Move, s.points[i]));
}

void Autoplay::afterFrame(Runtime& runtime) {
    ft::Scene* scene = runtime.scene();
    game::GameController* gc = runtime.controller();
    if (!gc || !gc->started()) return;
    if (!seenGame_) {
        seenGame_ = true;
        lastMoney_ = gc->wallet().balance();
        lastRepairs_ = gc->fleet().repairCursor();
    }
    if (gc->wallet().balance() > lastMoney_) {
        ++stats_.rides;
        stats_.earned += ft::saturatingCast<long long>(gc->wallet().balance() - lastMoney_);
    }
    lastMoney_ = gc->wallet().balance();
    if (gc->fleet().repairCursor() > lastRepairs_) stats_.repairs += gc->fleet().repairCursor() - lastRepairs_;
    lastRepairs_ = gc->fleet().repairCursor();
    inPlay_.beginPass();
    for (auto* car : scene->components<carController>()) {
        bool playing = inPlay(*car);
        const bool* before = inPlay_.last(car->lifeToken());
        if (before && *before && !playing) ++stats_.crashes;
        inPlay_.set(car->lifeToken(), playing);
    }
    inPlay_.endPass();
}

}  // namespace app
