#include "game/guide/FirstRide.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/Polyline.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/CameraFocus.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace game {

using ft::Vec2;
using ft::Vec3;
using CarMode = game::carController::CarControlMode;

namespace {

constexpr float kReplanEvery = 0.25f;  // seconds: the car moves on while the finger waits
constexpr float kTraceStep = 8;        // world units between the trace's visibility checks
constexpr float kGlide = 0.7f;         // seconds a CameraMove takes, and a moment to settle
constexpr float kLeaveViewAlone = 4;   // seconds after the player's own pan or zoom
constexpr float kPressHold = 0.35f;    // seconds the finger rests on the car before it moves
constexpr float kEndHold = 0.6f;       // and at the end of the trace
constexpr float kArrivingWithin = 24;  // world units: a car this near its passenger rolls into reach
constexpr int kFramesAgain = 2;        // views tried again for a car that stands with its way unseen

// What to draw now, and under it how to look around with the pan the player chose.
const std::string& captionFor(FirstRideGuide::Stage stage, bool drag) {
    using Stage = FirstRideGuide::Stage;
    static const std::string lines[3][2] = {
        {"Drag from your car to the passenger\nHold the town and lean to look around",
         "Drag from your car to the passenger\nDrag the town to look around"},
        {"Now drag your car to the drop-off\nHold the town and lean to look around",
         "Now drag your car to the drop-off\nDrag the town to look around"},
        {"Your passenger is getting in\nHold the town and lean to look around",
         "Your passenger is getting in\nDrag the town to look around"},
    };
    const int row = stage == Stage::ToPassenger ? 0 : stage == Stage::ToDrop ? 1 : 2;
    return lines[row][drag ? 1 : 0];
}

bool wants(const game::OPController& p, const game::carController& car) { return p.wantedClass == car.carClass; }

// In play and free for hire: a wreck keeps its object for a few seconds but takes no passenger.
bool usable(const game::carController& car) {
    return car.object().activeInHierarchy() && car.inPlay() && car.carMode != CarMode::Booked;
}

// Whether the car takes a stroke now: not while it rests after a refusal, while its passenger
// gets in, or as a wreck.
bool drawable(const game::carController& car) {
    return car.object().activeInHierarchy() && car.inPlay() && car.drawPath && car.drawPath->enabled();
}

using Inner = game::DrawArea;
Inner innerOf(const ft::Screen& s) { return game::drawArea(s); }
bool inside(const Inner& r, const ft::Screen& s, Vec3 p) {
    return p.z > 0 && p.x >= r.minX * s.width && p.x <= r.maxX * s.width && p.y >= r.minY * s.height &&
           p.y <= r.maxY * s.height;
}
// Inside the draw area and clear of its edge band, where a finger would scroll the view.
bool calmlyInside(const ft::Screen& s, Vec3 p) {
    return inside(innerOf(s), s, p) && game::edgePush(s, {p.x, p.y}).length() == 0;
}

// Whether the camera sees a ground point without a building (layer 0) in the way: a stroke drawn
// over a building ends there.
bool clearFrom(ft::Physics* physics, Vec3 eye, Vec3 ground) {
    if (!physics) return true;
    Vec3 d = ground - eye;
    float length = d.length();
    auto hit = physics->raycast(eye, d, length + 5);
    return !hit || hit->bodyObject->layer() != 0 || hit->distance >= length - 4;
}
bool clearView(ft::Scene& scene, const ft::Camera& cam, Vec3 ground) {
    return clearFrom(scene.system<ft::Physics>(), cam.object().position(), ground);
}

// Whether no building stands between `eye` and the way on the ground: a stroke drawn over a
// building ends there. Long pieces are looked at every few units.
bool unhiddenFrom(ft::Physics* physics, Vec3 eye, const std::vector<Vec3>& way) {
    if (!physics) return true;
    for (size_t i = 0; i < way.size(); ++i) {
        if (!clearFrom(physics, eye, way[i])) return false;
        if (i == 0) continue;
        int steps = static_cast<int>(ft::distance(way[i - 1], way[i]) / kTraceStep);
        for (int k = 1; k < steps; ++k) {
            Vec3 p = way[i - 1] + (way[i] - way[i - 1]) * (static_cast<float>(k) / static_cast<float>(steps));
            if (!clearFrom(physics, eye, p)) return false;
        }
    }
    return true;
}

// Whether the camera, slid by `shift`, sees every point where a stroke can be drawn without
// scrolling: the guide frames again only when a point leaves it, so a start view that keeps them
// there is not undone at once.
bool wellInView(const ft::Camera& cam, const std::vector<Vec3>& points, Vec3 shift) {
    const ft::Screen& s = cam.scene().service<ft::Screen>();
    for (Vec3 p : points)
        if (!calmlyInside(s, cam.worldToScreenPoint(p - shift))) return false;
    return true;
}

// A view's place (the ground at its middle, at the present height) moved towards the town as far
// as `points` stay well in view, so a slanted portrait view near the town's edge does not open on
// a band of grass. With `way`, only as far as no building comes to hide it: a view framed for a
// stroke and then slid behind a block showed its trace cut short, and the car at its start hidden.
Vec3 towardsTown(ft::Scene& scene, Vec3 place, const std::vector<Vec3>& points, const std::vector<Vec3>* way = nullptr) {
    ft::Camera* cam = ft::Camera::main(scene);
    const game::TownView* town = game::townViewOf(scene);
    Vec3 centre;
    if (!cam || !town || !game::viewCentre(scene, centre)) return place;
    const ft::Screen& s = scene.service<ft::Screen>();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The ground at the middle of each screen edge, from the view's centre (the glide only slides).
    Vec3 lo{}, hi{};
    for (Vec2 edge : {Vec2{w * 0.5f, 0}, Vec2{w * 0.5f, h}, Vec2{0, h * 0.5f}, Vec2{w, h * 0.5f}}) {
        ft::Ray ray = cam->screenPointToRay(edge);
        if (ray.direction.y > -1e-3f) continue;  // above the horizon: no edge to hold on that side
        Vec3 d = ray.point(-ray.origin.y / ray.direction.y) - centre;
        lo = {std::min(lo.x, d.x), 0, std::min(lo.z, d.z)};
        hi = {std::max(hi.x, d.x), 0, std::max(hi.z, d.z)};
    }
    // Each side held over the town, and where the view is deeper than the town, only to its middle.
    auto axis = [](float v, float areaMin, float areaMax, float below, float above) {
        float mid = (areaMin + areaMax) * 0.5f;
        return std::clamp(v, std::min(areaMin - below, mid), std::max(areaMax - above, mid));
    };
    Vec3 kept{axis(place.x, town->areaMin.x, town->areaMax.x, lo.x, hi.x), place.y,
              axis(place.z, town->areaMin.z, town->areaMax.z, lo.z, hi.z)};
    const Vec3 eye = cam->object().position();
    auto keeps = [&](Vec3 at) {
        return wellInView(*cam, points, at - centre) &&
               (!way || unhiddenFrom(scene.system<ft::Physics>(), eye + (at - centre), *way));
    };
    if (!keeps(place)) return place;  // too far apart to keep them all
    if (keeps(kept)) return kept;
    float t = 0;
    for (float step = 0.5f; step > 1.0f / 64; step *= 0.5f)
        if (keeps(place + (kept - place) * (t + step))) t += step;
    return place + (kept - place) * t;
}

// The views the guide may glide to: the camera at its present slant, from its present height up
// to the zoom's limit. Seen from height h over ground point g, a point p shows where
// centre + (p - g) * (low / h) shows now, so a view only scales about its centre.
struct Framing {
    Framing(ft::Scene& scene, const ft::Camera& cam)
        : cam(cam),
          screen(scene.service<ft::Screen>()),
          physics(scene.system<ft::Physics>()),
          town(game::townViewOf(scene)) {
        auto pans = scene.components<game::PanZoom>();
        ready = !pans.empty() && game::viewCentre(scene, centre);
        if (!ready) return;
        const Vec3 eye = cam.object().position();
        // The limits hold the rig; the camera may sit a little above or below it.
        const float offset = eye.y - pans.front()->object().position().y;
        low = std::max(eye.y, 1.0f);
        high = std::max(low, pans.front()->zoomOutMax + offset);
        pressRoom = pans.front()->carPressRadius * screen.dpiScale;
        Inner area = innerOf(screen);
        middle = {(area.minX + area.maxX) * 0.5f * screen.width, (area.minY + area.maxY) * 0.5f * screen.height};
    }

