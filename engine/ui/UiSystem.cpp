#include "engine/ui/UiSystem.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/WidgetTree.h"

namespace ft {

void UiSystem::beginFrame(Scene& scene) {
    const Input& input = scene.service<Input>();
    PointerEvent e{input.pointerPosition(), input.pointerId(), input.pressPosition()};
    // Refs, not pointers: any hook below may destroy a widget.
    Ref<Widget> under = topmostWidgetAt(order_.of(scene), e.position);
    over_ = input.pointerPresent() ? under : nullptr;

    // The edges are flags of one frame: a release ends an earlier press before a new press
    // starts, and a press and release fed within one frame make a whole click.
    bool pressed = input.primaryPressed(), released = input.primaryReleased();
    if (released && pressActive_) release(under, e);
    if (pressed) {
        // Hooks above may have changed the tree: of() gathers again if so.
        Ref<Widget> target = topmostWidgetAt(order_.of(scene), e.pressPosition);
        setHovered(target, e);
        press(target, e);
    }
    if (released && pressActive_ && !input.primaryHeld()) release(under, e);
    setHovered(over_, e);
}

void UiSystem::setHovered(Ref<Widget> w, const PointerEvent& e) {
    if (hovered_ == w) return;
    if (hovered_) hovered_->object().send<&Hooks::pointerExit>(e);
    hovered_ = w;
    if (w) w->object().send<&Hooks::pointerEnter>(e);
}

void UiSystem::press(Ref<Widget> w, const PointerEvent& e) {
    pressActive_ = true;
    pressed_ = w;
    if (w) w->object().send<&Hooks::pointerDown>(e);
}

void UiSystem::release(Ref<Widget> over, const PointerEvent& e) {
    pressActive_ = false;
    Ref<Widget> w = std::exchange(pressed_, Ref<Widget>());
    if (!w) return;
    w->object().send<&Hooks::pointerUp>(e);
    if (w && w == over && w->isActiveAndEnabled()) w->object().send<&Hooks::pointerClick>(e);
}

}  // namespace ft
