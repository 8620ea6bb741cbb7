/*
 * Passes a component's switches and named timers on to its scene. A timer is scheduled with the
 * epoch its name has at that moment, and the queries ask with the current epoch, so raising the
 * epoch disowns earlier runs. Scheduling and querying need an attached component, since they go
 * through its scene pointer.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ft {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && !dead_) scene().componentEnabledChanged(*this, on);
}

void Component::setHearsTriggerStays(bool on) {
    if (hearsStays_ == on) return;
    hearsStays_ = on;
    // The count covers live components with the hook and the flag; destroyComponentsOf takes a
    // dying one off itself.
    if (!object_ || dead_ || !hooks_->triggerStay) return;
    if (on) ++object_->stayHearers_;
    else --object_->stayHearers_;
}

uint32_t Component::timerEpoch(uint32_t nameId) const {
    for (auto& [id, epoch] : timerEpochs_)
        if (id == nameId) return epoch;
    // A name never cancelled has no entry; its first cancel stores 1.
    return 0;
}

uint32_t Component::bumpTimerEpoch(uint32_t nameId) {
    ++timerChanges_;
    for (auto& [id, epoch] : timerEpochs_)
        if (id == nameId) return ++epoch;
    timerEpochs_.emplace_back(nameId, 1);
    return 1;
}

void Component::invokeMethod(Method fn, const char* name, float delay) {
    uint32_t id = timerNameId(name);
    Scene& s = scene();
    ++timerChanges_;
    s.timers().schedule(*this, fn, id, timerEpoch(id), s.time().time + delay);
}

void Component::cancelInvoke(const char* name) { bumpTimerEpoch(timerNameId(name)); }

bool Component::isInvoking(const char* name) const {
    uint32_t id = timerNameId(name);
    return scene().timers().hasPending(*this, id, timerEpoch(id));
}

double Component::invokeDue(const char* name) const {
    uint32_t id = timerNameId(name);
    return scene().timers().dueOf(*this, id, timerEpoch(id));
}

double Component::invokeTimeLeft(const char* name) const {
    const double due = invokeDue(name);
    return due < 0 ? -1 : std::max(0.0, due - scene().time().time);
}

}  // namespace ft
