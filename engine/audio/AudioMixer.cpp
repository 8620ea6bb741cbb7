#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace ft {

AudioMixer& AudioMixer::of(Scene& scene) {
    if (auto* m = scene.system<AudioMixer>()) return *m;
    AudioMixer& m = scene.addSystem<AudioMixer>();
    m.scene_ = &scene;
    return m;
}

void AudioMixer::add(AudioSource& s) { sources_.push_back(&s); }

void AudioMixer::remove(AudioSource& s) {
    std::erase(sources_, &s);
    if (s.voice_ >= 0) {
        scene_->service<Audio>().device().stop(s.voice_);
        voices_[s.voice_] = nullptr;
        s.voice_ = -1;
    }
}

void AudioMixer::endFrame(Scene& scene) {
    Audio& audio = scene.service<Audio>();
    // A paused town is silent but for the menu's clicks; each sound goes on from where it was on
    // resume.
    const bool paused = scene.paused();
    auto runs = [paused](const AudioSource* s) { return s->playing_ && (!paused || s->playsWhilePaused); };
    std::vector<AudioSource*> chosen;
    for (AudioSource* s : sources_)
        if (runs(s) && s->volume_ > 0 && audio.clip(s->clip)) chosen.push_back(s);
    if (chosen.size() > AudioDevice::kVoices) {
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const AudioSource* a, const AudioSource* b) { return a->volume_ > b->volume_; });
        chosen.resize(AudioDevice::kVoices);
    }
    assignVoices(audio.device(), chosen);

    const float dt = scene.time().unscaledDeltaTime;
    for (AudioSource* s : sources_) {
        if (!runs(s)) continue;
        const Clip* clip = audio.clip(s->clip);
        float length = clip ? clip->seconds() : 0;
        s->time_ += dt * std::max(s->pitch, 0.0f);
        if (s->time_ < length) continue;
        if (s->loop && length > 0) {
            s->time_ = std::fmod(s->time_, length);
        } else {
            // Its voice is let go but not stopped: the device may be behind the game's clock (on the
            // page by a whole audio block) and still be playing the clip's end.
            if (s->voice_ >= 0) voices_[s->voice_] = nullptr;
            s->voice_ = -1;
            s->playing_ = false;
            if (s->destroyWhenDone) scene.destroy(s->object());
        }
    }
}

void AudioMixer::assignVoices(AudioDevice& device, const std::vector<AudioSource*>& chosen) {
    for (int v = 0; v < AudioDevice::kVoices; ++v) {
        AudioSource* held = voices_[v];
        if (held && std::find(chosen.begin(), chosen.end(), held) == chosen.end()) {
            device.stop(v);
            held->voice_ = -1;
            voices_[v] = nullptr;
        }
    }
    Audio& audio = scene_->service<Audio>();
    for (AudioSource* s : chosen) {
        if (s->voice_ < 0) {
            // Free voices are taken in turn, so one let go a moment ago finishes its clip.
            int v = nextVoice_;
            while (voices_[v]) v = (v + 1) % AudioDevice::kVoices;
            nextVoice_ = (v + 1) % AudioDevice::kVoices;
            s->voice_ = v;
            voices_[v] = s;
            s->voiceSerial_ = s->serial_ - 1;  // not started yet
        }
        if (s->voiceSerial_ != s->serial_) {
            device.play(s->voice_, *audio.clip(s->clip), s->loop, s->time_);
            s->voiceSerial_ = s->serial_;
        }
        device.set(s->voice_, s->volume_, std::clamp(s->pitch, 0.25f, 4.0f));
    }
}

}  // namespace ft
