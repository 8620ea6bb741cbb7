// The game as a web page: the session every loop shares, stepped and drawn once per animation frame
// of the browser into a WebGL2 canvas, with touch and mouse as the pointer and the save in
// localStorage. The game stands still, and falls silent, while the page is hidden.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "app/RenderScale.h"
#include "app/SaveCarry.h"
#include "app/Session.h"
#include "app/web/StateHook.h"
#include "app/web/WebAudio.h"
#include "app/web/WebCarry.h"
#include "app/web/WebInput.h"
#include "app/web/WebSave.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/services/Install.h"
#include "engine/services/WallClock.h"
#include "game/progress/RecordKeeper.h"
#include "game/progress/WelcomeBack.h"
#include "engine/view/Screen.h"
#include "render/FrameDrawer.h"

// Shows a line over the canvas, for a page that cannot start.
// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, ft_show_message, (const char* text), {
    var box = document.getElementById("message");
    if (box) {
        box.textContent = UTF8ToString(text);
        box.hidden = false;
    }
});

// The safe-area insets of the page in CSS pixels (left, top, right, bottom), from the probe element
// whose padding is set to env(safe-area-inset-*).
EM_JS(void, ft_safe_area, (double* out), {
    var probe = document.getElementById("safe-area");
    var css = probe ? getComputedStyle(probe) : null;
    var names = ["paddingLeft", "paddingTop", "paddingRight", "paddingBottom"];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = css ? (parseFloat(css[names[i]]) || 0) : 0;
});

// The GL_RENDERER of a WebGL2 context on a canvas of its own, made and let go at once: the page's
// own context must be created with its antialiasing already chosen. "" when there is none.
EM_JS(void, ft_probe_gl_renderer, (char* out, int size), {
    var name = "";
    try {
        var gl = document.createElement("canvas").getContext("webgl2");
        if (gl) {
            var info = gl.getExtension("WEBGL_debug_renderer_info");
            name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            var lose = gl.getExtension("WEBGL_lose_context");
            if (lose) lose.loseContext();
        }
    } catch (e) {
        name = "";
    }
    stringToUTF8(name, out, size);
});

// The page's ?ratio=N: draw at exactly N pixels per CSS pixel, without adapting; 0 when absent.
// The time of day in seconds since 1970, read through Date.now, which a test may replace to move
// the clock.
EM_JS(double, ft_date_now, (), { return Date.now(); });

double wallSeconds() { return ft_date_now() / 1000.0; }

EM_JS(double, ft_fixed_ratio, (), {
    var r = parseFloat(new URLSearchParams(location.search).get("ratio"));
    return r > 0 && r <= 4 ? r : 0;
});

// The page's ?seed= as it stands (at most `size` - 1 bytes of it) and its whole length in bytes;
// -1 when it is absent.
EM_JS(int, ft_seed_query, (char* out, int size), {
    var seed = new URLSearchParams(location.search).get("seed");
    if (seed === null) return -1;
    stringToUTF8(seed, out, size);
    return lengthBytesUTF8(seed);
});
// clang-format on

namespace app::web {

namespace {

constexpr const char* kCanvas = "#canvas";

struct Page {
    Session session;
    WebSave save;
    WebInput input;
    ft::render::FrameDrawer drawer;
    RenderScale scale;
    PageInfo info;
    double lastFrameMs = -1;
    double cssWidth = -1, cssHeight = -1;  // when the safe area was last read

