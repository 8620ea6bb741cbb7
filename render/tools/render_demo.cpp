// Opens a window and draws a sample town with the renderer.
//   render_demo [--screenshot FILE] [--bench FRAMES] [--busy] [--size WIDTHxHEIGHT] [--samples N]
// --screenshot saves a PNG after a few frames and exits; --bench times that many frames of a busy
// town (40 cars, 40 people, 100 buildings) and prints the time per frame; --busy shows that town.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoTown.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "render/window/Window.h"

namespace {

// Zero benchFrames and an empty screenshot mean that the option was not given; main tests for
// exactly these values.
struct Args {
    std::string screenshot;
    int benchFrames = 0;
    bool busy = false;
    int width = 1280, height = 720;
    int samples = 4;
};

// Fills the arguments in as it walks along, so after a false return some fields may already be
// changed. An option that takes a value matches only when another argument follows: a trailing
// "--bench" falls through to the last branch and is refused like an unknown option.
bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) {
            a.screenshot = argv[++i];
        } else if (arg == "--bench" && hasValue) {
            a.benchFrames = std::atoi(argv[++i]);
            // atoi gives 0 for text without a leading number, so "--bench abc" is refused here
            // too.
            if (a.benchFrames <= 0) return false;
        } else if (arg == "--samples" && hasValue) {
            a.samples = std::atoi(argv[++i]);
            if (a.samples < 0) return false;
        } else if (arg == "--busy") {
            a.busy = true;
        } else if (arg == "--size" && hasValue) {
            // sscanf returns how many numbers it read: "800x600" gives 2, a bare "800" gives 1 and
            // is refused.
            if (std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) != 2 || a.width <= 0 || a.height <= 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

ft::render::demo::TownOptions townOptions(bool busy, int width, int height, float time) {
    ft::render::demo::TownOptions o;
    if (busy) {
        o.blocks = 5;
        o.cars = 40;
        o.persons = 40;
        o.parks = false;
        o.maxBuildingHeight = 22;
    } else {
        // The quiet town has no cars or people of its own because main puts the sample cast on top
        // of it. Parks keep their default and stay on.
        o.blocks = 2;
        o.cars = 0;
        o.persons = 0;
        o.maxBuildingHeight = 10;
    }
    o.time = time;
    o.viewportWidth = width;
    o.viewportHeight = height;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: render_demo [--screenshot FILE] [--bench FRAMES] [--busy] [--size WxH] [--samples N]\n");
        return 2;
    }
    std::string error;
    // Vsync is off for a benchmark. With it on, each swap would wait for the display, and on a 60
    // Hz screen no frame could measure below about 16.7 ms.
    ft::render::WindowConfig config{.width = args.width,
                                    .height = args.height,
                                    .title = "Fare Town renderer",
                                    .vsync = args.benchFrames == 0,
                                    .samples = args.samples};
    // The window comes before the renderer because opening it makes the GL context current, which
    // GL calls need. Locals are destroyed in reverse order, so the renderer also goes while the
    // window still exists.
    auto window = ft::render::Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    ft::render::Renderer renderer;
    auto initStart = std::chrono::steady_clock::now();
    if (!renderer.init(&error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    double initMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - initStart).count();
    GLint samples = 0;
    // The sample count in the window config is only a request; this reads what the context really
    // got.
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("renderer: %s, %s, %d samples, start-up %.1f ms\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), samples, initMs);

    bool busy = args.busy || args.benchFrames > 0;
    int frame = 0;
    auto benchStart = std::chrono::steady_clock::now();
    std::clock_t cpuStart = 0;  // process time of every thread, GL's rasteriser threads included
    constexpr int kWarmup = 10;
    int exitCode = 0;
    window->run([&] {
        window->pollEvents();
        // Time follows the frame number instead of the clock, so frame 30 shows the town at 0.5 s
        // however fast the machine is, and benchmark runs ask for the same sequence of moments.
        float time = static_cast<float>(frame) / 60.0f;
        // The framebuffer size is read anew for every frame, so the town's viewport follows a
        // resized window.
        ft::render::DrawList list = ft::render::demo::buildTown(
            townOptions(busy, window->framebufferWidth(), window->framebufferHeight(), time));
        if (!busy) ft::render::demo::addSampleCast(list);
        ft::render::demo::addSampleUi(list);
        renderer.render(list);
        ++frame;
        // The count has already gone up, so this is the third frame drawn. The image must be saved
        // before the swap, since the back buffer's content is undefined afterwards. If a benchmark
        // was asked for as well, the run ends here, before its warm-up is over.
        if (!args.screenshot.empty() && frame == 3) {
            if (!window->saveScreenshot(args.screenshot, &error)) {
                std::fprintf(stderr, "render_demo: %s\n", error.c_str());
                exitCode = 1;
            }
            return false;
        }
        window->swapBuffers();
        if (args.benchFrames > 0) {
            // Both clocks start once the tenth frame is swapped, which keeps the first frames out
            // of the average. With "--bench 100" the timed frames are 11 to 110, exactly 100 of
            // them.
            if (frame == kWarmup) {
                benchStart = std::chrono::steady_clock::now();
                cpuStart = std::clock();
            }
            if (frame == kWarmup + args.benchFrames) {
                // GL may still have work queued after the last swap; waiting for it makes that
                // work count in the elapsed time.
                glFinish();
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - benchStart).count();
                double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
                ft::render::RenderStats s = renderer.lastFrame();
                // For example, 100 frames in 500 ms print as 5.00 ms per frame and 200.0 fps. The
                // draw counts describe the last frame only, while the times are averages over the
                // timed frames.
                std::printf(
                    "%d frames at %dx%d: %.2f ms per frame (%.1f fps), %.2f ms of CPU per frame, "
                    "%d draw calls, %d meshes, %d quads\n",
                    args.benchFrames, window->framebufferWidth(), window->framebufferHeight(), ms / args.benchFrames,
                    1000.0 * args.benchFrames / ms, cpuMs / args.benchFrames, s.drawCalls, s.meshInstances, s.quads);
                return false;
            }
        }
        return true;
    });
    return exitCode;
}