    // Whether all of `way` shows clear of the draw area's edges from height h, and over which
    // ground point `g` the view's middle then lies.
    bool fits(const std::vector<Vec3>& way, float h, Vec3& g) const {
        if (!ready || way.empty()) return false;
        const float k = low / h;
        Vec3 lo = way.front(), hi = lo;
        for (Vec3 p : way) {
            lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        }
        g = (lo + hi) * 0.5f;
        for (int pass = 0; pass < 4; ++pass) {
            Vec2 smin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, smax = smin * -1.0f;
            bool all = true;
            for (size_t i = 0; i < way.size(); ++i) {
                const Vec3 p = way[i];
                Vec3 q = cam.worldToScreenPoint(centre + Vec3{p.x - g.x, 0, p.z - g.z} * k);
                all = all && calmlyInside(screen, q);
                // The fingertip lands beside the car: there too the press must not scroll the view.
                if (i == 0)
                    for (Vec2 side : {Vec2{pressRoom, 0}, Vec2{-pressRoom, 0}, Vec2{0, pressRoom}, Vec2{0, -pressRoom}})
                        all = all && calmlyInside(screen, q + Vec3{side.x, side.y, 0});
                smin = {std::min(smin.x, q.x), std::min(smin.y, q.y)};
                smax = {std::max(smax.x, q.x), std::max(smax.y, q.y)};
            }
            if (all) return unhidden(way, h, g);
            // Slide the way's box on screen to the middle of the draw area.
            Vec3 from, to;
            if (!game::groundAt(cam, (smin + smax) * 0.5f, from) || !game::groundAt(cam, middle, to)) return false;
            g = g + Vec3{from.x - to.x, 0, from.z - to.z} * (1 / k);
        }
        return false;
    }

