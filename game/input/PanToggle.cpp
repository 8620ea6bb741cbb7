/*
 * A click on the button reads the saved pan choice, stores its opposite, hands it to the PanZoom
 * components in the scene and rewrites the caption. No copy is kept here, so the next click works
 * from the stored value.
 */
#include "game/input/PanToggle.h"

#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "game/input/PanZoom.h"

namespace game {

bool PanToggle::savedDrag(const ft::Preferences& prefs) { return prefs.getInt(kKey, 0) == 1; }

const char* PanToggle::caption(bool drag) { return drag ? "Pan: drag" : "Pan: joystick"; }

void PanToggle::onStart() { show(savedDrag(scene().service<ft::Preferences>())); }

void PanToggle::onPointerClick(const ft::PointerEvent&) { Toggle(); }

void PanToggle::Toggle() {
    const bool drag = !savedDrag(scene().service<ft::Preferences>());
    scene().service<ft::Preferences>().setInt(kKey, drag ? 1 : 0);
    for (auto* pan : scene().components<PanZoom>()) pan->dragPan = drag;
    show(drag);
}

void PanToggle::show(bool drag) {
    if (label) label->text = caption(drag);
}

}  // namespace game
