#pragma once
// The icons and shapes drawn into the sprite atlas at start-up, and their names for content tables.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ft::render {

enum class SpriteId : std::uint8_t {
    None,  // no image: the graphic is a plain or rounded rectangle
    Circle,
    Ring,
    RoundedPanel,
    Arrow,  // points right (+x) at angle 0
    Pin,
    Coin,
    Passenger,
    Taxi,
    Van,
    Bus,
    Wrench,
    FaceHappy,
    FaceSad,
    House,
    Shop,
    School,
    Hospital,
    Park,
    Cafe,
    Station,
    Office,
    Hand,  // tap hint
    Star,
    FastForward,
    Pause,  // two upright bars
    Count
};

constexpr int kSpriteCount = static_cast<int>(SpriteId::Count);

// Lower-case names ("taxi", "face_happy"); "none" for SpriteId::None.
std::string_view spriteName(SpriteId id);
std::optional<SpriteId> spriteByName(std::string_view name);

}  // namespace ft::render
