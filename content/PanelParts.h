#pragma once
// The small pieces the panels over the town are made of: a widget box placed in its parent, and a
// text label in one.
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace ft {
class Scene;
class SceneObject;
}  // namespace ft

namespace content {

// A widget at `pos` (reference pixels from the parent's centre) of `size`; it takes presses only
// when `touchable`.
ft::SceneObject& panelBox(ft::Scene& s, ft::SceneObject& parent, const std::string& name, ft::Vec2 pos, ft::Vec2 size,
                          bool touchable = false);

ft::Text& panelText(ft::Scene& s, ft::SceneObject& parent, const std::string& name, ft::Vec2 pos, ft::Vec2 size,
                    float fontSize, ft::Color color, const std::string& text = "",
                    ft::Text::Horizontal align = ft::Text::Horizontal::Center);

}  // namespace content
