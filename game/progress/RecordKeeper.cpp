/*
 * Feeds the town's record from two sources. Fares and purchases arrive through callbacks given to
 * the wallet, while wrecks and repairs are found each frame by comparing the fleet's running
 * counters with the values last seen. The record must be restored before anything is counted or
 * saved, so started_ is set last in onStart and guards the rest.
 */
#include "game/progress/RecordKeeper.h"

#include "engine/services/Preferences.h"
#include "game/core/GameController.h"

namespace game {

RecordKeeper* findRecordKeeper(ft::Scene& scene) {
    for (RecordKeeper* r : scene.components<RecordKeeper>()) return r;
    return nullptr;
}

void RecordKeeper::onStart() {
    auto& gc = GameController::Instance;
    if (!gc) return;
    wallet_ = gc->wallet();
    fleet_ = gc->fleet();
    record_.restore(scene().service<ft::Preferences>());
    // The baseline is taken here so that only later changes count: a counter at 3 now and 4 on the
    // next frame adds one.
    seenWrecked_ = fleet_->wrecked();
    seenRepaired_ = fleet_->repaired();
    ft::Ref<RecordKeeper> self(*this);
    // Inside the wallet's write: the fare's count and its money are saved together.
    wallet_->watch({[self](int fare) {
                        if (!self) return;
                        self->record_.countFare(fare);
                        self->save();
                    },
                    [self] {
                        if (!self) return;
                        self->record_.countCarBought();
                        self->save();
                    }});
    started_ = true;
}

void RecordKeeper::onFrame() {
    if (!started_ || !fleet_) return;
    record_.play(scene().time().unscaledDeltaTime);
    sinceSave_ += scene().time().unscaledDeltaTime;
    const long long wrecked = fleet_->wrecked() - seenWrecked_, repaired = fleet_->repaired() - seenRepaired_;
    seenWrecked_ = fleet_->wrecked();
    seenRepaired_ = fleet_->repaired();
    record_.countCrashes(wrecked);
    record_.countRepairs(repaired);
    if (wrecked > 0 || repaired > 0 || sinceSave_ >= saveEverySeconds) save();
}

void RecordKeeper::onDisable() { save(); }

void RecordKeeper::save() {
    // Before its start it holds nothing read from the save, and would write zeros over it.
    if (!started_) return;
    // Any save restarts the interval, so the timed save comes only after a stretch without a fare,
    // purchase, wreck or repair.
    sinceSave_ = 0;
    record_.save(scene().service<ft::Preferences>());
}

}  // namespace game
