#pragma once
// The game's state as JSON: what bug reports, balancing and outside tests read. Field names
// are the game's own; docs/dump.md lists them. This is where the code's names meet them: a key
// is written here as the dump has it, whatever the member it reads is called inside.
#include <string>

namespace ft {
class Services;
class Scene;
}  // namespace ft

namespace app {

struct AutoplayStats;

// `scene` may be null (no game scene up yet); `autoplay` may be null (no demo ran).
std::string dumpState(ft::Services& services, ft::Scene* scene, const AutoplayStats* autoplay);
// Writes the dump to `path` atomically; false and a one-line `error` when it cannot.
bool writeStateDump(const std::string& path, const std::string& json, std::string& error);

}  // namespace app
