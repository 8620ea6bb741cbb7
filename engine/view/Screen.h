#pragma once
// The screen the game is shown on, as an app-wide service (scene.service<Screen>()). The app sets
// it at start and whenever the window changes size.

namespace ft {

struct Screen {
    float width = 1080;   // pixels
    float height = 1920;  // pixels
    float dpiScale = 1;   // physical pixels per layout pixel of a standard-density screen
    // Pixels along each edge that a notch, rounded corners or a system bar may cover.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    } safeArea;

    float aspect() const { return height > 0 ? width / height : 1.0f; }
};

}  // namespace ft
