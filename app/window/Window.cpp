#include "app/Window.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <ostream>
#include <string_view>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/Headless.h"
#include "app/Session.h"
#include "engine/input/Input.h"
#include "engine/services/WallClock.h"
#include "engine/view/Screen.h"
#include "render/Gl.h"
#include "render/FrameDrawer.h"
#include "render/window/Window.h"

namespace app {

namespace {

#ifdef FT_HAVE_WINDOW_ICON
using ft::render::WindowIconImage;
#include "window_icon.inc"
#endif

using Clock = std::chrono::steady_clock;

double systemSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The mouse as pointer 0. A press and a release within one frame are both fed, in the order the
// button's state at the end of the frame tells.
void feedMouse(const ft::render::PointerInput& p, ft::Vec2& last, ft::Input& input) {
    using ft::render::PointerButton;
    const bool pressed = p.wasPressed(PointerButton::Primary), released = p.wasReleased(PointerButton::Primary);
    const float x = p.position.x, y = p.position.y;
    if (pressed && released) {
        // Down at the end means the button was already held, let go and pressed again; up means a
        // complete click. Feeding the pair in the wrong order would leave the input with the
        // opposite button state.
        if (p.isDown(PointerButton::Primary)) {
            input.pointerUp(0, x, y);
            input.pointerDown(0, x, y);
        } else {
            input.pointerDown(0, x, y);
            input.pointerUp(0, x, y);
        }
    } else if (pressed) {
        input.pointerDown(0, x, y);
    } else if (released) {
        input.pointerUp(0, x, y);
    } else if (!(p.position == last)) {
        input.pointerMove(0, x, y);
    }
    last = p.position;
    if (p.scroll != 0) input.scroll(p.scroll);
}

// Frame times of the town split into the game's step, reading the scene and drawing, over a run of
// frames that starts once the town is up and has settled.
struct Bench {
    // Counted in frames with the game up, not in frames since launch. With frames = 100, timing
    // begins when seen is 30 and done() turns true at 130, after 100 timed frames.
    static constexpr int kWarmup = 30;
    int frames = 0;  // to time; 0: no bench
    int seen = 0;
    double total = 0, game = 0, read = 0, draw = 0;
    Clock::time_point start;

    bool timing() const { return frames > 0 && seen >= kWarmup; }
    bool done() const { return frames > 0 && seen >= kWarmup + frames; }
    // Divides by frames, so it may be called only once done() holds, which requires frames > 0.
    // The total is measured separately from the three parts, so they need not add up to it.
    void report(std::ostream& out, int width, int height, const ft::render::RenderStats& s) const {
        auto per = [this](double ms) { return ms / frames; };
        out << "bench: " << frames << " frames at " << width << "x" << height << ": " << per(total) << " ms per frame ("
            << 1000.0 / per(total) << " fps); game " << per(game) << " ms, scene read " << per(read) << " ms, drawing "
            << per(draw) << " ms; " << s.meshInstances << " meshes, " << s.quads << " quads, " << s.drawCalls
            << " draw calls\n";
    }
};

// llvmpipe, softpipe and the like: every multisample costs a full pass of the CPU.
bool softwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return ft::render::isSoftwareRenderer(name ? name : "");
}

// The window with the multisampling asked for; by default 4 samples, or none in software.
std::unique_ptr<ft::render::Window> openWindow(ft::render::WindowConfig config, int samples, std::string& error) {
    config.samples = samples < 0 ? 4 : samples;
    auto window = ft::render::Window::open(config, &error);
    // The renderer can be asked for its name only once a context exists, so the default case opens
    // a window first and replaces it when drawing turns out to be in software. The first window is
    // closed before the second opens. A sample count given explicitly is kept even in software.
    if (window && samples < 0 && softwareRenderer()) {
        window.reset();
        config.samples = 0;
        window = ft::render::Window::open(config, &error);
    }
    return window;
}

int fallBackHeadless(const Options& options, const std::string& why, std::ostream& out, std::ostream& err) {
    err << "faretown: no window (" << why << "); playing the self-playing demo without one for 120 s\n";
    Options headless = options;
    headless.headless = true;
    headless.autoplay = true;
    headless.seconds = 120;
    return runHeadless(headless, out, err);
}

}  // namespace

