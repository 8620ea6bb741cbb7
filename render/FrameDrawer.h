#pragma once
// One drawn frame, the same for the desktop window and the web page: the scene (or nothing, between
// scenes) read into the draw list and drawn into the current framebuffer. Only the platform's own
// calls (events, swapping, the canvas's size) stay with each front end.
#include <string>

#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/SceneDraw.h"

namespace ft {
class Scene;
struct Screen;
}  // namespace ft

namespace ft::render {

struct FrameTimes {
    double readMs = 0;  // the scene read into the draw list
    double drawMs = 0;  // the GL calls issued (not waited for)
};

class FrameDrawer {
public:
    // Needs a current GL context; false with the reason in `error`.
    bool init(std::string* error) { return renderer_.init(error); }
    FrameTimes draw(Scene* scene, const Screen& screen);
    const Renderer& renderer() const { return renderer_; }

private:
    Renderer renderer_;
    SceneDraw sceneDraw_;
    DrawList list_;
};

}  // namespace ft::render
