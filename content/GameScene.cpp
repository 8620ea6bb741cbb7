#include "content/CounterPulse.h"
#include "game/guide/FirstRide.h"
#include "content/Hud.h"
#include "content/Palette.h"
#include "content/SaveNotice.h"
#include "content/WelcomePanel.h"
#include "content/GoalStrip.h"
#include "content/Prefabs.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Town.h"
#include "engine/input/Joystick.h"
#include "engine/math/Elementary.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"

namespace content {

using ft::Scene;
using ft::SceneObject;
using ft::Vec3;

namespace {

// The scene's values, in one place.
constexpr float kTaxiFare = 20;
constexpr float kVanFare = 45;
constexpr float kBusFare = 90;
constexpr float kCameraPitch = 65;      // degrees below the horizon: steep, so buildings hide little road
constexpr float kCameraHeight = 170;    // default zoom on a landscape screen
constexpr float kPortraitHeight = 230;  // portrait sees less depth, so start a little higher
constexpr float kHeldWidthAngle = 52;   // degrees across that a portrait screen keeps
constexpr float kCarPressRadius = 26;   // CSS pixels: a fingertip that lands beside a car still takes it
constexpr float kZoomMin = 60, kZoomMax = 480;
constexpr float kPanSpeed = 130;           // world units per second at full deflection
constexpr float kLeastTownInView = 0.85f;  // of the screen

void setUpPhysics(ft::Physics& physics) {
    // Only the pairs the game listens to: cars with cars, pick-up triggers with passengers,
    // passengers with waiting spots. A pick-up trigger finds other cars by asking (see
    // DetectionController), not through a pair per car.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) physics.setLayersCollide(a, b, false);
    physics.setLayersCollide(ft::kCarLayer, ft::kCarLayer, true);
    physics.setLayersCollide(ft::kIgnoreRaycastLayer, ft::kPassengerLayer, true);
    physics.setLayersCollide(ft::kPassengerLayer, ft::kWaitingSpotLayer, true);
}

SceneObject& buildCameraRig(Scene& s, const TownPlan& plan, SceneObject& canvas) {
    SceneObject& rig = s.create("CameraRig");
    float height = s.service<ft::Screen>().aspect() < 1 ? kPortraitHeight : kCameraHeight;
    float ahead = height / ft::tan(kCameraPitch * ft::kDegToRad);
    rig.setPosition({-ahead, height, plan.plazas.empty() ? 0 : plan.plazas[0].centre().z});
    SceneObject& camObj = s.create("MainCamera", &rig);
    camObj.tag = "MainCamera";
    float pitch = kCameraPitch * ft::kDegToRad;
    camObj.setLocalRotation(ft::Quat::lookRotation({ft::cos(pitch), -ft::sin(pitch), 0}));
    auto& cam = camObj.add<ft::Camera>();
    cam.fieldOfView = 45;
    cam.minHorizontalFov = kHeldWidthAngle;
    cam.nearClip = 1;
    cam.farClip = 2000;
    auto& pan = rig.add<game::PanZoom>();
    pan.zoomOutMin = kZoomMin;
    pan.zoomOutMax = kZoomMax;
    pan.zoomSpeed = 12;
    pan.mobileZoomSpeed = 0.35f;
    pan.moveSpeed = kPanSpeed;
    pan.carPressRadius = kCarPressRadius;
    // Wherever the player looks, most of what they see is the town, not the grass around it.
    auto& townView = rig.add<game::TownView>();
    townView.areaMin = {plan.bounds.minX, 0, plan.bounds.minZ};
    townView.areaMax = {plan.bounds.maxX, 0, plan.bounds.maxZ};
    townView.leastShare = kLeastTownInView;
    SceneObject& stick = s.create("Joystick", &canvas);
    pan.joystick = &stick.add<ft::Joystick>();
    return rig;
}

}  // namespace

void buildGameScene(Scene& s) {
    setUpPhysics(s.addSystem<ft::Physics>());
    s.addSystem<ft::NavSystem>();
    s.addSystem<ft::UiSystem>();

    const TownPlan plan = makeTownPlan();
    Prefabs prefabs = makePrefabs();

    SceneObject& controllerObj = s.create("GameController");
    controllerObj.setPosition(plan.plazas.empty() ? Vec3{} : plan.plazas[0].centre());
    auto& gc = controllerObj.add<game::GameController>();
    gc.fleet().carTemplate = prefabs.car;
    gc.femaleOPC = prefabs.passenger;
    gc.moneyPrefabs = prefabs.coin;
    gc.magicBuffs = prefabs.landing;
    gc.rippleFX = prefabs.ripple;
    gc.hitFx = prefabs.hitFx;
    gc.smokeFx = prefabs.smokeFx;
    gc.popFx = clips::kPop;
    gc.cashFx = clips::kCash;
    gc.buyFx = clips::kPurchase;
    gc.repairFx = clips::kRepaired;
    gc.farePop = prefabs.farePop;
    gc.happyEmojis = prefabs.happyEmojis;
    gc.sadEmojis = prefabs.sadEmojis;
    gc.car_icons.assign(std::begin(kClassIcons), std::end(kClassIcons));
    gc.start_price_dubeX = kTaxiFare;
    gc.start_price_dubeXL = kVanFare;
    gc.start_price_dubeXXL = kBusFare;
    gc.HairColor = hairColors();
    gc.ClothesColor = clothesColors();
    gc.hatsColor = clothesColors();

    buildTown(s, plan, gc);
    HudObjects hud = buildHud(s, gc);
    auto& pulse = hud.panel->add<CounterPulse>();
    pulse.counter = hud.money;
    pulse.purchaseBurst = prefabs.purchaseBurst;
    addSaveNotice(s, *hud.canvas);
    addWelcomeBack(s, *hud.canvas);
    addGoalStrip(s);
    buildCameraRig(s, plan, *hud.canvas);
    controllerObj.add<game::StartView>();

    // The starting crowd, already in the town when the scene comes up.
    for (Vec3 p : plan.crowd) s.spawn(prefabs.passenger, p);
}

}  // namespace content
