#pragma once
// The game in a desktop window: the same session the headless loop drives, at the display's pace,
// with the mouse as the primary pointer and the scene drawn by the renderer.
#include <iosfwd>

#include "app/Options.h"

namespace app {

// Plays until Escape, the window's close button, the end of --seconds, or the frame of
// --screenshot / --bench-frames; then ends the session (which saves). Without a display it says
// so in one line and plays the self-playing demo headless for two minutes instead. Returns the
// exit status.
int runWindow(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