    // Ground point g for the view's middle at height h, moved towards where the camera is held
    // over the town as far as all of `way` stays well in view: the guide shows as much town as its
    // way allows (near the town's edge a stroke can end where a view held over the town would
    // leave it under the HUD).
    Vec3 townward(const std::vector<Vec3>& way, Vec3 g, float h) const {
        if (!ready || !town || way.empty()) return g;
        const Vec3 eye = g + (cam.object().position() - centre) * (h / low);
        const Vec3 shift = town->nearestHeld(eye) - eye;
        const Vec3 held{g.x + shift.x, g.y, g.z + shift.z};
        auto calm = [&](Vec3 at) {
            for (size_t i = 0; i < way.size(); ++i) {
                Vec3 q = cam.worldToScreenPoint(centre + Vec3{way[i].x - at.x, 0, way[i].z - at.z} * (low / h));
                if (!calmlyInside(screen, q)) return false;
                // The fingertip lands beside the car: there too, clear of the HUD and the edge.
                if (i == 0)
                    for (Vec2 side : {Vec2{pressRoom, 0}, Vec2{-pressRoom, 0}, Vec2{0, pressRoom}, Vec2{0, -pressRoom}})
                        if (!calmlyInside(screen, q + Vec3{side.x, side.y, 0})) return false;
            }
            return unhidden(way, h, at);  // and no building of the new view stands over it
        };
        if (calm(held)) return held;
        if (!calm(g)) return g;
        float t = 0;
        for (float step = 0.5f; step > 1.0f / 64; step *= 0.5f)
            if (calm(g + (held - g) * (t + step))) t += step;
        return g + (held - g) * t;
    }

