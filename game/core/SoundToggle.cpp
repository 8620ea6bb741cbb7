/*
 * Keeps the saved choice, the run's sound and the label in step, with start and click both ending
 * in the same apply step.
 */
#include "game/core/SoundToggle.h"

#include "engine/audio/Audio.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
bool savedOn(const ft::Preferences& prefs) { return prefs.getInt(SoundToggle::kKey, 1) != 0; }
}  // namespace

void SoundToggle::applySaved(const ft::Preferences& prefs, ft::Audio& audio) { audio.setSoundOn(savedOn(prefs)); }

void SoundToggle::onStart() { apply(savedOn(scene().service<ft::Preferences>())); }

void SoundToggle::onPointerClick(const ft::PointerEvent&) { Toggle(); }

void SoundToggle::Toggle() {
    // Flips the live sound state, not the saved number, so a click changes what is heard even if
    // the two differ.
    bool on = !scene().service<ft::Audio>().soundOn();
    scene().service<ft::Preferences>().setInt(kKey, on ? 1 : 0);
    apply(on);
}

void SoundToggle::apply(bool on) {
    scene().service<ft::Audio>().setSoundOn(on);
    if (label) label->text = on ? "Sound on" : "Sound off";
}

}  // namespace game
