/*
 * Builds each clip from a function of time: a lambda returns the sample at t, render runs it over
 * the clip's length in seconds, and normalise scales the result to a given peak. As scaling comes
 * last, the factors inside a lambda set only the balance between its parts. addSounds makes the
 * clips and registers them under the names in clips.
 */
#include "content/Sounds.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"

namespace content {

namespace {

using namespace ft::synth;

float sine(float hz, float t) { return std::sin(kTau * hz * t); }

// A struck tone: a fundamental and a softer partial, starting `at` s into the clip.
float bell(float t, float at, float hz, float decay, float length) {
    float u = t - at;
    return pluck(u, 0.003f, decay, length) * (sine(hz, u) + 0.35f * sine(hz * 2.76f, u));
}

// One second of a low engine, looping cleanly: a few harmonics throbbing at the firing rate.
ft::Clip engine(float baseHz, float throbHz, float peak) {
    // The partials are whole multiples of f, so when f fits the one-second loop they fit it too,
    // and the seam does not click.
    const float f = loopFrequency(baseHz, 1), throb = loopFrequency(throbHz, 1);
    ft::Clip c = render(1, [=](float t) {
        float tone = sine(f, t) + 0.5f * sine(2 * f, t + 0.1f) + 0.25f * sine(3 * f, t + 0.3f) + 0.12f * sine(5 * f, t);
        // The throb moves the level between 0.5 and 1, so the hum never drops out.
        return tone * (0.75f + 0.25f * sine(throb, t));
    });
    normalise(c, peak);
    return c;
}

ft::Clip cash() {
    long n = 0;
    ft::Clip c = render(0.5f, [n](float t) mutable {
        float clink = 0.3f * noise(n++) * pluck(t, 0.001f, 0.006f, 0.03f);
        // The second coin starts at 0.08 s and lasts 0.42 s, ending with the 0.5 s clip.
        return clink + bell(t, 0, 1568, 0.07f, 0.2f) + bell(t, 0.08f, 2093, 0.14f, 0.42f);
    });
    normalise(c, 0.32f);
    return c;
}

ft::Clip pop() {
    // glide's result goes straight into sin, so it is a phase that already carries the fall in
    // pitch, not a frequency.
    ft::Clip c =
        render(0.15f, [](float t) { return std::sin(glide(t, 900, 280, 0.1f)) * pluck(t, 0.002f, 0.03f, 0.15f); });
    normalise(c, 0.28f);
    return c;
}

ft::Clip crash() {
    long n = 0;
    float low = 0;
    ft::Clip c = render(0.7f, [n, low](float t) mutable {
        // Each sample moves low 12% of the way to the new noise value: from 0 towards a steady 1
        // it would go 0.12, then 0.2256. It carries over between calls, so samples must come in
        // time order.
        low += 0.12f * (noise(n++) - low);  // a dull crunch, not a hiss
        float thump = std::sin(glide(t, 120, 40, 0.3f)) * pluck(t, 0.002f, 0.1f, 0.5f);
        return 2.5f * low * pluck(t, 0.002f, 0.12f, 0.7f) + thump;
    });
    normalise(c, 0.3f);
    return c;
}

ft::Clip warning() {
    ft::Clip c = render(0.32f, [](float t) {
        float s = 0;
        for (float at : {0.0f, 0.16f}) {
            float u = t - at;
            s += pluck(u, 0.005f, 0.05f, 0.1f) * (sine(1046, u) + 0.3f * sine(3138, u));
        }
        return s;
    });
    normalise(c, 0.18f);
    return c;
}

ft::Clip click() {
    long n = 0;
    ft::Clip c = render(
        0.05f, [n](float t) mutable { return pluck(t, 0.001f, 0.008f, 0.05f) * (sine(1800, t) + 0.3f * noise(n++)); });
    normalise(c, 0.22f);
    return c;
}

ft::Clip purchase() {
    ft::Clip c = render(0.55f, [](float t) {
        return bell(t, 0, 1047, 0.12f, 0.35f) + bell(t, 0.09f, 1319, 0.12f, 0.35f) + bell(t, 0.18f, 1568, 0.14f, 0.37f);
    });
    normalise(c, 0.3f);
    return c;
}

ft::Clip repaired() {
    ft::Clip c = render(0.5f, [](float t) {
        float s = 0;
        for (auto [at, hz] : {std::pair{0.0f, 784.0f}, {0.12f, 1175.0f}}) {
            float u = t - at;
            // The length shrinks by the start time, so both notes end at 0.38 s: the second starts
            // at 0.12 and lasts 0.26.
            s += pluck(u, 0.01f, 0.12f, 0.38f - at) * (sine(hz, u) + 0.4f * sine(2 * hz, u));
        }
        return s;
    });
    normalise(c, 0.28f);
    return c;
}

// A refusal: two low notes falling, soft and hollow, unlike the warning's high beeps.
ft::Clip refusal() {
    ft::Clip c = render(0.42f, [](float t) {
        float s = 0;
        for (auto [at, hz] : {std::pair{0.0f, 392.0f}, {0.16f, 311.0f}}) {
            float u = t - at;
            // The later note is shorter, 0.26 - 0.16 * 0.3 = 0.212 s, and ends at 0.372 s, inside
            // the clip.
            s += pluck(u, 0.008f, 0.09f, 0.26f - at * 0.3f) * (sine(hz, u) + 0.3f * sine(3 * hz, u));
        }
        return s;
    });
    normalise(c, 0.26f);
    return c;
}

}  // namespace

void addSounds(ft::Audio& audio) {
    audio.addClip(clips::kEngine[0], engine(92, 9, 0.09f));
    audio.addClip(clips::kEngine[1], engine(74, 7, 0.09f));
    audio.addClip(clips::kEngine[2], engine(55, 5, 0.1f));
    audio.addClip(clips::kCash, cash());
    audio.addClip(clips::kPop, pop());
    audio.addClip(clips::kCrash, crash());
    audio.addClip(clips::kWarning, warning());
    audio.addClip(clips::kClick, click());
    audio.addClip(clips::kPurchase, purchase());
    audio.addClip(clips::kRepaired, repaired());
    audio.addClip(clips::kRefusal, refusal());
}

}  // namespace content
