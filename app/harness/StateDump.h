#pragma once
// The game's state as JSON: what bug reports, balancing and outside tests read. Field names
// are the game's own; docs/dump.md lists them. This is where the code's names meet them: a key
// is written here as the dump has it, whatever the member it reads is called inside.
#include <string>

namespace ft {
class JsonWriter;
class Scene;
}  // namespace ft

namespace app {

class Runtime;
struct AutoplayStats;

// The run's active scene (none, the loading screen or the town) read through the run's game
// controller; `autoplay` may be null (no demo ran).
std::string dumpState(Runtime& runtime, const AutoplayStats* autoplay);
// The goal in view (`goal`) and the town's record (`record`), where the scene has them; the dump
// and the page's state() both write them with this.
void writeProgress(ft::JsonWriter& j, ft::Scene& scene);
// Writes the dump to `path` atomically; false and a one-line `error` when it cannot.
bool writeStateDump(const std::string& path, const std::string& json, std::string& error);

}  // namespace app
