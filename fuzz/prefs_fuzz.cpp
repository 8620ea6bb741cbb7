// Any bytes as a save file: the reader must not crash, hang or read out of bounds, a refusal
// must name a line and keep nothing, and whatever it accepts must write back to text that reads
// as the same store and writes as the same text again. What it accepts then goes through the
// range checks of a run's start and into the town's record, which must come out with no count,
// time or minute below 0 (or not a number), and go on counting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <cmath>

#include "engine/services/Preferences.h"
#include "game/core/SavedProgress.h"
#include "game/progress/TownRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ft::PrefsParse first = ft::parsePreferences(text);
    if (!first.ok()) {
        if (!first.values.empty() || first.errorLine < 1) __builtin_trap();
        return 0;
    }
    std::string saved = ft::serialisePreferences(first.values);
    ft::PrefsParse again = ft::parsePreferences(saved);
    if (!again.ok() || again.values != first.values) __builtin_trap();
    if (ft::serialisePreferences(again.values) != saved) __builtin_trap();

    ft::Preferences prefs;
    prefs.replaceAll(first.values);
    game::checkSavedProgress(prefs, [](const std::string&) {});
    game::TownRecord record;
    record.restore(prefs);
    record.play(61);
    record.countFare(45);
    const game::RecordCounts& c = record.counts();
    auto sound = [](double v) { return std::isfinite(v) && v >= 0; };
    if (c.rides < 1 || c.crashes < 0 || c.repairs < 0 || c.carsBought < 0) __builtin_trap();
    if (!sound(c.earned) || !sound(c.bestFare) || !sound(c.played)) __builtin_trap();
    for (double money : record.perMinute().lastHour())
        if (!sound(money)) __builtin_trap();
    return 0;
}