    explicit Page(const Options& options, RenderScale renderScale)
        : session(options, std::cout, std::cerr),
          input(session.runtime().services().get<ft::Input>(), kCanvas),
          scale(renderScale) {
        info.runtime = &session.runtime();
    }
    ft::Services& services() { return session.runtime().services(); }
    ft::WallClock& clock() { return *services().find<ft::WallClock>(); }
    // The town's welcome, which pays the time the page was hidden.
    game::WelcomeBack* welcome() {
        ft::Scene* scene = session.runtime().scene();
        return scene ? game::findWelcomeBack(*scene) : nullptr;
    }
};

// The one place the canvas gets its size: the page's CSS size times the render ratio. The Screen
// service, the input's scale and, through the draw list's camera, the GL viewport follow it.
void fitCanvas(Page& page) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = page.scale.ratio();
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int now[2] = {0, 0};
    emscripten_get_canvas_element_size(kCanvas, &now[0], &now[1]);
    // A finger's positions are kept in the pixels of the size it pressed at: resized under it, the
    // stroke's next point would land elsewhere on the town (over a building, ending the stroke).
    // The new size waits until the lift has been read too: the frame that reads it still samples
    // the stroke where the finger left it (resized before, that last waypoint strayed 20-30 units).
    if ((now[0] != width || now[1] != height) && page.input.positionsPending()) return;
    if (now[0] != width || now[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);

    ft::Screen& screen = page.services().get<ft::Screen>();
    screen.width = static_cast<float>(width);
    screen.height = static_cast<float>(height);
    screen.dpiScale = static_cast<float>(ratio);
    page.input.setCanvas(width, height, cssWidth, cssHeight);
    page.info.cssScale = cssWidth > 0 ? width / cssWidth : ratio;
    // Reading the insets costs a style pass: only when the page's size changed (a turned phone).
    if (cssWidth != page.cssWidth || cssHeight != page.cssHeight) {
        // Another size draws another number of pixels: what each step cost is not known now.
        page.scale.forget();
        page.cssWidth = cssWidth;
        page.cssHeight = cssHeight;
        ft_safe_area(page.info.safeArea);
    }
    const double* css = page.info.safeArea;
    auto px = [&](double v) { return static_cast<float>(v * page.info.cssScale); };
    screen.safeArea = {px(css[0]), px(css[1]), px(css[2]), px(css[3])};
}

void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    if (page.info.paused) return;
    fitCanvas(page);
    double now = emscripten_get_now();
    // A long gap (a stalled tab) counts as one slow frame, not as a jump of the whole town.
    float dt = page.lastFrameMs < 0 ? 1.0f / 60.0f
                                    : std::clamp(static_cast<float>((now - page.lastFrameMs) / 1000.0), 1e-4f, 0.1f);
    // The real gap between frames, stalls included, is what the player sees.
    if (page.lastFrameMs >= 0) page.scale.frame(static_cast<float>((now - page.lastFrameMs) / 1000.0));
    page.info.averageFrameMs = page.scale.averageFrame() * 1000.0;
    page.lastFrameMs = now;
    page.clock().set(wallSeconds());
    page.session.frame(dt);
    page.input.inputRead();
    page.save.flush(page.services().get<ft::Preferences>());
    page.drawer.draw(page.session.runtime().scene(), page.services().get<ft::Screen>());
    const ft::render::RenderStats drawn = page.drawer.renderer().lastFrame();
    page.info.drawCalls = drawn.drawCalls;
    page.info.triangles = drawn.triangles;
    page.info.renderScale = page.scale.ratio();
    page.info.lowestScale = page.scale.lowest();
    page.info.lowerMayHelp = page.scale.lowerMayHelp();

