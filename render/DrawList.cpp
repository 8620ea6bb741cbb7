#include "render/DrawList.h"

#include <cmath>

namespace ft::render {

void DrawList::clear() {
    meshes.clear();
    polylines.clear();
    billboards.clear();
    ui.clear();
}

void addOffscreenMarker(std::vector<UiItem>& ui, Vec2 center, float angle, SpriteId icon, float size,
                        Color arrowColor) {
    // The arrow sits just outside the disc on the side it points to.
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Vec2 arrowCenter = center + dir * (size * 0.62f);
    float arrow = size * 0.5f;
    ui.push_back({{arrowCenter.x - arrow / 2, arrowCenter.y - arrow / 2, arrow, arrow},
                  {.color = arrowColor, .sprite = SpriteId::Arrow, .angle = angle}});
    ui.push_back({{center.x - size / 2, center.y - size / 2, size, size},
                  {.color = Color::white(), .sprite = SpriteId::Circle,
                   .outline = {.enabled = true, .color = {0, 0, 0, 0.25f}, .width = 2}}});
    float inner = size * 0.7f;
    ui.push_back({{center.x - inner / 2, center.y - inner / 2, inner, inner},
                  {.color = Color::white(), .sprite = icon}});
}

}  // namespace ft::render
