#pragma once
// Draws one DrawList per frame with OpenGL: the town's meshes with light and soft shadows, drawn
// paths, camera-facing panels and the screen's UI on top.
#include <memory>
#include <string>
#include <string_view>

#include "render/DrawList.h"
#include "render/Font.h"

namespace ft::render {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    int quads = 0;
};

// Whether GL_RENDERER names a renderer that runs on the CPU (llvmpipe, SwiftShader, ...): there every
// pixel is paid for by the processor, and multisampling multiplies that cost.
bool isSoftwareRenderer(std::string_view glRenderer);

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context. Builds the models, sprites and font atlas; on failure returns false
    // with the reason in `error`.
    bool init(std::string* error);

    // Draws into the current framebuffer over the camera's viewport.
    void render(const DrawList& list);

    // The font the labels are drawn with, for measuring text when laying out screens.
    const Font& font() const;
    RenderStats lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ft::render
