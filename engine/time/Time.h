#pragma once
// Frame time of one scene. deltaTime is scaled by the global time scale; unscaledDeltaTime is not.

namespace ft {

// The global time scale, shared by every scene of a run (a loaded scene keeps it).
struct TimeScale {
    float value = 1.0f;
};

struct FrameTime {
    float deltaTime = 0;          // seconds of game time this frame (scaled)
    float unscaledDeltaTime = 0;  // seconds of real frame time
    double time = 0;              // scaled seconds since the scene began
    long long frame = 0;          // frames stepped so far
};

}  // namespace ft
