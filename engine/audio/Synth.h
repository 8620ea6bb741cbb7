#pragma once
// Small building blocks for making clips in code: a clip is a function of time sampled at the
// clip rate, shaped by an envelope. A looped clip is seamless when every frequency in it is a
// whole number of cycles per clip length (loopFrequency rounds one to the nearest such).
#include <functional>

#include "engine/audio/Clip.h"

namespace ft::synth {

constexpr float kTau = 6.28318530718f;

// `seconds` (> 0) of f(t), t in seconds from the clip's start.
Clip render(float seconds, const std::function<float(float t)>& f);

// The frequency nearest `hz` that fits a whole number of cycles into `seconds`.
float loopFrequency(float hz, float seconds);

// 0 -> 1 over `attack` s, then an exponential fall with time constant `decay` s; 0 after `length`.
float pluck(float t, float attack, float decay, float length);

// The phase of a tone gliding linearly from `from` to `to` Hz over `seconds`, at time t.
float glide(float t, float from, float to, float seconds);

// Deterministic white noise in -1..1 for sample index n (a hash, so a clip is the same every run).
float noise(long n);

// Scales the clip so its loudest sample is `peak` (0..1).
void normalise(Clip& clip, float peak);

}  // namespace ft::synth
