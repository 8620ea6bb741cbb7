/*
 * Opens a GLFW window with an OpenGL context and collects its size and pointer input in a State
 * that the Window owns. GLFW's callbacks reach that State through the window's user pointer and
 * write to it while events are polled. Each frame should therefore poll first, then read the
 * input, draw and swap.
 */
#include "render/window/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "render/Gl.h"

namespace ft::render {

// Lives on the heap, so its address stays the same when ownership moves into the Window; the GLFW
// user pointer and the web loop both hold that raw address.
struct Window::State {
    GLFWwindow* handle = nullptr;
    PointerInput pointer;
    int fbWidth = 0, fbHeight = 0;
    bool resized = false;
    std::function<bool()> frame;  // the loop's body, for the web main loop

    void refreshSize() {
        int w = 0, h = 0;
        glfwGetFramebufferSize(handle, &w, &h);
        // Only ever raises the flag. A second call in the same frame finds equal sizes and must
        // not hide the change seen by the first; pollEvents does the clearing.
        if (w != fbWidth || h != fbHeight) resized = true;
        fbWidth = w;
        fbHeight = h;
    }
    float ratio() const {
        int ww = 0, wh = 0;
        glfwGetWindowSize(handle, &ww, &wh);
        // A window width of 0 would divide by zero, so the ratio falls back to 1. A 2560-pixel
        // framebuffer in a 1280-unit window gives 2.
        return ww > 0 ? static_cast<float>(fbWidth) / static_cast<float>(ww) : 1.0f;
    }
};

namespace {

Window::State& stateOf(GLFWwindow* w) { return *static_cast<Window::State*>(glfwGetWindowUserPointer(w)); }

void onCursor(GLFWwindow* w, double x, double y) {
    Window::State& s = stateOf(w);
    float r = s.ratio();
    // GLFW counts from the top-left in window units; the game counts pixels from the bottom-left.
    s.pointer.position = {static_cast<float>(x) * r, static_cast<float>(s.fbHeight) - static_cast<float>(y) * r};
}

void onButton(GLFWwindow* w, int button, int action, int) {
    // The arrays have three slots, so extra mouse buttons are dropped here. A press and release
    // within one poll leaves down false but sets both pressed and released, so a quick click is
    // still seen.
    if (button < 0 || button > 2) return;
    PointerInput& p = stateOf(w).pointer;
    if (action == GLFW_PRESS) {
        p.down[button] = true;
        p.pressed[button] = true;
    } else if (action == GLFW_RELEASE) {
        p.down[button] = false;
        p.released[button] = true;
    }
}

// Adds up, because several scroll events can arrive in one poll.
void onScroll(GLFWwindow* w, double, double dy) { stateOf(w).pointer.scroll += static_cast<float>(dy); }

void onFramebufferSize(GLFWwindow* w, int, int) { stateOf(w).refreshSize(); }

}  // namespace

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() {
    if (state_ && state_->handle) glfwDestroyWindow(state_->handle);
    // Must follow the window's destruction, and shuts GLFW down for the whole process.
    glfwTerminate();
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
    if (!glfwInit()) {
        if (error) *error = "cannot start GLFW (is there a display?)";
        return nullptr;
    }
#if defined(__EMSCRIPTEN__) || defined(FT_GLES)
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#else
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
    // Hints affect only windows created after them, so they all come before glfwCreateWindow.
    glfwWindowHint(GLFW_SAMPLES, config.samples);
    glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
#ifdef GLFW_SCALE_TO_MONITOR  // GLFW 3.3; the web port's header is older
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
#ifdef GLFW_X11_CLASS_NAME  // GLFW 3.3
    glfwWindowHintString(GLFW_X11_CLASS_NAME, config.className.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, config.className.c_str());
#endif
    GLFWwindow* handle = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (!handle) {
        const char* reason = nullptr;
#if GLFW_VERSION_MAJOR > 3 || GLFW_VERSION_MINOR >= 3
        glfwGetError(&reason);
#endif
        // The reason is copied into the string before glfwTerminate, which ends the lifetime of
        // GLFW's error text.
        if (error)
            *error = std::string("cannot open a window with an OpenGL context: ") + (reason ? reason : "unknown");
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(handle);
    // Acts on the current context, so the context has to be made current first.
    glfwSwapInterval(config.vsync ? 1 : 0);
#ifndef __EMSCRIPTEN__
    if (!config.icons.empty()) {
        std::vector<GLFWimage> images;
        for (const WindowIconImage& icon : config.icons)
            images.push_back({icon.width, icon.height, const_cast<unsigned char*>(icon.rgba)});
        // GLFW copies the pixels during this call, so the icon data need not outlive it.
        glfwSetWindowIcon(handle, static_cast<int>(images.size()), images.data());
    }
#endif

    auto state = std::make_unique<State>();
    state->handle = handle;
    // Set before the callbacks are registered, since they dereference it without a null check.
    glfwSetWindowUserPointer(handle, state.get());
    glfwSetCursorPosCallback(handle, onCursor);
    glfwSetMouseButtonCallback(handle, onButton);
    glfwSetScrollCallback(handle, onScroll);
    glfwSetFramebufferSizeCallback(handle, onFramebufferSize);
    state->refreshSize();
    // The first refresh goes from 0x0 to the real size and raises the flag; opening should not
    // count as a resize.
    state->resized = false;
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

void Window::pollEvents() {
    PointerInput& p = state_->pointer;
    // Cleared before polling, or the new events would be wiped. Position and held buttons carry
    // over between frames.
    for (int b = 0; b < 3; ++b) p.pressed[b] = p.released[b] = false;
    p.scroll = 0;
    state_->resized = false;
    glfwPollEvents();
    state_->refreshSize();
}

void Window::swapBuffers() { glfwSwapBuffers(state_->handle); }
bool Window::shouldClose() const { return glfwWindowShouldClose(state_->handle); }
void Window::requestClose() { glfwSetWindowShouldClose(state_->handle, GLFW_TRUE); }
int Window::framebufferWidth() const { return state_->fbWidth; }
int Window::framebufferHeight() const { return state_->fbHeight; }
bool Window::resizedThisFrame() const { return state_->resized; }
float Window::pixelRatio() const { return state_->ratio(); }
const PointerInput& Window::pointer() const { return state_->pointer; }

void Window::run(const std::function<bool()>& frame) {
#ifdef __EMSCRIPTEN__
    // Copied because run returns at once on the web while the browser goes on calling it; the
    // Window must stay alive until the loop is cancelled.
    state_->frame = frame;
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* s = static_cast<State*>(arg);
            if (!s->frame()) emscripten_cancel_main_loop();
        },
        state_.get(), 0, false);
#else
    // Nothing here polls or swaps, so the callback has to do both; without polling, a close
    // request would never be noticed.
    while (!shouldClose())
        if (!frame()) break;
#endif
}

}  // namespace ft::render