    if (page.info.firstFrameMs < 0) page.info.firstFrameMs = now;
    if (page.info.townFrameMs < 0 && page.session.runtime().inGame()) page.info.townFrameMs = now;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    Page& page = *static_cast<Page*>(arg);
    if (e->hidden) {
        // A finger still down when the player leaves would otherwise keep drawing on return.
        page.input.releaseAll();
        // The time away counts from here: the save records it.
        page.clock().set(wallSeconds());
        if (game::WelcomeBack* w = page.welcome()) w->leave();
        // The time played and the chart, which are saved only once a minute of play otherwise.
        if (ft::Scene* scene = page.session.runtime().scene())
            if (game::RecordKeeper* r = game::findRecordKeeper(*scene)) r->save();
        page.save.flush(page.services().get<ft::Preferences>());
        page.info.paused = true;
        setPageHidden(page.services().get<ft::Audio>(), true);
        emscripten_pause_main_loop();
    } else if (page.info.paused) {
        page.info.paused = false;
        page.lastFrameMs = -1;
        // Hidden for more than a minute pays the time away, as a start does.
        page.clock().set(wallSeconds());
        if (game::WelcomeBack* w = page.welcome()) w->comeBack();
        page.save.flush(page.services().get<ft::Preferences>());
        setPageHidden(page.services().get<ft::Audio>(), false);
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

// Antialiased, unless the GL runs on the CPU: there multisampling cost the page a third to a half of
// its frame rate, as it does the desktop window.
bool openContext(PageInfo& info, std::string& error) {
    char renderer[256] = "";
    ft_probe_gl_renderer(renderer, sizeof renderer);
    info.antialias = !ft::render::isSoftwareRenderer(renderer);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = info.antialias ? EM_TRUE : EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser cannot show the game: it offers no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

// The town of ?seed=N (digits only, as --seed takes them) for a test that must meet the same town
// again; without it, or when it is not a seed, a random one (and a console line says why).
uint64_t pageSeed() {
    char text[32] = {};
    uint64_t seed = std::random_device{}();
    int length = ft_seed_query(text, sizeof text);
    if (length < 0) return seed;
    // Cut short, it could read as another number: too long is no seed.
    std::string_view digits(text, length < static_cast<int>(sizeof text) ? length : 0);
    uint64_t wanted = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
    bool plain =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (plain && ec == std::errc() && end == digits.data() + digits.size()) return wanted;
    std::cerr << "faretown: ?seed= takes a whole number of 0 to 18446744073709551615 in digits only; a random town "
                 "instead\n";
    return seed;
}

int fail(const std::string& why) {
    std::cerr << "faretown: " << why << '\n';
    ft_show_message(("Fare Town cannot start: " + why + ".").c_str());
    return 1;
}

}  // namespace

}  // namespace app::web

int main() {
    using namespace app::web;
    std::string error;
    PageInfo context;
    if (!openContext(context, error)) return fail(error);

    app::Options options;
    options.seed = pageSeed();
    // Lives as long as the page; the browser calls frame() with it from now on.
    double fixed = ft_fixed_ratio();
    auto* page =
        new Page(options, fixed > 0 ? app::RenderScale::fixed(static_cast<float>(fixed))
                                    : app::RenderScale(static_cast<float>(emscripten_get_device_pixel_ratio()), 2));
    page->info.antialias = context.antialias;
    page->info.seed = options.seed;
    ft::Services& services = page->services();
    services.emplace<ft::WallClock>(wallSeconds());
    ft::installPlatformServices(services, page->save.load([](const std::string& line) { std::cerr << line << '\n'; }),
                                ft::EventLog::inMemory());
    // An imported save replaces the progress between frames: the town is taken down (saving what
    // it holds), the store takes the file's values, the storage keeps the old text as the backup,
    // and the town comes up again from the new save.
    services.add<ft::SaveCarrier>(std::make_shared<WebCarry>(services, [page](ft::PrefMap values) {
        app::Runtime& runtime = page->session.runtime();
        runtime.scenes().unloadActive();
        ft::Preferences& prefs = page->services().get<ft::Preferences>();
        app::importIntoStore(prefs, std::move(values), [](const std::string& line) { std::cerr << line << '\n'; });
        page->save.flush(prefs);
        runtime.scenes().load(app::kGameScene);
    }));
    if (!page->drawer.init(&error)) return fail("the renderer did not start: " + error);
    fitCanvas(*page);  // before the first scene is built, so its screen has the canvas's size
    if (!page->session.open(error)) return fail(error);
    setHookPage(&page->info);
    startAudioOnFirstGesture();

    emscripten_set_visibilitychange_callback(page, EM_FALSE, onVisibility);
    emscripten_set_main_loop_arg(frame, page, 0, EM_FALSE);
    return 0;
}
