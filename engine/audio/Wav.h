#pragma once
// A recording of the mix as a WAV file: 16-bit PCM, interleaved stereo.
#include <string>
#include <vector>

namespace ft {

// The bytes of a WAV file holding `stereo` (interleaved left, right; -1..1, clipped beyond).
std::string wavBytes(const std::vector<float>& stereo, int rate);

}  // namespace ft
