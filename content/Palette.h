#pragma once
// The colours that carry meaning across the town and the HUD: one per car class (the body, the
// icon on wish panels, markers and shop buttons, the drawn path), the drop-off beacon, which no
// waiting spot or class uses, and the warning that another car is too close.
#include "engine/math/Math.h"

namespace content {

// By car number: 0 taxi, 1 van, 2 bus. The sprite atlas paints the class icons in these too.
constexpr ft::Color kClassColors[3] = {ft::Color::rgb(255, 196, 37), ft::Color::rgb(72, 149, 239),
                                       ft::Color::rgb(230, 57, 70)};
// By car number: the sprite of each class's icon.
constexpr const char* kClassIcons[3] = {"taxi", "van", "bus"};
constexpr ft::Color kBeaconColor = ft::Color::rgb(200, 80, 255);
constexpr ft::Color kWarningColor = ft::Color::rgb(255, 36, 36);
constexpr ft::Color kInk = ft::Color::rgb(38, 70, 83);

}  // namespace content