int runWindow(const Options& options, std::ostream& out, std::ostream& err) {
    // Screenshots and timings step fixed 1/60 s frames, so frame N is the same moment on any machine.
    const bool fixedStep = options.screenshot || options.benchFrames > 0;
    ft::render::WindowConfig config{
        .width = options.width, .height = options.height, .title = "Fare Town", .vsync = !fixedStep};
#ifdef FT_HAVE_WINDOW_ICON
    config.icons.assign(std::begin(kWindowIcon), std::end(kWindowIcon));
#endif
    std::string error;
    auto window = openWindow(config, options.samples, error);
    if (!window) {
        if (fixedStep) {
            err << "faretown: cannot draw the " << (options.screenshot ? "screenshot" : "bench") << ": " << error
                << '\n';
            return 1;
        }
        return fallBackHeadless(options, error, out, err);
    }
    ft::render::FrameDrawer drawer;
    if (!drawer.init(&error)) {
        err << "faretown: cannot start the renderer: " << error << '\n';
        return 1;
    }

    Session session(options, out, err);
    // The time of day, for the earnings while away: the system's, unless --clock gave one.
    ft::WallClock* systemClock =
        options.clock ? nullptr : &session.runtime().services().emplace<ft::WallClock>(systemSeconds());
    if (!session.open(error)) {
        err << "faretown: " << error << '\n';
        return 2;
    }
    ft::Services& services = session.runtime().services();
    ft::Input& input = services.get<ft::Input>();
    ft::Screen& screen = services.get<ft::Screen>();
    ft::Vec2 lastMouse{-1, -1};
    Bench bench{.frames = options.benchFrames};
    int frame = 0, status = 0;
    double gameSeconds = 0;
    Clock::time_point last = Clock::now();

    window->run([&] {
        window->pollEvents();
        GLFWwindow* handle = glfwGetCurrentContext();
        if (handle && glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS) return false;
        screen.width = static_cast<float>(window->framebufferWidth());
        screen.height = static_cast<float>(window->framebufferHeight());
        screen.dpiScale = window->pixelRatio();
        // The demo and a script play through the same pointer: the mouse waits until they are done.
        if (!options.autoplay && session.scriptFinished()) feedMouse(window->pointer(), lastMouse, input);

        Clock::time_point now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        float dt = fixedStep ? 1.0f / 60.0f : std::clamp(real, 1e-4f, 0.1f);
        bool timed = bench.timing();
        if (timed && bench.seen == Bench::kWarmup) bench.start = now;

        Clock::time_point t0 = Clock::now();
        if (systemClock) systemClock->set(systemSeconds());
        if (!session.frame(dt)) return false;
        gameSeconds += dt;
        ++frame;
        Clock::time_point t1 = Clock::now();
        ft::render::FrameTimes drawn = drawer.draw(session.runtime().scene(), screen);
        Clock::time_point t2 = Clock::now();

        if (options.screenshot && frame == options.frames) {
            if (!window->saveScreenshot(*options.screenshot, &error)) {
                err << "faretown: " << error << '\n';
                status = 1;
            }
            return false;
        }
        window->swapBuffers();
        if (bench.frames > 0) {
            if (timed) {
                glFinish();  // the frame's drawing counts, not only its queuing
                bench.game += std::chrono::duration<double, std::milli>(t1 - t0).count();
                bench.read += drawn.readMs;
                bench.draw += drawn.drawMs + millisSince(t2);
            }
            if (session.runtime().inGame()) ++bench.seen;
            if (bench.done()) {
                bench.total = millisSince(bench.start);
                bench.report(out, window->framebufferWidth(), window->framebufferHeight(),
                             drawer.renderer().lastFrame());
                return false;
            }
        }
        return !(options.seconds > 0 && gameSeconds >= options.seconds);
    });
    int finished = session.finish();
    return status != 0 ? status : finished;
}

}  // namespace app
