/*
 * Samples the running game after a frame and turns differences between samples into printed lines
 * and counts. Until the game scene is up it follows the loading label; after that it compares each
 * passenger and car with the state remembered from the previous pass, then prints a status line
 * when one is due. The counts are therefore only as fine as the sampling: a change that comes and
 * goes between two calls is not seen. The summary prints the counts gathered so far and can be
 * asked for outside the game too.
 */
#include "app/harness/Watcher.h"

#include <ostream>

#include "app/Runtime.h"
#include "engine/math/Saturate.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace app {

namespace {

// GaveUp is never read off a passenger: watchGame derives it from a wait that ended in walking.
enum PassengerState { Walking, Waiting, GaveUp, Hired };
enum CarState { Driving, Stopped, Wrecked };

// Converting a float outside the int64_t range with a plain cast is undefined behaviour, hence the
// saturating cast.
std::string money(float m) { return "$" + game::CurrentMoneyText::GetMoneyFormatted(ft::saturatingCast<int64_t>(m)); }

PassengerState passengerState(const game::OPController& p) {
    // Waiting is tested first, so it wins whatever the collider says.
    if (p.isWaiting()) return Waiting;
    auto* capsule = p.object().get<ft::CapsuleCollider>();
    if (capsule && !capsule->enabled()) return Hired;  // boarding turns the passenger's collider off
    return Walking;
}

}  // namespace

void Watcher::afterFrame(Runtime& runtime) {
    if (!runtime.scene()) return;
    if (!runtime.inGame()) return watchLoading(runtime);
    game::GameController* gc = runtime.controller();
    if (!gameUp_) {
        if (!gc || !gc->started()) return;  // the saved progress is restored when it starts
        gameUp_ = true;
        out_ << "game scene up at frame " << runtime.frames() << ": money " << (gc ? money(gc->wallet().balance()) : "?")
             << ", fleet " << (gc ? gc->wallet().taxi.level : 0) << " taxi, " << (gc ? gc->wallet().van.level : 0)
             << " van, " << (gc ? gc->wallet().bus.level : 0) << " bus\n";
        // The first status comes 30 seconds of scene time after the town is up: up at 12.4 means
        // due at 42.4.
        nextStatus_ = runtime.scene()->time().time + 30;
    }
    watchGame(runtime);
    if (runtime.scene()->time().time >= nextStatus_) {
        status(runtime);
        // Stepping from the due time rather than from now keeps the beat: a status due at 42.4 but
        // printed at 42.5 is still followed by one at 72.4.
        nextStatus_ += 30;
    }
}

void Watcher::watchLoading(Runtime& runtime) {
    ft::SceneObject* label = runtime.scene()->find("LoadingText");
    auto* text = label ? label->get<ft::Text>() : nullptr;
    if (!text || text->text == lastLoadingText_) return;
    // The text changes every frame while the bar fills; a quarter-second beat is enough to watch.
    double now = runtime.scene()->time().time;
    // Nothing remembered yet means the first text is printed at once, without waiting for the
    // beat.
    bool first = lastLoadingText_.empty();
    lastLoadingText_ = text->text;
    if (!first && now < nextLoadingPrint_) return;
    nextLoadingPrint_ = now + 0.25;
    out_ << "loading: " << lastLoadingText_ << '\n';
}

void Watcher::watchGame(Runtime& runtime) {
    ft::Scene& scene = *runtime.scene();
    passengerState_.beginPass();
    for (auto* p : scene.components<game::OPController>()) {
        const void* key = p->lifeToken();
        int now = passengerState(*p);
        const int* last = passengerState_.last(key);
        // A passenger not seen before counts as having walked, so one first met already waiting
        // still adds to passengersStopped.
        int before = last ? *last : Walking;
        if (now == Waiting && before != Waiting) ++counts_.passengersStopped;
        // The end of a wait is told apart by what follows it: Walking, Waiting, Walking counts one
        // stop and one giving up, while Walking, Waiting, Hired counts one stop and one hire.
        if (before == Waiting && now == Walking) {
            ++counts_.passengersGaveUp;
            now = GaveUp;
        }
        if (before == GaveUp && now == Walking) now = GaveUp;
        if (now == Hired && before != Hired) ++counts_.passengersHired;
        passengerState_.set(key, now);
    }
    passengerState_.endPass();

    carState_.beginPass();
    for (auto* car : scene.components<game::carController>()) {
        const void* key = car->lifeToken();
        ft::SceneObject* body = car->object().child(0);
        bool agentOn = car->_agent && car->_agent->enabled();
        // An inactive first child marks a wreck and outranks the agent, so a wrecked car is not
        // taken for a stopped one.
        int now = body && !body->activeSelf() ? Wrecked : agentOn ? Driving : Stopped;
        // A car seen for the first time only has its state stored; counting needs an earlier state
        // to compare with.
        if (const int* before = carState_.last(key)) {
            if (now == Wrecked && *before != Wrecked) ++counts_.carsWrecked;
            // Only the pass where the agent goes from on to off can count, so a car that stays
            // parked adds one stop, not one per frame.
            if (now == Stopped && *before == Driving && car->carMode == game::carController::CarControlMode::IDL)
                ++counts_.parkingStops;
        }
        carState_.set(key, now);
    }
    carState_.endPass();
}

void Watcher::status(Runtime& runtime) {
    ft::Scene& scene = *runtime.scene();
    game::GameController* gc = runtime.controller();
    int waiting = 0, passengers = 0;
    for (auto* p : scene.components<game::OPController>()) {
        ++passengers;
        waiting += p->isWaiting();
    }
    out_ << "t=" << static_cast<long long>(scene.time().time) << "s money "
         << (gc ? money(gc->wallet().balance()) : "?") << ", " << scene.components<game::carController>().size()
         << " cars, " << passengers << " passengers (" << waiting << " waiting)\n";
}

void Watcher::summary(Runtime& runtime) {
    // Outside the game there is no balance to show, so the money reads "?" while the counts are
    // still printed.
    game::GameController* gc = runtime.inGame() ? runtime.controller() : nullptr;
    out_ << "summary: " << counts_.passengersStopped << " passengers stopped and waited, " << counts_.passengersGaveUp
         << " gave up, " << counts_.passengersHired << " were hired; " << counts_.parkingStops << " parking stops; "
         << counts_.carsWrecked << " cars wrecked; money " << (gc ? money(gc->wallet().balance()) : "?") << '\n';
}

}  // namespace app