    // Whether no building hides the way, seen from height h over g.
    bool unhidden(const std::vector<Vec3>& way, float h, Vec3 g) const {
        return unhiddenFrom(physics, g + (cam.object().position() - centre) * (h / low), way);
    }

    // The lowest height at which all of `way` shows, and the ground point for the view's middle.
    bool lowest(const std::vector<Vec3>& way, Vec3& place, float& height) const {
        for (float h = low;; h = std::min(h * 1.1f, high)) {
            if (fits(way, h, place)) {
                height = h;
                return true;
            }
            if (h >= high) return false;
        }
    }

    const ft::Camera& cam;
    const ft::Screen& screen;
    ft::Physics* physics;
    game::TownView* town;  // where the camera is held, or none
    bool ready = false;
    Vec3 centre;
    float low = 1, high = 1;
    float pressRoom = 0;  // pixels around the car that a press may land in
    Vec2 middle;
};

// The way a car would drive to `to`, planned on the town's roads (a straight line without them),
// from `from`.
void planWay(ft::Scene& scene, Vec3 from, Vec3 to, ft::NavPath& plan, std::vector<Vec3>& way) {
    way.clear();
    if (auto* nav = scene.system<ft::NavSystem>()) {
        nav->findPath(from, to, plan);
        way.assign(plan.points.begin(), plan.points.end());
    }
    if (way.empty()) way = {from, to};
    way.front() = from;
}

float lengthOf(const std::vector<Vec3>& way) {
    float length = 0;
    for (size_t i = 1; i < way.size(); ++i) length += ft::distance(way[i - 1], way[i]);
    return length;
}

}  // namespace

namespace {
struct Candidate {
    RidePair pair;
    float distance;  // as the crow flies
};
// Every car free for hire with every waiting passenger who wants its class.
std::vector<Candidate> ridePairs(ft::Scene& scene) {
    std::vector<Candidate> pairs;
    auto passengers = scene.components<game::OPController>();
    for (auto* car : scene.components<game::carController>()) {
        if (!usable(*car) || car->carMode != CarMode::IDL) continue;
        for (auto* p : passengers) {
            if (!p->isWaiting() || !wants(*p, *car)) continue;
            Vec3 d = p->object().position() - car->object().position();
            pairs.push_back({{car, p}, Vec2{d.x, d.z}.length()});
        }
    }
    return pairs;
}
bool nearer(const Candidate& a, const Candidate& b) { return a.distance < b.distance; }
}  // namespace

RidePair closestRidePair(ft::Scene& scene) {
    std::vector<Candidate> pairs = ridePairs(scene);
    auto best = std::min_element(pairs.begin(), pairs.end(), nearer);
    return best == pairs.end() ? RidePair{} : best->pair;
}

RidePair guidedRidePair(ft::Scene& scene) {
    constexpr size_t kPairsPlanned = 6;  // the nearest as the crow flies, planned on the roads
    std::vector<Candidate> candidates = ridePairs(scene);
    ft::Camera* cam = ft::Camera::main(scene);
    if (candidates.empty() || !cam) return closestRidePair(scene);
    const size_t planned = std::min(candidates.size(), kPairsPlanned);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(planned), candidates.end(),
                      nearer);
    Framing framing(scene, *cam);
    ft::NavPath plan;
    std::vector<Vec3> way;
    RidePair best;
    std::pair<bool, float> bestKey{true, 0};  // (does not fit, road length): the least is best
    for (size_t i = 0; i < planned; ++i) {
        const RidePair& pair = candidates[i].pair;
        planWay(scene, pair.car->object().position(), pair.passenger->object().position(), plan, way);
        Vec3 place;
        std::pair<bool, float> key{!framing.fits(way, framing.high, place), lengthOf(way)};
        if (!best.car || key < bestKey) {
            best = pair;
            bestKey = key;
        }
    }
    return best;
}

