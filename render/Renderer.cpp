/*
 * Turns one DrawList into a finished frame. Opaque meshes go first, then blob shadows, transparent
 * meshes, ground paths, billboards and last the screen's UI, with the depth state changed between
 * these steps, so their order matters. Quads are rebuilt from the list every frame into lists that
 * are cleared and refilled. Nothing is drawn until init() has succeeded, and the counts of the
 * last drawn frame stay readable until the next one replaces them.
 */
#include "render/Renderer.h"

#include <algorithm>

#include "render/BlobShadows.h"
#include "render/CameraMath.h"
#include "render/Gl.h"
#include "render/MeshPass.h"
#include "render/QuadGeometry.h"
#include "render/QuadPass.h"
#include "render/ShadowPass.h"
#include "render/SpriteAtlas.h"

namespace ft::render {

struct Renderer::Impl {
    Font font;
    SpriteAtlas sprites;
    MeshPass meshes;
    ShadowPass shadows;
    QuadPass quads;
    // Kept apart because each is drawn under its own state: paths with the depth test, panels
    // without it, screen with a pixel matrix instead of the camera's.
    QuadList paths, panels, screen;
    RenderStats stats;
    bool ready = false;

    void buildWorldQuads(const DrawList& list);
    void buildScreenQuads(const DrawList& list);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string* error) {
    Impl& r = *impl_;
    if (!r.font.loadEmbedded(error)) return false;
    r.sprites.build();
    // Quads come after the font and sprites are built, since they upload both atlases. The first
    // failure skips the rest and leaves `ready` false.
    if (!r.meshes.init(error) || !r.shadows.init(error) || !r.quads.init(r.sprites, r.font, error)) return false;
    r.ready = true;
    return true;
}

// Looks for a case-sensitive substring, so a longer string such as "llvmpipe (LLVM)" matches too.
bool isSoftwareRenderer(std::string_view r) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (r.find(name) != std::string_view::npos) return true;
    return false;
}

const Font& Renderer::font() const { return impl_->font; }
RenderStats Renderer::lastFrame() const { return impl_->stats; }

void Renderer::Impl::buildWorldQuads(const DrawList& list) {
    paths.clear();
    panels.clear();
    for (const Polyline& line : list.polylines) addPolyline(paths, line);
    const RenderCamera& cam = list.camera;
    Vec3 right = cam.rotation.right(), up = cam.rotation.up(), forward = cam.rotation.forward();
    std::vector<std::size_t> order(list.billboards.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto depth = [&](std::size_t i) { return dot(list.billboards[i].position - cam.position, forward); };
    // Farthest first, because panels are drawn without a depth test and later ones cover earlier
    // ones. Depths 5, 9, 5 give the order 1, 0, 2: ties keep list order, so a panel's children,
    // which share its anchor, stay on top of it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    QuadSources src{sprites, font};
    for (std::size_t i : order) {
        const Billboard& b = list.billboards[i];
        if (depth(i) <= 0) continue;
        addGraphic(panels, b.graphic, b.size, billboardPlacement(b, right, up), src);
    }
}

void Renderer::Impl::buildScreenQuads(const DrawList& list) {
    screen.clear();
    QuadSources src{sprites, font};
    for (const UiItem& item : list.ui)
        addGraphic(screen, item.graphic, {item.rect.width, item.rect.height}, screenPlacement(item.rect), src);
}

void Renderer::render(const DrawList& list) {
    Impl& r = *impl_;
    if (!r.ready) return;
    const RenderCamera& cam = list.camera;
    int width = std::max(cam.viewportWidth, 1), height = std::max(cam.viewportHeight, 1);
    glViewport(0, 0, width, height);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Models are wound so that front faces turn clockwise on screen (see MeshBuilder).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    Mat4 viewProj = viewProjectionMatrix(cam);
    RenderStats stats;
    Frustum view(viewProj);
    r.meshes.prepare(list.meshes, cam.position, view);
    stats.drawCalls += r.meshes.drawOpaque(viewProj, list.light);
    std::vector<BlobShadow> shadows = blobShadows(list.meshes, list.light, r.meshes.bounds());
    // Tests a sphere that encloses the blob and its soft edge. Erasing here also keeps the
    // triangle count below to the shadows drawn.
    std::erase_if(shadows, [&](const BlobShadow& s) { return view.outside(s.center, s.half.length() + s.softness); });
    stats.drawCalls += r.shadows.draw(shadows, viewProj);
    stats.drawCalls += r.meshes.drawTransparent(viewProj, list.light);

    // Paths lie in the town and test depth; panels follow over everything.
    r.buildWorldQuads(list);
    // Paths are hidden by nearer meshes but write no depth themselves.
    glDepthMask(GL_FALSE);
    stats.drawCalls += r.quads.draw(r.paths, viewProj);
    glDisable(GL_DEPTH_TEST);
    stats.drawCalls += r.quads.draw(r.panels, viewProj);

    r.buildScreenQuads(list);
    glDisable(GL_DEPTH_TEST);
    stats.drawCalls += r.quads.draw(r.screen, pixelMatrix(static_cast<float>(width), static_cast<float>(height)));
    glDepthMask(GL_TRUE);

    stats.meshInstances = static_cast<int>(list.meshes.size());
    stats.quads = static_cast<int>(r.paths.quadCount() + r.panels.quadCount() + r.screen.quadCount());
    // Two triangles per shadow and quad: 3 shadows and 10 quads add 26.
    stats.triangles = r.meshes.triangles() + 2 * (static_cast<int>(shadows.size()) + stats.quads);
    r.stats = stats;
}

}  // namespace ft::render
