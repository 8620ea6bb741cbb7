#include "game/core/GameController.h"

#include "engine/services/EventLog.h"
#include "engine/services/Preferences.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/audio/AudioSource.h"
#include "engine/view/Camera.h"
#include "game/core/FleetCar.h"

namespace game {

Ref<GameController> GameController::Instance;

// What differs between the three car purchases.
struct GameController::CarClass {
    int carNumber;
    Wallet::Purchase purchase;
    const char* progressionName;
    const char* attributionValue;
};

void GameController::onCreate() {
    audioSource = object().get<ft::AudioSource>();
    if (!Instance) Instance = Ref<GameController>(this);
    if (hudPanel && !hudPanel->activeSelf()) hudPanel->setActive(true);
    if (tapIcone && tapIcone->activeSelf()) tapIcone->setActive(false);
    for (auto& d : places_.drops)
        if (d) d->setActive(false);
    if (repairPanel) repairPanel->setActive(false);
}

void GameController::onStart() {
    if (Instance) entryPlaces_ = Instance->places();
    LoadData();
    auto& services = scene().services();
    if (auto* a = services.find<ft::Analytics>()) a->progressionEvent(ft::ProgressionStatus::Start, "Game Play Scene");
    if (auto* a = services.find<ft::Attribution>()) {
        a->trackEvent("af_integration_success", {});
        a->trackEvent("af_event_start", {{"af_event_start", "Game Play Scene"}});
    }
}

// A car joins the line into the town and comes in as soon as a reset point is free; it is
// spawned right there, so it is never a body at the controller or on top of another car.
void GameController::spawnCar(int carNumber, bool bought) {
    carEntry_.push(carNumber, bought);
    letCarsIn();
}

void GameController::letCarsIn() {
    if (!fleet_.carTemplate) return;
    // The reset points are the registered controller's, as every car reads the scene lists there.
    const auto& points = entryPlaces_ ? entryPlaces_->resetPoints : places_.resetPoints;
    if (auto e = carEntry_.next(scene(), points)) {
        SceneObject& car = scene().spawn(fleet_.carTemplate, e->at);
        if (auto* fleetCar = car.get<FleetCar>()) fleetCar->currentCarNumber = e->carNumber;
        if (e->bought) fleet_.boughtCar = car;  // shown when it comes in, which may be a while after the purchase
    }
}

void GameController::LoadData() {
    wallet_.restore(scene().service<ft::Preferences>());
    // Each class spawns its saved fleet; the unlock level climbs one step per class, and only
    // from the step before it.
    for (int k = 0; k < 3; ++k) {
        const CarClass& c = carClasses()[k];
        for (int i = 0; i < (wallet_.*c.purchase.stock).level; ++i) {
            spawnCar(c.carNumber);
            wallet_.unlockStep(c.purchase.unlockFrom, c.purchase.unlockTo);
        }
    }
}

void GameController::onFrame() {
    letCarsIn();
    fleet_.countCarsLeftToRepair();
    const int left = fleet_.carsLeftToRepair();
    if (!repairPanel) return;
    if (left != 0 && !repairPanel->activeSelf()) repairPanel->setActive(true);
    else if (left == 0 && repairPanel->activeSelf()) repairPanel->setActive(false);
}

void GameController::onAfterFrame() {
    scene().timeScale().value = currentScale;
    if (currentScale > 1.01f) currentScale -= 0.3f * scene().deltaTime();
}

void GameController::onDisable() { wallet_.save(); }

void GameController::AddMoney(double money) { wallet_.earn(money); }

void GameController::buyCar(const CarClass& c) {
    spawnCar(c.carNumber, true);
    int L = wallet_.buy(c.purchase);
    if (tapIcone) tapIcone->setActive(false);
    wallet_.unlockStep(c.purchase.unlockFrom, c.purchase.unlockTo);
    auto& services = scene().services();
    if (auto* a = services.find<ft::Analytics>())
        a->progressionEvent(ft::ProgressionStatus::Undefined, c.progressionName + std::to_string(L));
    if (auto* a = services.find<ft::Attribution>())
        a->trackEvent("af_purchase", {{"af_purchase", c.attributionValue + std::to_string(L)}});
}

void GameController::AddTaxi() { buyCar(carClasses()[0]); }
void GameController::AddVans() { buyCar(carClasses()[1]); }
void GameController::AddBus() { buyCar(carClasses()[2]); }

void GameController::AddOPChatracter() { scene().spawn(femaleOPC, object().position()); }

void GameController::AddRePairableCars(int) {
    // The class comes from the queue at the cursor; the argument plays no part.
    spawnCar(fleet_.takeNextToRepair());
    ft::playOneShot(scene(), repairFx);
}

void GameController::checkRayCast() {
    ft::Camera* cam = ft::Camera::main(scene());
    auto* physics = scene().system<ft::Physics>();
    if (!cam || !physics || !rippleFX) return;
    ft::Ray ray = cam->screenPointToRay(scene().service<ft::Input>().pointerPosition());
    auto hit = physics->raycast(ray.origin, ray.direction);
    if (!hit) return;
    ft::SceneObject& ripple = scene().spawn(rippleFX, hit->point);
    ripple.rotateLocal(ft::Quat::axisAngle({1, 0, 0}, 90 * ft::kDegToRad));
    scene().destroy(ripple, 1);
}

void GameController::CameraMove(ft::Vec3 targetPos) {
    ft::Camera* cam = ft::Camera::main(scene());
    if (!cam) return;
    float h = cam->object().position().y;
    scene().tweens().move(cam->object(), {targetPos.x, h, targetPos.z}, 0.6f).ease(ft::Ease::Linear);
}

const GameController::CarClass* GameController::carClasses() {
    static const GameController::CarClass table[3] = {
        {0, {&Wallet::taxi, 70, "pPrice", "tLevel", 0, 2}, "Unlock Taxi ", "Upgrade Taxi "},
        {1, {&Wallet::van, 90, "vPrice", "vLevel", 2, 3}, "Upgrade Van ", "Upgrade Van "},
        {2, {&Wallet::bus, 140, "bPrice", "bLevel", 3, 4}, "Unlock Bus ", "Upgrade Bus "},
    };
    return table;
}

}  // namespace game
