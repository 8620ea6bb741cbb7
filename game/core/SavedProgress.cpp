#include "game/core/SavedProgress.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <type_traits>

namespace game {

namespace {

std::string text(double v) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

std::string text(int v) { return std::to_string(v); }

}  // namespace

int checkSavedProgress(ft::Preferences& prefs, const ft::Reporter& report) {
    int replaced = 0;
    ft::PrefsBatch once(prefs);
    auto check = [&](const char* key, auto low, auto high, const std::string& range) {
        using T = decltype(low);
        const ft::PrefKind kind = std::is_same_v<T, int> ? ft::PrefKind::Int : ft::PrefKind::Float;
        auto it = prefs.values().find(key);
        if (it == prefs.values().end()) return;  // absent: the default applies
        if (it->second.kind != kind) {
            // The reads take only the kind they expect, so this value plays no part; the save keeps it
            // until the game writes the key again.
            const ft::PrefValue& v = it->second;
            report("faretown: saved " + std::string(key) +
                   (v.kind == ft::PrefKind::Int ? " int " + text(v.intValue) : " float " + text(v.floatValue)) +
                   " is the wrong kind (" + (kind == ft::PrefKind::Int ? "an int" : "a float") +
                   " is expected); the game uses its default");
            return;
        }
        T saved = std::is_same_v<T, int> ? static_cast<T>(it->second.intValue) : static_cast<T>(it->second.floatValue);
        T fixed = std::clamp(saved, low, high);
        if (fixed == saved) return;
        ++replaced;
        report("faretown: saved " + std::string(key) + " " + text(saved) + " is out of range (" + range + "); using " +
               text(fixed));
        if constexpr (std::is_same_v<T, int>) prefs.setInt(key, fixed);
        else prefs.setFloat(key, fixed);
    };
    // Negative money or prices would mint money at the next purchase.
    for (const char* key : {"totalMoney", "pPrice", "vPrice", "bPrice"})
        check(key, 0.0, ft::kMaxSavedFloat, "0 or more");
    // The wall-clock time of the last save, in seconds since 1970; 0 or a time ahead of the
    // clock pays nothing while away.
    check("savedAt", 0.0, ft::kMaxSavedFloat, "0 or more");
    // The goals and the town's record: the goal in view, the counts, the time played (seconds)
    // and the money of each of the last sixty minutes of play.
    for (const char* key : {"earned", "bestFare", "played"}) check(key, 0.0, ft::kMaxSavedFloat, "0 or more");
    for (const char* key : {"goal", "rides", "repairs", "crashes", "carsBought"})
        check(key, 0, 2'000'000'000, "0 to 2000000000");
    for (int i = 0; i < kSavedMinutes; ++i)
        check((kMinuteKeyPrefix + std::to_string(i)).c_str(), 0.0, ft::kMaxSavedFloat, "0 or more");
    // How a finger pans: 0 the joystick, 1 dragging the ground.
    check("panMode", 0, 1, "0 or 1");
    // A negative level loses the class's cars; a huge one would spawn more cars than the town holds.
    for (const char* key : {"pLevel", "tLevel", "vLevel", "bLevel"})
        check(key, 0, kMaxLevel, "0 to " + std::to_string(kMaxLevel));
    return replaced;
}

}  // namespace game
