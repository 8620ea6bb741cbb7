/*
 * Runs a repeating repair cycle: enabling the component starts a tween on fill_, each update
 * copies that to the slider, and completion hands the front of the fleet's queue to the controller
 * and schedules the next round.
 */
#include "game/vehicles/RepairController.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"

namespace game {

void RepairController::setFill(float f) {
    if (slider) slider->fillAmount = f;
}

void RepairController::onCreate() {
    controller_ = GameController::Instance;
    if (controller_) fleet_ = controller_->fleet();
}

void RepairController::onFrame() {
    if (rapairTxt && fleet_) rapairTxt->text = std::to_string(fleet_->carsLeftToRepair());
}

void RepairController::onEnable() { RepairCars(); }

void RepairController::RepairCars() {
    auto& tweens = scene().tweens();
    tweens.stop(fillTween_);  // neither completes nor repairs
    fill_ = 0;
    setFill(0);
    // A restart still pending from the pause would otherwise reset the new bar partway.
    cancelInvoke("RepairCars");
    fillTween_ = tweens
                     .value(
                         object(), [this] { return fill_; }, [this](float f) { fill_ = f; }, 1, 5)
                     .onUpdate([this] { setFill(fill_); })
                     .onComplete([this] {
                         setFill(fill_);
                         GameController* gc = controller_.get();
                         // An empty queue ends the cycle: nothing is scheduled, and the next
                         // onEnable starts it again.
                         if (!gc || fleet_->repairQueue().empty()) return;
                         gc->AddRePairableCars(fleet_->repairQueue().front());
                         invoke(&RepairController::RepairCars, "RepairCars", 1);
                     })
                     .id();
}

// Stopping the tween here keeps a half-filled bar from completing a repair after the panel is
// disabled.
void RepairController::onDisable() {
    scene().tweens().stop(fillTween_);
    if (fleet_) fleet_->clearRepairs();
}

}  // namespace game
