#pragma once
// Queries over every widget of a scene, in draw order: scene roots in order, each object before
// its children, children in order. Later widgets are drawn on top and are hit first.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace ft {

class Scene;
class SceneObject;
class Widget;

// Widgets enabled on active objects, bottom first, in the trees whose root object is a widget
// (world-space panels below other objects are not screen UI).
std::vector<Widget*> widgetsInDrawOrder(const Scene& scene);
void widgetsInDrawOrder(const Scene& scene, std::vector<Widget*>& out);  // into out, reusing its memory
void widgetsInDrawOrder(const Scene& scene, std::vector<Widget*>& out, std::vector<const SceneObject*>& scratch);
// The topmost of them with raycastTarget whose rect holds the point (pixels), or null.
Widget* topmostWidgetAt(const Scene& scene, Vec2 point);
Widget* topmostWidgetAt(const std::vector<Widget*>& drawOrder, Vec2 point);

// The draw order kept between frames, gathered again only when the scene's tree has changed.
class WidgetOrder {
public:
    const std::vector<Widget*>& of(const Scene& scene);

private:
    const Scene* scene_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Widget*> widgets_;
    std::vector<const SceneObject*> roots_;  // scratch, kept for its memory
};

}  // namespace ft
