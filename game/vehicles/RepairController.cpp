#include "game/vehicles/RepairController.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"

namespace game {

void RepairController::setFill(float f) {
    if (slider) slider->fillAmount = f;
}

void RepairController::onFrame() {
    if (rapairTxt && GameController::Instance)
        rapairTxt->text = std::to_string(GameController::Instance->carsLeftToRepair);
}

void RepairController::onEnable() { RepairCars(); }

void RepairController::RepairCars() {
    auto& tweens = scene().tweens();
    tweens.stop(fillTween_);  // neither completes nor repairs
    fill_ = 0;
    setFill(0);
    cancelInvoke("RepairCars");
    fillTween_ = tweens
                     .value(
                         object(), [this] { return fill_; }, [this](float f) { fill_ = f; }, 1, 5)
                     .onUpdate([this] { setFill(fill_); })
                     .onComplete([this] {
                         setFill(fill_);
                         GameController* gc = GameController::Instance.get();
                         if (!gc || gc->repairQueue.empty()) return;
                         gc->AddRePairableCars(gc->repairQueue.front());
                         invoke(&RepairController::RepairCars, "RepairCars", 1);
                     })
                     .id();
}

void RepairController::onDisable() {
    scene().tweens().stop(fillTween_);
    if (GameController* gc = GameController::Instance.get()) {
        gc->repairCursor = 0;
        gc->carsLeftToRepair = 0;
        gc->repairQueue.clear();
    }
}

}  // namespace game
