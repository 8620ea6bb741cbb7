#include "engine/ui/WidgetTree.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace ft {

namespace {

void collect(const SceneObject& o, std::vector<Widget*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (isA<Widget>(*c) && c->isActiveAndEnabled()) out.push_back(static_cast<Widget*>(c.get()));
    for (const SceneObject* child : o.children()) collect(*child, out);
}

}  // namespace

void widgetsInDrawOrder(const Scene& scene, std::vector<Widget*>& out, std::vector<const SceneObject*>& roots) {
    // Screen-space trees start at a root widget (a canvas); panels inside the world, such as a
    // car's info panel, hang below objects that are not widgets and are not screen UI. The roots
    // with a widget are found from the scene's widgets, fewer by far than its roots (every car).
    out.clear();
    roots.clear();
    for (Widget* w : scene.components<Widget>())
        if (!w->object().parent()) roots.push_back(&w->object());
    std::sort(roots.begin(), roots.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->rootRank() < b->rootRank(); });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (const SceneObject* root : roots) collect(*root, out);
}

void widgetsInDrawOrder(const Scene& scene, std::vector<Widget*>& out) {
    std::vector<const SceneObject*> roots;
    widgetsInDrawOrder(scene, out, roots);
}

std::vector<Widget*> widgetsInDrawOrder(const Scene& scene) {
    std::vector<Widget*> out;
    widgetsInDrawOrder(scene, out);
    return out;
}

Widget* topmostWidgetAt(const std::vector<Widget*>& widgets, Vec2 point) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->rect().contains(point)) return *it;
    return nullptr;
}

Widget* topmostWidgetAt(const Scene& scene, Vec2 point) { return topmostWidgetAt(widgetsInDrawOrder(scene), point); }

const std::vector<Widget*>& WidgetOrder::of(const Scene& scene) {
    if (scene_ != &scene || version_ != scene.structureVersion()) {
        widgetsInDrawOrder(scene, widgets_, roots_);
        scene_ = &scene;
        version_ = scene.structureVersion();
    }
    return widgets_;
}

}  // namespace ft