void frameOver(game::GameController& gc, Vec3 ground) { game::glideCameraTo(gc, ground); }

namespace {
// The registered controller when it runs this scene, else none.
ft::Ref<game::GameController> controllerOf(ft::Scene& scene) {
    auto& gc = game::GameController::Instance;
    return gc && &gc->scene() == &scene ? gc : nullptr;
}
}  // namespace

void StartView::onStart() { controller_ = controllerOf(scene()); }

void StartView::onFrame() {
    waited_ += scene().deltaTime();
    RidePair pair = guidedRidePair(scene());
    if (pair.car) {
        Vec3 car = pair.car->object().position(), passenger = pair.passenger->object().position();
        const std::vector<Vec3> both{car, passenger};
        Vec3 place = towardsTown(scene(), (car + passenger) * 0.5f, both);
        if (ft::Camera* cam = ft::Camera::main(scene())) {
            Framing framing(scene(), *cam);
            place = framing.townward(both, place, framing.low);
        }
        if (controller_) frameOver(*controller_, place);
    }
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
    controller_ = controllerOf(scene());
    // The money is first read in the first frame, once the controller has restored it.
    if (scene().service<ft::Preferences>().getInt(kGuideDoneKey, 0) != 0) return finish();
    // While it leads the first ride the guide frames the way where a stroke can reach it, which
    // near the town's edge may show more grass than the camera otherwise allows.
    if (game::TownView* town = game::townViewOf(scene())) town->suspend();
    show(false);
}

void FirstRideGuide::finish() {
    // The ride done, the view glides back over the town and is held there from then on.
    if (game::TownView* town = game::townViewOf(scene()); town && town->suspended()) {
        town->resumeAfter(kGlide);
        Vec3 centre;
        if (controller_ && game::viewCentre(scene(), centre)) game::glideCameraTo(*controller_, centre);
    }
    if (auto* p = passenger_.get()) p->releasePatience();
    if (auto* car = car_.get()) {
        car->askedDrop = -1;
        car->holdsStill = false;
        car->comesTo = {};
        car->drivesClear = false;
    }
    stage_ = Stage::Done;
    pointAt(nullptr);
    show(false);
    if (scene().service<ft::Preferences>().getInt(kGuideDoneKey, 0) == 0)
        scene().service<ft::Preferences>().setInt(kGuideDoneKey, 1);
    setEnabled(false);
}

// A press beside the guided car takes that car, not one driving past it.
void FirstRideGuide::pointAt(ft::SceneObject* car) {
    for (auto* pan : scene().components<game::PanZoom>()) pan->pointedCar = car;
}

void FirstRideGuide::show(bool on) {
    if (finger) finger->object().setActive(on);
    if (line) line->setEnabled(on);
    if (caption) caption->object().setActive(on || stage_ == Stage::Boarding);
}

// Keeps the guided car, or takes the closest car with a waiting passenger of its class.
bool FirstRideGuide::pick() {
    game::carController* car = car_.get();
    if (car && car->carMode == CarMode::Booked) return true;
    game::OPController* p = passenger_.get();
    if (car && usable(*car) && p && p->isWaiting() && wants(*p, *car)) return true;
    RidePair pair = guidedRidePair(scene());
    if (p && p != pair.passenger) p->releasePatience();
    if (car && car != pair.car) {
        car->askedDrop = -1;
        car->holdsStill = false;
        car->comesTo = {};
        car->drivesClear = false;
    }
    car_ = pair.car;
    wayFits_ = false;
    passenger_ = pair.passenger;
    framed_ = false;
    replan_ = 0;
    return pair.car != nullptr;
}

