// Any bytes as a save file: the reader must not crash, hang or read out of bounds, a refusal
// must name a line and keep nothing, and whatever it accepts must write back to text that reads
// as the same store and writes as the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/Preferences.h"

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
    return 0;
}
