/*
 * Dumps the state as text, folds it byte by byte into one number and formats that number with its
 * frame.
 */
#include "app/harness/StateHash.h"

#include <cstdio>

#include "app/harness/StateDump.h"

namespace app {

uint64_t fnv1a(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t stateHash(Runtime& runtime) { return fnv1a(dumpState(runtime, nullptr)); }

std::string hashLine(long long frame, uint64_t hash) {
    char buf[64];
    // The longest line takes 6 + 20 + 6 + 16 characters and the terminator, 49 bytes, so it fits.
    std::snprintf(buf, sizeof buf, "frame %lld hash %016llx", frame, static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app
