#pragma once
// Where the mix goes: a fixed number of voices, each playing one clip at a gain and a pitch.
// The scene's sources are mapped onto voices every frame (AudioSource.h); a device only plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"

namespace ft {

class AudioDevice {
public:
    // More voices than this would only add hum to hum: the loudest sources get them.
    static constexpr int kVoices = 12;

    virtual ~AudioDevice() = default;
    // Starts `clip` on `voice` (0..kVoices-1) from `offset` seconds, replacing what it played.
    // The clip outlives the device (the Audio service owns both, clips first).
    virtual void play(int voice, const Clip& clip, bool loop, float offset) = 0;
    virtual void set(int voice, float gain, float pitch) = 0;
    virtual void stop(int voice) = 0;
    // The gain of the whole mix: 0 silences every voice at once.
    virtual void setMasterGain(float gain) = 0;
    // Real-time devices play on their own; a loopback device renders `seconds` of the mix here.
    virtual void advance(float /*seconds*/) {}
    // What a loopback device rendered so far: interleaved stereo at Clip::kRate. Empty otherwise.
    virtual const std::vector<float>& rendered() const {
        static const std::vector<float> none;
        return none;
    }
};

// Plays nothing: headless runs, and a machine with no sound device.
class SilentDevice : public AudioDevice {
public:
    void play(int, const Clip&, bool, float) override {}
    void set(int, float, float) override {}
    void stop(int) override {}
    void setMasterGain(float) override {}
};

// OpenAL (OpenAL Soft on the desktop, Web Audio on the page). Null with a one-line `error` when
// no device opens.
std::unique_ptr<AudioDevice> openOpenAlDevice(std::string& error);
// OpenAL Soft's loopback device: the same mixer, rendered into memory at each advance(). Null
// with `error` where there is no loopback (the page).
std::unique_ptr<AudioDevice> openLoopbackDevice(std::string& error);

}  // namespace ft
