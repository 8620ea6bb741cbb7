/*
 * Keeps clips by name and reduces the two silencing switches to one master gain, which goes to the
 * device again on construction and after every change, so either switch alone is enough to silence
 * the mix.
 */
#include "engine/audio/Audio.h"

namespace ft {

Audio::Audio() : Audio(std::make_unique<SilentDevice>()) {}

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) { applyGain(); }

void Audio::addClip(std::string name, Clip clip) { clips_.insert_or_assign(std::move(name), std::move(clip)); }

const Clip* Audio::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void Audio::setSoundOn(bool on) {
    soundOn_ = on;
    applyGain();
}

void Audio::setSuspended(bool suspended) {
    suspended_ = suspended;
    applyGain();
}

void Audio::applyGain() { device_->setMasterGain(soundOn_ && !suspended_ ? 1.0f : 0.0f); }

}  // namespace ft
