// The OpenAL back end, one code for the desktop (OpenAL Soft) and the page (Emscripten's OpenAL
// over Web Audio). Sources sit at the listener with no distance model: the game sets every gain.
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace ft {

namespace {

// Keeps one OpenAL source per voice and one buffer per clip, and owns the device and context it is
// given, closing both at the end.
class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback)
        : device_(device), context_(context), loopback_(loopback) {
        alcMakeContextCurrent(context_);
        alDistanceModel(AL_NONE);
        alGenSources(kVoices, sources_);
        for (ALuint s : sources_) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
        }
    }

    ~OpenAlDevice() override {
        // The order matters: OpenAL refuses to delete a buffer that a source still uses, so the
        // sources go before the buffers, and the context is released before it is destroyed and
        // its device closed.
        alSourceStopv(kVoices, sources_);
        alDeleteSources(kVoices, sources_);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void play(int voice, const Clip& clip, bool loop, float offset) override {
        ALuint s = sources_[voice];
        // A source takes a new buffer only when it is not playing, so the stop has to come first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip.seconds()));
        alSourcePlay(s);
        // No gain or pitch from the mixer is near -1, so the next set() sends both values for the
        // new clip.
        gain_[voice] = pitch_[voice] = -1;
    }

    // Only changes go out: on the page each call crosses into JavaScript.
    void set(int voice, float gain, float pitch) override {
        // The comparison is with the value last sent, not last asked for, so a slow fade is not
        // lost: steps of 0.00004 go out once they add up to more than 0.0001.
        if (std::abs(gain - gain_[voice]) > 1e-4f) alSourcef(sources_[voice], AL_GAIN, gain_[voice] = gain);
        if (std::abs(pitch - pitch_[voice]) > 1e-4f) alSourcef(sources_[voice], AL_PITCH, pitch_[voice] = pitch);
    }

    void stop(int voice) override { alSourceStop(sources_[voice]); }

    void setMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

#ifndef __EMSCRIPTEN__
    void advance(float seconds) override {
        if (!loopback_) return;
        // Fractions of a frame carry over, so the recording keeps pace with the clock: at 0.0125 s
        // a call 551.25 frames fall due, three calls render 551 and the fourth 552.
        owed_ += seconds * Clip::kRate;
        auto frames = static_cast<long>(owed_);
        if (frames <= 0) return;
        owed_ -= static_cast<double>(frames);
        size_t at = rendered_.size();
        // Each frame is a left and a right float, hence twice the frames; the old size marks where
        // the new part begins.
        rendered_.resize(at + static_cast<size_t>(frames) * 2);
        static auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
        render(device_, rendered_.data() + at, static_cast<ALCsizei>(frames));
    }
#endif
    const std::vector<float>& rendered() const override { return rendered_; }

private:
    // Each clip is uploaded once, on its first play.
    ALuint buffer(const Clip& clip) {
        // The lookup goes by the clip's address, not by its samples.
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        std::vector<int16_t> pcm(clip.samples.size());
        // Clamping comes before scaling because 1.1 would give 36044, beyond the 32767 that 16
        // bits hold.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767));
        ALuint b = 0;
        alGenBuffers(1, &b);
        // OpenAL copies the samples here, so the local vector may go afterwards.
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), Clip::kRate);
        buffers_.emplace(&clip, b);
        return b;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    ALuint sources_[kVoices] = {};
    float gain_[kVoices] = {}, pitch_[kVoices] = {};  // as last sent; -1: not yet
    std::unordered_map<const Clip*, ALuint> buffers_;
    std::vector<float> rendered_;
    double owed_ = 0;  // frames of the mix due but not yet rendered
};

}  // namespace

std::unique_ptr<AudioDevice> openOpenAlDevice(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No OpenAlDevice exists yet to own the device, so each failure past its opening closes it
        // by hand.
        alcCloseDevice(device);
        error = "the sound device gives no context";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context, false);
}

std::unique_ptr<AudioDevice> openLoopbackDevice(std::string& error) {
#ifdef __EMSCRIPTEN__
    error = "this build has no loopback sound device";
    return nullptr;
#else
    // The extension is asked of the null device, since it is what provides the loopback device in
    // the first place.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        error = "the loopback sound device does not open";
        return nullptr;
    }
    // This format must match what advance() makes room for, two floats a frame at the clip rate;
    // the zero ends the list.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, Clip::kRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        error = "the loopback sound device takes no float stereo mix";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context, true);
#endif
}

}  // namespace ft
