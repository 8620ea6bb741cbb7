#pragma once
// window.faretown.state(): a read-only look at the running page for the browser test and for anyone
// curious in the console. It reads the game and changes nothing.
#include "app/Runtime.h"

namespace app::web {

struct PageInfo {
    Runtime* runtime = nullptr;
    double cssScale = 1;                // canvas pixels per CSS pixel
    double firstFrameMs = -1;           // page clock (performance.now) at the first drawn frame
    double townFrameMs = -1;            // ... and at the first frame of the town
    bool paused = false;                // the page is hidden
    double averageFrameMs = 0;          // real time between frames, smoothed
    double safeArea[4] = {0, 0, 0, 0};  // CSS pixels: left, top, right, bottom
};

// The page the hook reports on; null until the game runs.
void setHookPage(const PageInfo* page);

}  // namespace app::web

// JSON text, valid until the next call.
extern "C" const char* ft_state();
