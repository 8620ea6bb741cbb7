#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace app {

// Runs the game without a window at a fixed 60 frames per second of game time, as fast as the
// machine allows, printing what a watcher wants to see to `out`. Returns the exit status.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
