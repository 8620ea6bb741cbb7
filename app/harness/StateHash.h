#pragma once
// A digest of the game's state, so two runs can be compared frame by frame: the same seed,
// input and starting save must give the same digest at every frame.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class Runtime;

// 64-bit FNV-1a of `text`.
uint64_t fnv1a(std::string_view text);
// The digest of the state dump without the autoplay's own counters (a replay has none).
uint64_t stateHash(Runtime& runtime);
// "frame F hash H", H as 16 hex digits: the line --hash-every prints.
std::string hashLine(long long frame, uint64_t hash);

}  // namespace app
