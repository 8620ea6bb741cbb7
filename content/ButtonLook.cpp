/*
 * Tints a button's image from two flags, pressed and hovered, which pointer listeners set and
 * clear. Each change recomputes the colour from the one captured at first use, so tints never
 * build up.
 */
#include "content/ButtonLook.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/input/ButtonListeners.h"

namespace content {

namespace {
constexpr float kPressedShade = 0.72f;
constexpr ft::Color kHoverLight = ft::Color::rgb(255, 236, 179);
constexpr float kHoverMix = 0.45f;
}  // namespace

void ButtonLook::onStart() { capture(); }

void ButtonLook::capture() {
    // Once, at the start or at a press that comes before it.
    if (captured_) return;
    // Set even when no Image is found, so the lookup is not repeated and later changes do nothing.
    captured_ = true;
    image_ = object().get<ft::Image>();
    button_ = object().get<ft::Button>();
    if (image_) base_ = image_->color;
}

void ButtonLook::onFrame() {
    // A missing Button counts as not interactable; with both flags clear, the image is left
    // untouched.
    if ((pressed_ || hovered_) && !(button_ && button_->interactable)) {
        pressed_ = hovered_ = false;
        apply();
    }
}

void ButtonLook::Press() {
    pressed_ = true;
    apply();
}

void ButtonLook::Release() {
    pressed_ = false;
    apply();
}

void ButtonLook::Enter() {
    hovered_ = true;
    apply();
}

void ButtonLook::Exit() {
    hovered_ = false;
    apply();
}

void ButtonLook::apply() {
    // Must precede the first tint, or a press before onStart would make the tinted colour the
    // base.
    capture();
    if (!image_) return;
    ft::Color c = base_;
    if (hovered_ && !pressed_) {
        // Moves each channel 45% towards the light: 0.2 against 1.0 gives 0.56.
        c = {c.r + (kHoverLight.r - c.r) * kHoverMix, c.g + (kHoverLight.g - c.g) * kHoverMix,
             c.b + (kHoverLight.b - c.b) * kHoverMix, c.a};
    }
    // Pressed wins over hover: c is still the base here, so 0.5 becomes 0.36.
    if (pressed_) c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    image_->color = c;
}

ButtonLook& addButtonLook(ft::SceneObject& button) {
    auto& look = button.add<ButtonLook>();
    ft::Ref<ButtonLook> ref(look);
    // The handlers hold a Ref and test it, so a call after the look is gone does nothing.
    auto call = [ref](void (ButtonLook::*fn)()) {
        return [ref, fn] {
            if (ref) (ref.get()->*fn)();
        };
    };
    button.add<game::ButtonPointerDownListener>().onPointerDownEvent.add(call(&ButtonLook::Press));
    button.add<game::ButtonPointerUpListener>().onPointerUpEvent.add(call(&ButtonLook::Release));
    button.add<game::ButtonPointerEnterListener>().onPointerEnterEvent.add(call(&ButtonLook::Enter));
    button.add<game::ButtonPointerExitListener>().onPointerExitEvent.add(call(&ButtonLook::Exit));
    return look;
}

}  // namespace content
