/*
 * Animates a money label after one call: Show sets the text and restarts the clock, and each frame
 * then derives scale, height and opacity from the age.
 */
#include "game/effects/FarePop.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"

namespace game {

void FarePop::Show(float fare) {
    if (auto* t = object().get<ft::Text>())
        t->text = "+$" + CurrentMoneyText::GetMoneyFormatted(static_cast<int64_t>(fare));
    startY_ = object().localPosition().y;
    age_ = 0;
    shown_ = true;
    object().setLocalScale({});
    // The same life paces the fade in onFrame, so set it before Show.
    scene().destroy(object(), life);
}

void FarePop::onFrame() {
    if (!shown_) return;
    age_ += scene().deltaTime();
    float t = std::clamp(age_ / life, 0.0f, 1.0f);
    // Pops past full size in the first fifth, settles, and fades over the last half.
    float pop =
        t < 0.2f ? ft::sin(t / 0.2f * ft::kPi * 0.5f) * 1.25f : 1.25f - 0.25f * std::min(1.0f, (t - 0.2f) / 0.15f);
    object().setLocalScale(ft::Vec3::uniform(pop));
    ft::Vec3 p = object().localPosition();
    // Eases out: at t = 0.5 the label has climbed 0.75 of rise, 10.5 of the default 14.
    object().setLocalPosition({p.x, startY_ + rise * (1 - (1 - t) * (1 - t)), p.z});
    if (auto* text = object().get<ft::Text>()) text->color.a = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) / 0.5f;
}

}  // namespace game
