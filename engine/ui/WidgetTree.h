#pragma once
// Queries over every widget of a scene, in draw order: scene roots in order, each object before
// its children, children in order. Later widgets are drawn on top and are hit first.
#include <vector>

#include "engine/math/Math.h"

namespace ft {

class Scene;
class Widget;

// Widgets enabled on active objects, bottom first, in the trees whose root object is a widget
// (world-space panels below other objects are not screen UI).
std::vector<Widget*> widgetsInDrawOrder(const Scene& scene);
// The topmost of them with raycastTarget whose rect holds the point (pixels), or null.
Widget* topmostWidgetAt(const Scene& scene, Vec2 point);

}  // namespace ft
