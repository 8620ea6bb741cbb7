/*
 * Makes clips from plain functions that keep no state between calls, so equal arguments give equal
 * samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ft::synth {

Clip render(float seconds, const std::function<float(float t)>& f) {
    Clip clip;
    const long n = std::max(1L, std::lround(seconds * Clip::kRate));
    clip.samples.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) clip.samples[static_cast<size_t>(i)] = f(static_cast<float>(i) / Clip::kRate);
    return clip;
}

// For example, 100.4 Hz over 0.5 s is 50.2 cycles, rounded to 50, which gives 100 Hz; a very low
// tone still gets one whole cycle.
float loopFrequency(float hz, float seconds) { return std::max(1.0f, std::round(hz * seconds)) / seconds; }

float pluck(float t, float attack, float decay, float length) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    // The tail is pulled to zero at `length`, so the clip ends without a click.
    float fade = std::min(1.0f, (length - t) / std::max(1e-3f, 0.1f * length));
    return std::exp(-(t - attack) / decay) * fade;
}

float glide(float t, float from, float to, float seconds) {
    float u = std::min(t, seconds);
    // This is the integral of the changing frequency; multiplying the current frequency by t would
    // overshoot the glide. Past its end the phase runs on at `to` without a jump.
    float phase = kTau * (from * u + (to - from) * u * u / (2 * seconds));
    if (t > seconds) phase += kTau * to * (t - seconds);
    return phase;
}

float noise(long n) {
    uint32_t x = static_cast<uint32_t>(n) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    x = (x >> 22) ^ x;
    return static_cast<float>(x) / 2147483647.5f - 1.0f;
}

void normalise(Clip& clip, float peak) {
    float most = 0;
    for (float s : clip.samples) most = std::max(most, std::abs(s));
    // A silent or empty clip has no peak to divide by.
    if (most <= 0) return;
    for (float& s : clip.samples) s *= peak / most;
}

}  // namespace ft::synth