void FirstRideGuide::planTrace(Vec3 to) { planWay(scene(), car_->object().position(), to, plan_, trace_); }

int FirstRideGuide::dropThatFits(const game::carController& car) {
    game::GameController* gc = controller_.get();
    ft::Camera* cam = ft::Camera::main(scene());
    if (!gc || !cam) return -1;
    Framing framing(scene(), *cam);
    const Vec3 from = car.object().position();
    int best = -1;
    std::pair<bool, float> bestKey{true, 0};  // (does not fit, road length): the least is best
    for (size_t i = 0; i < gc->places().drops.size(); ++i) {
        ft::SceneObject* drop = gc->places().drops[i].get();
        // The same test as every ride's drop: free, and farther than the car's maxDistance.
        if (!drop || drop->activeSelf() || ft::distance(from, drop->position()) <= car.maxDistance) continue;
        planWay(scene(), from, drop->position(), plan_, groundTrace_);
        Vec3 place;
        std::pair<bool, float> key{!framing.fits(groundTrace_, framing.high, place), lengthOf(groundTrace_)};
        if (best < 0 || key < bestKey) {
            best = static_cast<int>(i);
            bestKey = key;
        }
    }
    return best;
}

void FirstRideGuide::onFrame() {
    game::GameController* gc = controller_.get();
    ft::Camera* cam = ft::Camera::main(scene());
    if (!gc || !cam) return;
    // A fare paid: the first ride is done. A purchase lowers the money, so only a rise counts.
    if (money_ >= 0 && gc->wallet().balance() > money_) return finish();
    money_ = gc->wallet().balance();

    if (!pick()) {
        pointAt(nullptr);
        stage_ = Stage::ToPassenger;
        screenTrace_.clear();
        return show(false);
    }
    game::carController& car = *car_;
    const Stage before = stage_;
    Vec3 target;
    if (car.carMode == CarMode::Booked) {
        const int drop = car.crtDistanceNumber;  // the drop location the car was given
        bool going = car.rider && drop >= 0 && drop < static_cast<int>(gc->places().drops.size()) &&
                     gc->places().drops[drop] && gc->places().drops[drop]->activeSelf();
        stage_ = going ? Stage::ToDrop : Stage::Boarding;
        if (going) target = gc->places().drops[drop]->position();
        // While the passenger gets in, the guide asks for a drop-off whose whole way fits on the
        // screen, so the first ride's second stroke reaches it.
        else if (car.askedDrop < 0) car.askedDrop = dropThatFits(car);
    } else {
        stage_ = Stage::ToPassenger;
        target = passenger_->object().position();
        // The passenger the guide leads to does not give up and leave the player with nothing to draw to.
        passenger_->holdPatience();
    }
    pointAt(stage_ == Stage::Boarding ? nullptr : &car.object());
    car.drivesClear = true;
    if (stage_ != shownStage_) framed_ = false;  // a new target: frame it afresh
    shownStage_ = stage_;
    if (caption) {
        bool drag = false;
        for (auto* pan : scene().components<game::PanZoom>()) drag = drag || pan->dragPan;
        const std::string& text = captionFor(stage_, drag);
        if (caption->text != text) caption->text = text;
    }

    // The finger waits while the player's own finger is down and while the car drives a drawn path.
    const bool held = scene().service<ft::Input>().primaryHeld();
    // A player who pans or zooms the view is looking around: the guide leaves the camera to them
    // until they have let it be for a while.
    Vec3 eye = cam->object().position();
    bool moved = ft::distance(eye, lastEye_) > 0.05f;
    bool coasting = false;
    for (auto* pan : scene().components<game::PanZoom>()) coasting = coasting || pan->coasting();
    if (moved && (held || coasting) && !gc->isSelect) {
        playerPan_ = kLeaveViewAlone;
        framed_ = false;  // once they let it be, the view comes back to the way
    }
    playerPan_ -= scene().time().unscaledDeltaTime;
    if (moved) glide_ = std::max(glide_, 0.2f);  // any move: the trace would slide under the finger
    lastEye_ = eye;
    // (A stroke of fewer than two waypoints leaves `move` set without a path to drive.)
    const bool driving = car.drawPath && car.drawPath->move && car.drawPath->wayPoints.size() >= 2;
    if (driving || stage_ != Stage::ToPassenger) wayFits_ = false;  // from where it stops, look again
    // A path that ended just short of the passenger: the car rolls on into reach, and the open
    // window offers it the passenger; a stroke now would only close the window.
    const bool arriving = stage_ == Stage::ToPassenger && car.drawPath && car.drawPath->isMoving &&
                          ft::distance(car.object().position(), target) < kArrivingWithin;
    // No way shown to a car that cannot take a stroke: the player's press would do nothing.
    if (stage_ == Stage::Boarding || held || driving || arriving || !drawable(car)) {
        screenTrace_.clear();
        clock_ = 0;
        replan_ = 0;  // the car will stand somewhere else: plan afresh before showing the way again
        // While the player's finger is down the guided car waits where it is, not nearer its
        // passenger, where it would stand in the way of the car the player draws.
        car.comesTo = {};
        car.holdsStill = stage_ == Stage::ToPassenger;
        show(false);
        if (caption) caption->object().setActive(true);
        return;
    }
    replan_ -= scene().deltaTime();
    // A new stage has a new target: the old way is not shown for another half second.
    if (replan_ <= 0 || trace_.empty() || stage_ != before) {
        planTrace(target);
        replan_ = kReplanEvery;
        if (stage_ == Stage::ToPassenger && !wayFits_) {
            Framing framing(scene(), *cam);
            Vec3 place;
            wayFits_ = framing.fits(trace_, framing.high, place);
            framed_ = framed_ && !wayFits_;  // it stops here: frame the whole way now
        }
    }
    // The car waits for the player's stroke where its whole way to the passenger shows on the
    // screen; until then it drives towards the passenger, and no way is shown that one stroke
    // could not draw.
    car.holdsStill = stage_ == Stage::ToPassenger && wayFits_;
    car.comesTo = stage_ == Stage::ToPassenger && !wayFits_ ? &passenger_->object() : nullptr;
    trace_.front() = car.object().position();  // the car drives on between plans
    reframe(*cam);
    // A trace shown while the view glides would slide away under the player's finger.
    glide_ -= scene().time().unscaledDeltaTime;
    if (glide_ > 0 || (stage_ == Stage::ToPassenger && !wayFits_)) {
        screenTrace_.clear();
        clock_ = 0;
        show(false);
        if (caption) caption->object().setActive(true);
        return;
    }
    moveFinger(*cam);
}

