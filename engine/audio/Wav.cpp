/*
 * Builds the file in memory as a 44-byte header followed by the samples, with put writing every
 * number low byte first, whatever the machine's own order.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ft {

namespace {
void put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

std::string wavBytes(const std::vector<float>& stereo, int rate) {
    const uint32_t data = static_cast<uint32_t>(stereo.size() * 2);
    std::string out;
    out.reserve(44 + data);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 + data - 8.
    put(out, 36 + data, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 2, 2);  // channels
    put(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second: two channels of two bytes, so 44100 gives 176400.
    put(out, static_cast<uint32_t>(rate) * 4, 4);
    put(out, 4, 2);
    put(out, 16, 2);
    out += "data";
    put(out, data, 4);
    for (float s : stereo) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

}  // namespace ft
