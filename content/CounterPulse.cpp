/*
 * Compares the wallet's balance with the last frame's and, on a rise, scales the counter up and
 * back along half a sine wave. The same pass spawns one burst per bought car.
 */
#include "content/CounterPulse.h"

#include "engine/math/Elementary.h"
#include "game/core/GameController.h"
#include "game/vehicles/carController.h"

namespace content {

namespace {
constexpr float kBurstLife = 0.9f;  // seconds
constexpr float kBurstScale = 12;   // a little larger than a crash's, which is 10
}  // namespace

void CounterPulse::onStart() {
    if (auto& gc = game::GameController::Instance) {
        wallet_ = gc->wallet();
        fleet_ = gc->fleet();
    }
}

void CounterPulse::onAfterFrame() {
    if (!wallet_ || !fleet_ || !counter) return;
    const double money = wallet_->balance();
    // The first reading only sets the baseline, as lastMoney_ starts at -1; a rise during a beat
    // restarts it.
    if (lastMoney_ >= 0 && money > lastMoney_) age_ = 0;
    lastMoney_ = money;
    if (age_ >= 0) {
        age_ += scene().deltaTime();
        const float t = age_ / length;
        counter->setLocalScale(ft::Vec3::uniform(t < 1 ? 1 + swell * ft::sin(t * ft::kPi) : 1));
        if (t >= 1) age_ = -1;
    }
    // The bought car once it has taken its place in the town.
    ft::SceneObject* bought = fleet_->boughtCar.get();
    const auto* car = bought ? bought->get<game::carController>() : nullptr;
    // burstFor_ keeps the burst from repeating every frame while boughtCar still names the same
    // car.
    if (car && car->started() && bought != burstFor_.get() && purchaseBurst) {
        burstFor_ = *bought;
        ft::SceneObject& fx = scene().spawn(purchaseBurst, bought->position());
        fx.setLocalScale(ft::Vec3::uniform(kBurstScale));
        scene().destroy(fx, kBurstLife);
    }
}

}  // namespace content
