/*
 * Takes one passenger from arrival to exit. It slides in onto a route and walks until it stops at
 * a waiting spot, where it shows the car class it wants and the fare. A hire then leads through
 * HireMode, walkToCar and board to ReachDestination, which pays; without one, ResetMode sends it
 * walking again and LeaveTown later removes it. The steps are chained by tween completions and
 * named invokes, so a path that overtakes another must cancel what the other left pending. The
 * mode, marker, panel, capsule and parent together tell the stage.
 */
#include "game/passengers/OPController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Colliders.h"
#include "engine/services/NumberFormat.h"
#include "engine/spline/RouteProjection.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Animator.h"
#include "engine/view/OffscreenMarker.h"
#include "game/core/GameController.h"
#include "game/effects/FarePop.h"
#include "game/core/MoneyView.h"
#include "game/vehicles/carController.h"

namespace game {

namespace {
constexpr int kWaitingSpotLayer = 7;
constexpr float kEmojiScale = 10.7f;
constexpr float kEmojiHeight = 15;
constexpr float kFarePopHeight = 24;       // over the happy emoji
constexpr float kLeaveAfterGivingUp = 45;  // game seconds
constexpr float kLeaveFade = 0.5f;         // someone leaving shrinks away instead of vanishing
constexpr float kJoinRoute = 0.7f;         // the slide back onto the route, as long as the arrival's

// A car wrecked since the hire has the passenger destroyed with it: no walk, no boarding.
bool inPlay(const ft::Ref<ft::SceneObject>& car) {
    auto* cc = car ? car->get<carController>() : nullptr;
    return cc && cc->inPlay();
}
}  // namespace

void OPController::setMoveSpeed(float v) {
    if (m_animator) m_animator->setFloat("MoveSpeed", v);
}

// With its collider off, the spot triggers for nobody else while this passenger holds it. Each
// takeSpot needs a later freeSpot, or the spot stays closed.
void OPController::takeSpot(ft::SceneObject& spot) {
    lookAtObject = spot;
    holdsSpot_ = true;
    if (auto* c = spot.get<ft::SphereCollider>()) c->setEnabled(false);
}

// Only the holder frees a spot: once freed, it may be held by the next passenger to stop there.
void OPController::freeSpot() {
    if (!holdsSpot_) return;
    holdsSpot_ = false;
    if (!lookAtObject) return;
    if (auto* c = lookAtObject->get<ft::SphereCollider>()) c->setEnabled(true);
}

// SetCar turns the marker on last and ResetMode turns it off first, so this is false as soon as
// giving up begins, though the panel is still shrinking.
bool OPController::isWaiting() const {
    return targetArrow && targetArrow->enabled() && infoPanel && infoPanel->activeSelf();
}

// The marker is not asked, so a passenger can still be hired in the 0.3 seconds its panel takes to
// shrink after giving up. Once hired, the disabled capsule keeps this false, and after boarding
// the parent does too.
bool OPController::canBeHired() const {
    auto* capsule = object().get<ft::CapsuleCollider>();
    return m_crtMode == OPCCurrentMode::CarMode && infoPanel && infoPanel->activeSelf() && capsule &&
           capsule->enabled() && !object().parent();
}

void OPController::onCreate() {
    controller_ = GameController::Instance;
    if (controller_) places_ = controller_->places();
    m_Speed = scene().random().real(2, 3);
    if (infoPanel) {
        infoPanel->setActive(false);
        // Scale zero is the starting point from which showStep grows the panel to 1.5.
        infoPanel->setLocalScale({});
    }
}

void OPController::onStart() {
    targetArrow = object().get<ft::OffscreenMarker>();
    if (targetArrow) targetArrow->setEnabled(false);
    if (location) location->setLocalScale({});
    m_animator = object().get<ft::Animator>();
    if (m_animator) m_animator->setBool("Grounded", false);
    setMoveSpeed(m_Speed * 0.5f);
    if (m_splineController) {
        m_splineController->speed = m_Speed;
        m_splineController->setPosition(scene().random().real(0.01f, 0.1f));
    }
    SetupFemaleDress();
    // The arrival fade: the passenger slides in sideways onto its route.
    fadeOut = 60;
    // fadeOut runs from 60 to 0 in 0.7 seconds and each step is copied to offsetRadius, so the
    // sideways distance to the route closes; landing() follows when it reaches 0.
    scene()
        .tweens()
        .value(
            object(), [this] { return fadeOut; }, [this](float v) { fadeOut = v; }, 0, 0.7f)
        .onUpdate([this] {
            if (m_splineController) m_splineController->offsetRadius = fadeOut;
        })
        .onComplete([this] { landing(); });
}

void OPController::landing() {
    if (m_animator) m_animator->setBool("Grounded", true);
    // A stop that began during the last moments of the fade keeps its turn, or the passenger
    // would stand at the spot without ever showing its panel.
    if (!scene().tweens().running(turnTween_)) scene().tweens().stopAll(object());
    if (gc().magicBuffs) {
        ft::SceneObject& fx = scene().spawn(gc().magicBuffs, object().position());
        fx.rotateLocal(ft::Quat::axisAngle({1, 0, 0}, -90 * ft::kDegToRad));
        scene().destroy(fx, 3);
    }
    // Only a walker is given a route here: one that already stopped at a spot keeps it.
    if (m_crtMode == OPCCurrentMode::WalkMode && m_splineController && !m_splineController->hasSpline()) AddRoute();
}

// Only walkers pass this test. A passenger that gave up stays in CarMode, so from then on its
// speed and route come from ResetMode and joinRouteHere.
void OPController::onFrame() {
    if (m_crtMode != OPCCurrentMode::WalkMode || !m_splineController || !m_splineController->enabled()) return;
    setMoveSpeed(m_Speed * 0.5f);
    m_splineController->speed = m_Speed;
    if (!m_splineController->hasSpline()) AddRoute();
}

void OPController::AddRoute() {
    if (!m_splineController) return;
    auto& rnd = scene().random();
    auto& routes = places_->walkRoutes;
    // Each ping-pong draw that lands on an inactive route draws again from the start.
    for (;;) {
        m_splineController->setEnabled(true);
        m_crtMode = OPCCurrentMode::WalkMode;
        // The upper bound is left out, so the draw is 0 to 19 and half of the values are odd. The
        // Loop branch sets no spline: a walker that still has none is sent back here by onFrame on
        // the next frame. It also ends the loop when every route is inactive.
        if (rnd.integer(0, 20) % 2 == 1) {
            m_splineController->clamping = ft::SplineClamp::Loop;
            break;
        }
        m_splineController->clamping = ft::SplineClamp::PingPong;
        if (routes.empty()) break;
        auto& route = routes[rnd.integer(0, static_cast<int>(routes.size()))];
        if (route && route->object().activeInHierarchy()) {
            m_splineController->spline = route;
            break;
        }
    }
    if (m_animator) m_animator->setBool("Grounded", true);
}

void OPController::onTriggerEnter(ft::Collider& other) {
    ft::SceneObject& spot = other.object();
    if (spot.layer() != kWaitingSpotLayer || m_crtMode != OPCCurrentMode::WalkMode) return;
    // The draw is 0 to 8, so five values of nine (0, 2, 4, 6, 8) stop the passenger and the other
    // four let it walk past.
    if (scene().random().integer(0, 9) % 2 != 0) return;
    // Set before the turn starts, so touching another spot meanwhile is ignored by the mode test
    // above.
    m_crtMode = OPCCurrentMode::CarMode;
    if (m_splineController) m_splineController->setEnabled(false);
    takeSpot(spot);
    if (m_splineController) m_splineController->speed = 0;
    setMoveSpeed(0);
    // The spot's first child marks the point to look at; a spot without children is faced itself.
    ft::SceneObject* face = spot.child(0);
    ft::Vec3 facePoint = face ? face->position() : spot.position();
    auto& tweens = scene().tweens();
    turnTween_ = tweens.lookAt(object(), facePoint, 0.3f)
                     .onComplete([this] {
                         if (!location) return showStep();
                         scene().tweens().scale(*location, ft::Vec3::one(), 0.3f).onComplete([this] { showStep(); });
                     })
                     .id();
}

void OPController::showStep() {
    auto& tweens = scene().tweens();
    if (infoPanel) {
        infoPanel->setActive(true);
        tweens.scale(*infoPanel, ft::Vec3::uniform(1.5f), 0.3f);
    }
    if (location && location->child(0)) {
        ft::SceneObject& ring = *location->child(0);
        ring.setLocalScale({});
        tweens.scale(ring, ft::Vec3::uniform(15), 0.7f);
    }
    // This must come before the new turn below, or it would stop that one as well.
    tweens.stopAll(object());
    if (lookAtObject) {
        ft::SceneObject* face = lookAtObject->child(0);
        tweens.lookAt(object(), face ? face->position() : lookAtObject->position(), 0.2f);
    }
    SetCar();
}

void OPController::SetCar() {
    GameController& g = gc();
    // The draw stays below unlockLevel: a van (2) needs level 3 and a bus (3) level 4. Any other
    // number means a taxi.
    int n = scene().random().integer(0, g.wallet().unlockLevel);
    crt_car_number = n;
    m_crtMode = OPCCurrentMode::CarMode;
    int icon = 0;
    float fare = g.start_price_dubeX;
    wantedClass = CarClass::Taxi;
    if (n == 2) {
        wantedClass = CarClass::Van;
        icon = 1;
        fare = g.start_price_dubeXL;
    } else if (n == 3) {
        wantedClass = CarClass::Bus;
        icon = 2;
        fare = g.start_price_dubeXXL;
    }
    if (icon < static_cast<int>(g.car_icons.size())) {
        if (car_icone) car_icone->sprite = g.car_icons[icon];
        // Off screen, the marker shows the same wish.
        if (targetArrow) targetArrow->icon = g.car_icons[icon];
    }
    // The fare as stored, not shortened: 2000 reads "$2000".
    if (priceTxt) priceTxt->text = "$" + ft::formatFloatDefault(fare);
    // AddMoney pays this stored amount at the destination, so the passenger pays what its panel
    // showed even if the controller's prices change during the ride.
    currentMoneyAmount = fare;
    if (targetArrow) targetArrow->setEnabled(true);
    armGiveUp();
}

void OPController::armGiveUp() { invoke(&OPController::ResetMode, "ResetMode", scene().random().real(20, 30)); }

// Holds do not add up: however many come, the first release ends them. That release starts a new
// wait of 20 to 30 seconds instead of resuming what was left.
void OPController::holdPatience() {
    if (patienceHeld_ || !isWaiting()) return;
    patienceHeld_ = true;
    cancelInvoke("ResetMode");
}

void OPController::releasePatience() {
    if (!patienceHeld_) return;
    patienceHeld_ = false;
    if (isWaiting()) armGiveUp();
}

void OPController::spawnEmoji(const std::vector<ft::Prefab>& emojis, float lifetime) {
    if (emojis.empty()) return;
    const ft::Prefab& pick = emojis[scene().random().integer(0, static_cast<int>(emojis.size()))];
    ft::Vec3 p = object().position();
    ft::SceneObject& e = scene().spawn(pick, p);
    e.setLocalScale(ft::Vec3::uniform(kEmojiScale));
    e.setPosition({p.x, kEmojiHeight, p.z});
    scene().destroy(e, lifetime);
}

void OPController::ResetMode() {
    cancelInvoke("ResetMode");
    patienceHeld_ = false;
    // An enabled marker means the passenger is still on offer. Once hired or already giving up it
    // is off, and a second call ends here.
    if (!targetArrow || !targetArrow->enabled()) return;
    targetArrow->setEnabled(false);
    auto& tweens = scene().tweens();
    auto walkOn = [this] {
        if (m_splineController) {
            // The follower gets its place and offset before it is enabled, so it starts from where
            // the passenger stands.
            joinRouteHere();
            m_splineController->setEnabled(true);
            m_splineController->speed = m_Speed;
        }
        if (m_animator) m_animator->setBool("Grounded", true);
        setMoveSpeed(m_Speed * 0.5f);
        if (infoPanel) infoPanel->setActive(false);
        spawnEmoji(gc().sadEmojis, 3);
        invoke(&OPController::LeaveTown, "LeaveTown", kLeaveAfterGivingUp);
    };
    if (infoPanel) tweens.scale(*infoPanel, {}, 0.3f).onComplete(walkOn);
    else walkOn();
    // The passenger walks on after 0.3 seconds, but the spot opens only when the ring has shrunk
    // away at 3.7, so nobody new stops on a ring still closing. The id lets HireMode stop this
    // release.
    if (location && location->child(0))
        giveUpRing_ = tweens.scale(*location->child(0), {}, 3.7f).onComplete([this] { freeSpot(); }).id();
    else freeSpot();
}

// The follower takes up from where the passenger stands and slides back onto its route: one that
// stopped before it had a route, or while it slid in, would otherwise jump to its place on it.
void OPController::joinRouteHere() {
    ft::SplineFollower& f = *m_splineController;
    if (!f.hasSpline()) {
        f.spline = nearestRoute();
        f.clamping = ft::SplineClamp::PingPong;
    }
    if (!f.hasSpline()) return;
    // Place along the route and sideways offset together give the present position. With an offset
    // of 4, for example, the passenger starts 4 beside the route and the tween brings that to 0 in
    // 0.7 seconds.
    ft::RouteProjection at = ft::projectOntoRoute(*f.spline, object().position());
    f.setPosition(at.position);
    f.offsetRadius = at.offset;
    ft::Ref<ft::SplineFollower> follower(f);
    scene().tweens().value(
        object(), [follower] { return follower ? follower->offsetRadius : 0.0f; },
        [follower](float v) {
            if (follower) follower->offsetRadius = v;
        },
        0, kJoinRoute);
}

ft::Ref<ft::RouteSpline> OPController::nearestRoute() const {
    ft::Ref<ft::RouteSpline> best;
    float bestDistance = 0;
    for (auto& route : places_->walkRoutes) {
        if (!route || !route->object().activeInHierarchy()) continue;
        float d = ft::projectOntoRoute(*route, object().position()).distance;
        // An empty best accepts the first active route whatever its distance, so the starting 0 is
        // never compared. On a tie the earlier route stays, and with no active route the result is
        // empty.
        if (!best || d < bestDistance) best = route, bestDistance = d;
    }
    return best;
}

// Someone who gave up walks on for a while, then leaves the town and a new passenger comes, so
// a town whose riders all gave up does not run dry for good.
void OPController::LeaveTown() {
    cancelInvoke("LeaveTown");
    auto* capsule = object().get<ft::CapsuleCollider>();
    if (!capsule || !capsule->enabled() || object().parent()) return;  // hired in the meantime
    freeSpot();
    scene().tweens().scale(object(), {}, kLeaveFade).onComplete([this] { leave(); });
}

void OPController::leave() {
    scene().destroy(object());
    if (controller_) controller_->AddOPChatracter();
}

// A refused hire returns false before anything is changed. On success the car is only reached
// later, through the tweens started here.
bool OPController::HireMode(ft::SceneObject& currentCar) {
    if (!canBeHired()) return false;
    if (m_splineController) m_splineController->setEnabled(false);
    if (targetArrow) targetArrow->setEnabled(false);
    // This also marks the passenger as hired: canBeHired refuses a second car, and a LeaveTown
    // already pending gives up.
    if (auto* capsule = object().get<ft::CapsuleCollider>()) capsule->setEnabled(false);
    cancelInvoke("ResetMode");
    patienceHeld_ = false;
    m_crtMode = OPCCurrentMode::CarMode;
    auto& tweens = scene().tweens();
    // Hired while giving up: the walk to the car frees the spot, and a late release from the
    // give-up would open it under the next passenger to stop there.
    tweens.stop(giveUpRing_);
    if (infoPanel) {
        tweens.scale(*infoPanel, {}, 0.3f).onComplete([this] {
            if (m_splineController) m_splineController->setEnabled(false);
            if (infoPanel) infoPanel->setActive(false);
        });
    }
    ft::Ref<ft::SceneObject> car(currentCar);
    if (location && location->child(0))
        tweens.scale(*location->child(0), {}, 0.3f).onComplete([this, car] { walkToCar(car); });
    else walkToCar(car);
    return true;
}

void OPController::walkToCar(ft::Ref<ft::SceneObject> car) {
    spawnEmoji(gc().happyEmojis, 3.3f);
    setMoveSpeed(0.3f);
    // Freed before the car is checked, so a wreck during the hire does not leave the spot closed.
    freeSpot();
    if (!inPlay(car)) return;
    // The car's position is read once and not followed. The passenger keeps its own height: from y
    // 0 to a car at (10, 2, 5) it walks to (10, 0, 5).
    ft::Vec3 me = object().position(), at = car->position();
    scene().tweens().move(object(), {at.x, me.y, at.z}, 1.3f).onComplete([this, car] { board(car); });
}

void OPController::board(ft::Ref<ft::SceneObject> car) {
    // Checked again because the car may have been wrecked during the 1.3 seconds of walking.
    if (!inPlay(car)) return;
    object().setActive(false);
    object().setParent(car.get(), true);
    ft::playOneShot(scene(), gc().popFx);
    if (auto* cc = car->get<carController>()) cc->SetDestination();
}

void OPController::ReachDestination(ft::Vec3 targetPos, ft::SceneObject&) {
    if (targetArrow) targetArrow->setEnabled(false);
    setMoveSpeed(0.3f);
    auto& tweens = scene().tweens();
    tweens.lookAt(object(), targetPos, 0.02f);
    // The fare is paid after 0.4 to 2 seconds, well before the 7-second walk ends and destroys the
    // passenger, which would take the pending payment with it.
    invoke(&OPController::AddMoney, "AddMoney", scene().random().real(0.4f, 2));
    spawnEmoji(gc().happyEmojis, 3);
    tweens.move(object(), targetPos, 7).onComplete([this] {
        scene().destroy(object());
        if (controller_) controller_->AddOPChatracter();
    });
}

void OPController::AddMoney() {
    cancelInvoke("AddMoney");
    GameController& g = gc();
    // The number of coins follows the drawn car number, not the fare: 0 gives 3, 1 gives 6, 2
    // gives 9 and 3 gives 12. The fare itself is added once, below.
    int coins = 3 * crt_car_number + 3;
    for (int i = 0; i < coins && g.moneyPrefabs; ++i) {
        ft::SceneObject& coin = scene().spawn(g.moneyPrefabs, object().position());
        if (auto* mv = coin.get<MoneyView>()) mv->PopUp();
    }
    if (g.farePop) {
        ft::SceneObject& pop = scene().spawn(g.farePop, object().position() + ft::Vec3{0, kFarePopHeight, 0});
        if (auto* fp = pop.get<FarePop>()) fp->Show(currentMoneyAmount);
    }
    g.AddMoney(currentMoneyAmount);
    ft::playOneShot(scene(), g.cashFx);
}

void OPController::SetupFemaleDress() {
    GameController& g = gc();
    auto& rnd = scene().random();
    auto pick = [&](size_t n) { return rnd.integer(0, static_cast<int>(n)); };
    int t = pick(d_Tops.size()), p = pick(d_Pants.size()), h = pick(d_Hats.size());
    int s = pick(d_Shoese.size()), gl = pick(d_Glasses.size()), k = pick(bodyMats.size());
    // An index past the end gives null, which the callers test, so an empty list just leaves that
    // piece off.
    auto at = [](std::vector<ft::Ref<ft::SceneObject>>& list, int i) -> ft::SceneObject* {
        return i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
    };
    // Each material of a top or hat takes its own colour, so a three-part top can be three colours.
    auto colourEach = [&](ft::SceneObject* piece) {
        auto* mesh = piece ? piece->get<ft::MeshRenderer>() : nullptr;
        if (!mesh || g.ClothesColor.empty()) return;
        for (auto& m : mesh->materials) m.color = g.ClothesColor[pick(g.ClothesColor.size())];
    };
    if (auto* top = at(d_Tops, t)) {
        top->setActive(true);
        colourEach(top);
    }
    for (auto* piece : {at(d_Pants, p), at(d_Shoese, s), at(d_Glasses, gl)})
        if (piece) piece->setActive(true);
    // Hair 0 goes with a bare head and hair 1 with a hat. The head stays bare when the hat list or
    // the picked entry is empty.
    int hairStyle = 0;
    if (auto* hat = at(d_Hats, h)) {
        hat->setActive(true);
        colourEach(hat);
        hairStyle = 1;
    }
    if (auto* hair = at(d_Hairs, hairStyle)) {
        hair->setActive(true);
        auto* mesh = hair->get<ft::MeshRenderer>();
        if (mesh && !mesh->materials.empty() && !g.HairColor.empty())
            mesh->materials[0].color = g.HairColor[pick(g.HairColor.size())];
    }
    // Only the colour is taken from the picked body material, and it goes to every material of the
    // mesh.
    if (m_BodyMesh && k < static_cast<int>(bodyMats.size()))
        for (auto& m : m_BodyMesh->materials) m.color = bodyMats[k].color;
}

}  // namespace game
