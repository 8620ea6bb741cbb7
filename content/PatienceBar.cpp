#include "content/PatienceBar.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/passengers/OPController.h"

namespace content {

namespace {
constexpr const char* kGiveUpTimer = "ResetMode";
}

double PatienceBar::secondsLeft() const {
    const auto* op = object().get<game::OPController>();
    if (!op) return -1;
    const double now = scene().time().time;
    if (!dueKnown_ || dueRead_ != op->timerChanges() || (due_ >= 0 && due_ <= now)) {
        due_ = op->invokeDue(kGiveUpTimer);
        dueRead_ = op->timerChanges();
        dueKnown_ = true;
    }
    return due_ < 0 ? -1 : std::max(0.0, due_ - now);
}

void PatienceBar::onAfterFrame() {
    const auto* op = object().get<game::OPController>();
    if (!op || !fill) return;
    if (!op->isWaiting()) {
        whole_ = 0;
        return;
    }
    const double left = secondsLeft();
    if (left < 0) {
        // Held while a car is led here, or already given up: nothing drains.
        fill->fillAmount = op->patienceHeld() ? 1.0f : 0.0f;
        fill->color = calm;
        whole_ = 0;
        return;
    }
    // A timer armed again (let go after a hold) starts a new whole wait.
    if (left > whole_) whole_ = left;
    fill->fillAmount = whole_ > 0 ? static_cast<float>(left / whole_) : 0.0f;
    fill->color = left <= kRedWithin ? urgent : calm;
}

}  // namespace content
