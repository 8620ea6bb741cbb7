#include "engine/ui/WidgetTree.h"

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

void widgetsInDrawOrder(const Scene& scene, std::vector<Widget*>& out) {
    // Screen-space trees start at a root widget (a canvas); panels inside the world, such as a
    // car's info panel, hang below objects that are not widgets and are not screen UI.
    out.clear();
    for (const SceneObject* root : scene.roots())
        if (root->get<Widget>()) collect(*root, out);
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
        widgetsInDrawOrder(scene, widgets_);
        scene_ = &scene;
        version_ = scene.structureVersion();
    }
    return widgets_;
}

}  // namespace ft
