#pragma once
// A sound the game plays: mono samples in -1..1 at a fixed rate. Clips are made by the game
// itself (Synth.h) and registered by name with the Audio service.
#include <vector>

namespace ft {

struct Clip {
    static constexpr int kRate = 44100;
    std::vector<float> samples;
    float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

}  // namespace ft
