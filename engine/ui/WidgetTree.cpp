#include "engine/ui/WidgetTree.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace ft {

namespace {

void collect(const SceneObject& o, std::vector<Widget*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (Widget* w : o.getAll<Widget>())
        if (w->isActiveAndEnabled()) out.push_back(w);
    for (const SceneObject* child : o.children()) collect(*child, out);
}

}  // namespace

std::vector<Widget*> widgetsInDrawOrder(const Scene& scene) {
    // Screen-space trees start at a root widget (a canvas); panels inside the world, such as a
    // car's info panel, hang below objects that are not widgets and are not screen UI.
    std::vector<Widget*> out;
    for (const SceneObject* root : scene.roots())
        if (root->get<Widget>()) collect(*root, out);
    return out;
}

Widget* topmostWidgetAt(const Scene& scene, Vec2 point) {
    std::vector<Widget*> widgets = widgetsInDrawOrder(scene);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->rect().contains(point)) return *it;
    return nullptr;
}

}  // namespace ft
