/*
 * Translates between sprite ids and their names, both ways through one array indexed by the id's
 * value.
 */
#include "render/SpriteId.h"

#include <array>

namespace ft::render {
namespace {

// The order must follow the SpriteId enumerators; a shorter list would still compile and leave
// empty names at the end.
constexpr std::array<std::string_view, kSpriteCount> kNames = {
    "none", "circle", "ring",    "rounded_panel", "arrow",    "pin",   "coin",         "passenger", "taxi",
    "van",  "bus",    "wrench",  "face_happy",    "face_sad", "house", "shop",         "school",    "hospital",
    "park", "cafe",   "station", "office",        "hand",     "star",  "fast_forward", "pause",
};

}  // namespace

std::string_view spriteName(SpriteId id) {
    auto i = static_cast<std::size_t>(id);
    // Count and larger values give an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<SpriteId> spriteByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SpriteId>(i);
    return std::nullopt;
}

}  // namespace ft::render
