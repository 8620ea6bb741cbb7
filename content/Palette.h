#pragma once
// The colours that carry meaning across the town and the HUD: one per car class (the body, the
// icon on wish panels, markers and shop buttons, the drawn path), the drop-off beacon, which no
// waiting spot or class uses, and the warning that another car is too close.
#include "engine/math/Math.h"
#include "game/vehicles/CarClass.h"

namespace content {

// In the order of CarClass (taxi, van, bus), so a car number indexes them too. The sprite atlas
// paints the class icons in these colours as well.
constexpr ft::Color kClassColors[game::kCarClassCount] = {ft::Color::rgb(255, 196, 37), ft::Color::rgb(72, 149, 239),
                                                          ft::Color::rgb(230, 57, 70)};
// The sprite of each class's icon.
constexpr const char* kClassIcons[game::kCarClassCount] = {"taxi", "van", "bus"};
constexpr ft::Color classColor(game::CarClass c) { return kClassColors[static_cast<int>(c)]; }
constexpr const char* classIcon(game::CarClass c) { return kClassIcons[static_cast<int>(c)]; }
constexpr ft::Color kBeaconColor = ft::Color::rgb(200, 80, 255);
constexpr ft::Color kWarningColor = ft::Color::rgb(255, 36, 36);
constexpr ft::Color kInk = ft::Color::rgb(38, 70, 83);

}  // namespace content
