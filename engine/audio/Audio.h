#pragma once
// The run's sound: the device the mix goes to, the clips by name, and the switches that silence
// it (the player's sound switch, a hidden page). A default Audio plays into a silent device.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Clip.h"

namespace ft {

class Audio {
public:
    Audio();
    explicit Audio(std::unique_ptr<AudioDevice> device);
    Audio(const Audio&) = delete;

    AudioDevice& device() { return *device_; }

    // Clips keep their address for the life of the service: the device plays from them.
    void addClip(std::string name, Clip clip);
    const Clip* clip(std::string_view name) const;

    bool soundOn() const { return soundOn_; }
    void setSoundOn(bool on);
    // While suspended (the page is hidden) nothing is heard, whatever the switch says.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }

private:
    void applyGain();

    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, Clip, Hash, std::equal_to<>> clips_;
    std::unique_ptr<AudioDevice> device_;  // after the clips: it goes first
    bool soundOn_ = true;
    bool suspended_ = false;
};

}  // namespace ft
