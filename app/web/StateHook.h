#pragma once
// window.faretown.state(): a read-only look at the running page for the browser test and for anyone
// curious in the console. It reads the game and changes nothing.
#include <cstdint>

#include "app/Runtime.h"

namespace app::web {

struct PageInfo {
    Runtime* runtime = nullptr;
    uint64_t seed = 0;                  // the town's random source
    double cssScale = 1;                // canvas pixels per CSS pixel
    double firstFrameMs = -1;           // page clock (performance.now) at the first drawn frame
    double townFrameMs = -1;            // ... and at the first frame of the town
    bool paused = false;                // the page is hidden
    double averageFrameMs = 0;          // real time between frames, smoothed
    double safeArea[4] = {0, 0, 0, 0};  // CSS pixels: left, top, right, bottom
    bool antialias = true;              // the GL context was made multisampled
    // The last drawn frame: GL draw calls, triangles, and the render ratio it was drawn at (canvas
    // pixels per CSS pixel) beside the lowest the page may step down to, and whether a step down
    // may still make frames faster.
    int drawCalls = 0, triangles = 0;
    double renderScale = 1, lowestScale = 1;
    bool lowerMayHelp = true;
};

// The page the hook reports on; null until the game runs.
void setHookPage(const PageInfo* page);

}  // namespace app::web

// JSON text, valid until the next call.
extern "C" const char* ft_state();
