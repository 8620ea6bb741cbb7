/*
 * Watches the car after each frame and turns a change in its refused class into one burst of icon,
 * text, sound and shake. onAfterFrame compares that class with shown_ and calls begin when they
 * differ. begin zeroes age_ and finds the passenger's panel; the following frames advance age_ and
 * place both panels from it.
 */
#include "content/RefusalNotice.h"

#include <cmath>

#include "content/Palette.h"
#include "content/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Elementary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace content {

namespace {

constexpr float kShakeWidth = 0.9f;     // world units either way, on the passenger's panel
constexpr float kShakeRate = 9;         // swings per second
constexpr float kCarPanelShake = 0.5f;  // world units either way, on the car's panel

// A sine that fades linearly to nothing at kShake, so the panel settles without a jump. With width
// 0.9 the first peak, at 1/36 s, is about 0.85.
float swing(float age, float width) {
    const float fade = 1 - age / RefusalNotice::kShake;
    return width * fade * ft::sin(age * kShakeRate * 2 * ft::kPi);
}

}  // namespace

std::string refusalReason(game::CarClass wanted) { return std::string("Needs a ") + game::carClassLabel(wanted); }

void RefusalNotice::begin(game::CarClass wanted) {
    shown_ = wanted;
    age_ = 0;
    if (icon) icon->sprite = classIcon(wanted);
    if (reason) reason->text = refusalReason(wanted);
    ft::playOneShot(scene(), clips::kRefusal);
    const auto* car = object().get<game::carController>();
    ft::SceneObject* passenger = car ? car->refusedPassenger.get() : nullptr;
    const auto* op = passenger ? passenger->get<game::OPController>() : nullptr;
    passengerPanel_ = op ? op->infoPanel : ft::Ref<ft::SceneObject>();
    if (passengerPanel_) panelX_ = passengerPanel_->localPosition().x;
}

void RefusalNotice::onAfterFrame() {
    const auto* car = object().get<game::carController>();
    if (!car) return;
    const std::optional<game::CarClass> wanted = car->inPlay() ? car->refusedFor : std::nullopt;
    // An empty shown_ differs from any class, so a first refusal starts here; the same class on
    // later frames does not restart the sound.
    if (wanted && wanted != shown_) begin(*wanted);
    if (!wanted) shown_.reset();
    if (panel) panel->setActive(shown_.has_value());
    if (!shown_) return;
    age_ += scene().deltaTime();
    const bool shaking = age_ < kShake;
    if (passengerPanel_) {
        ft::Vec3 at = passengerPanel_->localPosition();
        // Offset from the stored x, not the current one, or the swings would add up frame by
        // frame.
        passengerPanel_->setLocalPosition({shaking ? panelX_ + swing(age_, kShakeWidth) : panelX_, at.y, at.z});
        if (!shaking) passengerPanel_.reset();
    }
    if (panel) {
        ft::Vec3 at = panel->localPosition();
        panel->setLocalPosition({shaking ? swing(age_, kCarPanelShake) : 0, at.y, at.z});
    }
}

}  // namespace content