void FirstRideGuide::reframe(const ft::Camera& cam) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    Vec3 carAt = trace_.front();
    bool waySeen = true;
    for (Vec3 p : trace_) waySeen = waySeen && calmlyInside(screen, cam.worldToScreenPoint(p));
    waySeen = waySeen && unhiddenFrom(scene().system<ft::Physics>(), cam.object().position(), trace_);
    const bool carSeen = calmlyInside(screen, cam.worldToScreenPoint(carAt));
    // A car that roams on is framed again once it has come a good way since the view last moved,
    // or at once when it leaves the part of the view a stroke can start in.
    float height = std::max(cam.object().position().y, 1.0f);
    bool cameOn = !framed_ || ft::distance(carAt, framedCar_) > 0.3f * height;
    // A car that waits for its stroke while its way does not show whole (a block hides part of it,
    // or the car) is framed again where it stands, a couple of times at most: left so, the trace
    // showed only to the block, or not at all while the hidden car waited for good.
    const bool waits = stage_ == Stage::ToDrop || wayFits_;
    if (waySeen || (carSeen && !cameOn && (!waits || againHere_ >= kFramesAgain)) || glide_ > 0 || playerPan_ > 0)
        return;
    againHere_ = cameOn ? 0 : againHere_ + 1;
    Vec3 place;
    if (!fitWay(cam, place, height)) return;
    glide_ = kGlide;
    framed_ = true;
    framedCar_ = carAt;
    if (controller_) game::glideCameraTo(*controller_, place, height);
}

