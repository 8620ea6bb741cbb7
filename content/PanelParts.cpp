/*
 * Builds the boxes and labels of the panels as children of a given object; panelText goes through
 * panelBox, so both place and size their widgets alike.
 */
#include "content/PanelParts.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace content {

ft::SceneObject& panelBox(ft::Scene& s, ft::SceneObject& parent, const std::string& name, ft::Vec2 pos, ft::Vec2 size,
                          bool touchable) {
    ft::SceneObject& o = s.create(name, &parent);
    auto& w = o.add<ft::Widget>();
    w.anchoredPosition = pos;
    w.sizeDelta = size;
    w.raycastTarget = touchable;
    return o;
}

// The text sits on the box's own object, which takes no presses, so a caption laid over a button
// does not claim the button's touch.
ft::Text& panelText(ft::Scene& s, ft::SceneObject& parent, const std::string& name, ft::Vec2 pos, ft::Vec2 size,
                    float fontSize, ft::Color color, const std::string& text, ft::Text::Horizontal align) {
    auto& t = panelBox(s, parent, name, pos, size).add<ft::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.horizontal = align;
    return t;
}

}  // namespace content
