#include "game/core/GameController.h"

#include <cmath>

#include "engine/math/Saturate.h"
#include "engine/services/EventLog.h"
#include "engine/services/Preferences.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/audio/AudioSource.h"
#include "engine/view/Camera.h"
#include "game/vehicles/carController.h"

namespace game {

Ref<GameController> GameController::Instance;

// What differs between the three car purchases.
struct GameController::CarClass {
    int carNumber;
    int GameController::*level;
    double GameController::*price;
    int priceStep;
    const char* priceKey;
    const char* levelKey;
    int unlockFrom, unlockTo;
    const char* progressionName;
    const char* attributionValue;
};

void GameController::onCreate() {
    audioSource = object().get<ft::AudioSource>();
    if (!Instance) Instance = Ref<GameController>(this);
    if (hudPanel && !hudPanel->activeSelf()) hudPanel->setActive(true);
    if (tapIcone && tapIcone->activeSelf()) tapIcone->setActive(false);
    for (auto& d : dropLocation)
        if (d) d->setActive(false);
    if (repairPanel) repairPanel->setActive(false);
}

void GameController::onStart() {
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
    if (!Cars) return;
    // The reset points are the registered controller's, as every car reads the scene lists there.
    const auto& points = Instance ? Instance->resetLocation : resetLocation;
    if (auto e = carEntry_.next(scene(), points)) {
        SceneObject& car = scene().spawn(Cars, e->at);
        if (auto* cc = car.get<carController>()) cc->currentCarNumber = e->carNumber;
        if (e->bought) boughtCar = car;  // shown when it comes in, which may be a while after the purchase
    }
}

void GameController::LoadData() {
    auto& prefs = scene().service<ft::Preferences>();
    double saved = prefs.getFloat("totalMoney", 0);
    totalMoney = saved == 0 ? 30 : saved;
    pPrice = prefs.getFloat("pPrice", pPrice);
    pLevel = prefs.getInt("pLevel", pLevel);
    // The taxi's price has no key of its own: saves keep it under the premier's "pPrice".
    tPrice = prefs.getFloat("pPrice", tPrice);
    // Each class restores its counter and spawns its fleet; the unlock level climbs one step
    // per class, and only from the step before it.
    for (int k = 0; k < 3; ++k) {
        const CarClass& c = carClasses()[k];
        if (k > 0) this->*c.price = prefs.getFloat(c.priceKey, this->*c.price);
        this->*c.level = prefs.getInt(c.levelKey, this->*c.level);
        for (int i = 0; i < this->*c.level; ++i) {
            spawnCar(c.carNumber);
            if (maxUnlockCarLevel == c.unlockFrom) maxUnlockCarLevel = c.unlockTo;
        }
    }
}

void GameController::onFrame() {
    letCarsIn();
    carsLeftToRepair = static_cast<int>(repairQueue.size()) - repairCursor;
    if (!repairPanel) return;
    if (carsLeftToRepair != 0 && !repairPanel->activeSelf()) repairPanel->setActive(true);
    else if (carsLeftToRepair == 0 && repairPanel->activeSelf()) repairPanel->setActive(false);
}

void GameController::onAfterFrame() {
    scene().timeScale().value = currentScale;
    if (currentScale > 1.01f) currentScale -= 0.3f * scene().deltaTime();
}

void GameController::onDisable() { saveMoney(); }

void GameController::saveMoney() { scene().service<ft::Preferences>().setFloat("totalMoney", totalMoney); }

void GameController::AddMoney(double money) {
    totalMoney = totalMoney + ft::saturatingCast<int>(std::floor(money));
    saveMoney();
}

void GameController::buyCar(const CarClass& c) {
    spawnCar(c.carNumber, true);
    int L = this->*c.level + 1;
    this->*c.level = L;
    double before = this->*c.price;
    totalMoney = totalMoney - before;
    this->*c.price = before + static_cast<double>(L) * c.priceStep;
    {
        // One save for price, counter and money: an abrupt end mid-purchase must not leave a
        // price without its counter, or the new fleet with the old money.
        auto& prefs = scene().service<ft::Preferences>();
        ft::PrefsBatch purchase(prefs);
        prefs.setFloat(c.priceKey, this->*c.price);
        prefs.setInt(c.levelKey, L);
        saveMoney();
    }
    if (tapIcone) tapIcone->setActive(false);
    if (maxUnlockCarLevel == c.unlockFrom) maxUnlockCarLevel = c.unlockTo;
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
    spawnCar(repairQueue[repairCursor]);
    repairCursor += 1;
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
        {0, &GameController::tLevel, &GameController::tPrice, 70, "pPrice", "tLevel", 0, 2, "Unlock Taxi ",
         "Upgrade Taxi "},
        {1, &GameController::vLevel, &GameController::vPrice, 90, "vPrice", "vLevel", 2, 3, "Upgrade Van ",
         "Upgrade Van "},
        {2, &GameController::bLevel, &GameController::bPrice, 140, "bPrice", "bLevel", 3, 4, "Unlock Bus ",
         "Upgrade Bus "},
    };
    return table;
}

}  // namespace game
