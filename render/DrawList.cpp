/*
 * Empties the frame's lists and composes off-screen markers out of plain screen items. A marker
 * relies on items being drawn in list order: arrow first, then the shape, its icon and the count
 * badge. Every part is sized as a fraction of the marker's size, so they scale together.
 */
#include "render/DrawList.h"

#include <cmath>
#include <string>

namespace ft::render {

// Camera, light and clear colour keep their values; only the lists are emptied.
void DrawList::clear() {
    meshes.clear();
    polylines.clear();
    billboards.clear();
    ui.clear();
}

void addOffscreenMarker(std::vector<UiItem>& ui, Vec2 center, float angle, const MarkerLook& look) {
    // The arrow sits just outside the shape on the side it points to.
    float size = look.diamond ? look.size * 1.2f : look.size;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // At size 80 the arrow's centre is 49.6 pixels out and its 40 pixel square starts at 29.6, so
    // the disc pushed later covers its inner end up to 40.
    Vec2 arrowCenter = center + dir * (size * 0.62f);
    float arrow = size * 0.5f;
    auto square = [center](float side) { return ScreenRect{center.x - side / 2, center.y - side / 2, side, side}; };
    ui.push_back({{arrowCenter.x - arrow / 2, arrowCenter.y - arrow / 2, arrow, arrow},
                  {.color = look.color, .sprite = SpriteId::Arrow, .angle = angle}});
    if (look.diamond) {
        // A square on its corner: no passenger's marker has this shape or colour.
        float side = size * 0.74f;
        ui.push_back({square(side),
                      {.color = look.color,
                       .cornerRadius = side * 0.18f,
                       .outline = {.enabled = true, .color = Color::white(), .width = 4},
                       .angle = kPi / 4}});
        float disc = size * 0.62f;
        ui.push_back({square(disc), {.color = Color::white(), .sprite = SpriteId::Circle}});
        ui.push_back({square(disc * 0.82f), {.color = Color::white(), .sprite = look.icon}});
    } else {
        ui.push_back({square(size),
                      {.color = Color::white(),
                       .sprite = SpriteId::Circle,
                       .outline = {.enabled = true, .color = {0, 0, 0, 0.25f}, .width = 2}}});
        // At 0.7 of the diameter the icon's square just fits the disc: for size 80 its diagonal is
        // about 79.
        float inner = size * 0.7f;
        ui.push_back({square(inner), {.color = Color::white(), .sprite = look.icon}});
    }
    if (look.count > 1) {
        float badge = size * 0.5f;
        // Up and to the right, as y grows upwards; the badge's centre lands close to the disc's
        // rim.
        Vec2 at = center + Vec2{size * 0.36f, size * 0.36f};
        ui.push_back({{at.x - badge / 2, at.y - badge / 2, badge, badge},
                      {.color = look.color,
                       .sprite = SpriteId::Circle,
                       .outline = {.enabled = true, .color = Color::white(), .width = 2},
                       .label = {.text = std::to_string(look.count), .size = badge * 0.62f, .color = Color::white()}}});
    }
}

}  // namespace ft::render
