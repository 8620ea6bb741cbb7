#pragma once
// The desktop (and web) window: a GL context with vsync, the framebuffer size in real pixels, and
// the pointer collected into one small struct per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace ft::render {

// One size of the window's icon: width x height RGBA pixels, top row first.
struct WindowIconImage {
    int width = 0, height = 0;
    const unsigned char* rgba = nullptr;
};

struct WindowConfig {
    int width = 1280;  // window size in screen units; the framebuffer may be larger on high-DPI screens
    int height = 720;
    std::string title = "Fare Town";
    bool vsync = true;
    int samples = 4;  // multisampling; 0 turns it off
    bool resizable = true;
    // The X11 window class, which docks match to a desktop entry's StartupWMClass.
    std::string className = "faretown";
    std::vector<WindowIconImage> icons;  // the sizes of the window's icon; none: the system's
};

enum class PointerButton : int { Primary = 0, Secondary = 1, Middle = 2 };

struct PointerInput {
    Vec2 position;  // framebuffer pixels from the bottom-left corner, like the engine's input
    bool down[3] = {};
    bool pressed[3] = {};   // went down since the previous frame
    bool released[3] = {};  // went up since the previous frame
    float scroll = 0;       // wheel steps since the previous frame, positive away from the user

    bool isDown(PointerButton b) const { return down[static_cast<int>(b)]; }
    bool wasPressed(PointerButton b) const { return pressed[static_cast<int>(b)]; }
    bool wasReleased(PointerButton b) const { return released[static_cast<int>(b)]; }
};

class Window {
public:
    // Opens the window and makes its context current; on failure returns null with the reason.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts a new input frame: clears the per-frame flags, then gathers the pending events.
    void pollEvents();
    void swapBuffers();
    bool shouldClose() const;
    void requestClose();

    int framebufferWidth() const;
    int framebufferHeight() const;
    bool resizedThisFrame() const;
    // Framebuffer pixels per window unit (2 on a typical high-DPI screen).
    float pixelRatio() const;
    const PointerInput& pointer() const;

    // Writes the back buffer (what was drawn since the last swap) to a PNG file.
    bool saveScreenshot(const std::string& path, std::string* error) const;

    // Calls `frame` once per display refresh until it returns false or the window is closed; on the
    // web it hands the loop to the browser and returns at once.
    void run(const std::function<bool()>& frame);

    struct State;

private:
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace ft::render
