#pragma once
// Routes the primary pointer to widgets. Add it to a scene (scene.addSystem<UiSystem>()); each
// frame, after the app's Input::beginFrame, it finds the topmost raycast-target widget under the
// pointer and calls the pointer hooks of every component on that widget's object:
//   onPointerEnter / onPointerExit   as the pointer moves onto and off a widget (a finger that
//                                    lifts leaves: exit follows its release);
//   onPointerDown                    on the widget under the point where a press began;
//   onPointerUp                      on release, to the widget that was pressed, wherever the
//                                    pointer is by then;
//   onPointerClick                   after that, when the release is over the pressed widget.
// Only the topmost widget is told, so a full-screen widget placed first, behind the others,
// catches exactly the presses on the play area.
#include "engine/life/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTree.h"

namespace ft {

struct PointerEvent;

class UiSystem : public SceneSystem {
public:
    void beginFrame(Scene& scene) override;

    // A raycast-target widget (the play area's catcher counts) is under the pointer this frame.
    bool isPointerOverWidget() const { return static_cast<bool>(over_); }
    Widget* hovered() const { return hovered_.get(); }
    Widget* pressed() const { return pressed_.get(); }

private:
    void setHovered(Ref<Widget> w, const PointerEvent& e);
    void press(Ref<Widget> w, const PointerEvent& e);
    void release(Ref<Widget> over, const PointerEvent& e);

    WidgetOrder order_;
    Ref<Widget> over_, hovered_, pressed_;
    bool pressActive_ = false;  // a press is held, on a widget or not
};

}  // namespace ft