bool FirstRideGuide::fitWay(const ft::Camera& cam, Vec3& place, float& height) {
    Framing framing(scene(), cam);
    if (!framing.ready || trace_.empty()) return false;
    if (framing.lowest(trace_, place, height)) {
        // At the present height the way may sit off the middle, over more of the town.
        if (height == framing.low) place = towardsTown(scene(), place, trace_, &trace_);
        place = framing.townward(trace_, place, height);
        return true;
    }
    // No height is enough: the highest, showing the car and as much of the way from it as fits.
    // (A car led to its passenger then drives on nearer before it waits for the stroke.)
    wayFits_ = false;
    std::vector<Vec3>& part = groundTrace_;
    for (float reach = lengthOf(trace_) * 0.75f; reach > 1; reach *= 0.75f) {
        part.assign(1, trace_.front());
        float left = reach;
        for (size_t i = 1; i < trace_.size() && left > 0; ++i) {
            float piece = ft::distance(trace_[i - 1], trace_[i]);
            part.push_back(piece <= left ? trace_[i] : trace_[i - 1] + (trace_[i] - trace_[i - 1]) * (left / piece));
            left -= piece;
        }
        if (framing.fits(part, framing.high, place)) break;
    }
    height = framing.high;
    return true;
}

void FirstRideGuide::moveFinger(const ft::Camera& cam) {
    const ft::Screen& screen = scene().service<ft::Screen>();
    // The trace as seen: from the car until it leaves the inner screen or goes behind a building.
    // Long straight pieces are walked in short steps, so the trace reaches the edge of the view.
    screenTrace_.clear();
    std::vector<Vec3>& ground = groundTrace_;
    ground.clear();
    auto seen = [&](Vec3 p, Vec2& out) {
        Vec3 s = cam.worldToScreenPoint(p);
        out = {s.x, s.y};
        return calmlyInside(screen, s) && clearView(scene(), cam, p);
    };
    Vec2 here;
    if (trace_.empty() || !seen(trace_[0], here)) return show(false);
    screenTrace_.push_back(here);
    ground.push_back(trace_[0]);
    for (size_t i = 1; i < trace_.size(); ++i) {
        Vec3 from = trace_[i - 1], to = trace_[i];
        int steps = std::max(1, static_cast<int>(ft::distance(from, to) / kTraceStep));
        Vec2 lastSeen = screenTrace_.back();
        Vec3 lastGround = ground.back();
        for (int k = 1; k <= steps; ++k) {
            Vec3 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
            if (!seen(p, here)) {
                if (k > 1) {
                    screenTrace_.push_back(lastSeen);
                    ground.push_back(lastGround);
                }
                i = trace_.size();
                break;
            }
            lastSeen = here;
            lastGround = p;
            if (k == steps) {
                screenTrace_.push_back(here);
                ground.push_back(p);
            }
        }
    }
    if (line) {
        line->setPointCount(static_cast<int>(ground.size()));
        for (size_t i = 0; i < ground.size(); ++i) line->setPoint(static_cast<int>(i), ground[i] + Vec3{0, 1.2f, 0});
    }
    float length = 0;
    for (size_t i = 1; i < screenTrace_.size(); ++i) length += (screenTrace_[i] - screenTrace_[i - 1]).length();
    if (screenTrace_.size() < 2) {
        clock_ = 0;
        return show(false);
    }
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

}  // namespace game
