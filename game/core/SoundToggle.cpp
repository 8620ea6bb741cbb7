/*
 * Keeps the audio service, the stored choice and the label in step: the start applies the saved
 * value, and a click flips the live one, saves it and applies it through the same path.
 */
#include "game/core/SoundToggle.h"

#include "engine/audio/Audio.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"

namespace game {

void SoundToggle::onStart() { apply(scene().service<ft::Preferences>().getInt(kKey, 1) != 0); }

void SoundToggle::onPointerClick(const ft::PointerEvent&) { Toggle(); }

void SoundToggle::Toggle() {
    bool on = !scene().service<ft::Audio>().soundOn();
    scene().service<ft::Preferences>().setInt(kKey, on ? 1 : 0);
    apply(on);
}

void SoundToggle::apply(bool on) {
    scene().service<ft::Audio>().setSoundOn(on);
    if (label) label->text = on ? "Sound on" : "Sound off";
}

}  // namespace game
