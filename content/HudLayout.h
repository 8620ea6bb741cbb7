#pragma once
// Where the HUD's parts sit on a given screen: worked out every frame from the screen's size and
// safe-area insets, so one layout serves a 320x568 phone, a tablet, portrait and landscape.
// Portrait keeps the shop as a row along the bottom, scaled down to the width when it does not fit;
// landscape, where a row would cover the bottom of the town, stands it as a column on the right.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/view/Screen.h"

namespace ft {
class Widget;
}

namespace content {

// The pause menu's card: its title, its buttons from the top and the version line at its foot.
struct PauseMenuParts {
    ft::Ref<ft::Widget> card, title, version;
    std::vector<ft::Ref<ft::Widget>> buttons;
};

// The widgets the layout moves; any may be empty. Positions are in the canvas's reference pixels.
struct HudParts {
    ft::Ref<ft::Widget> money, caption, shopRow, leaderboardButton, leaderboardPanel, repair, pause;
    ft::Ref<ft::Widget> recordCard;  // centred, scaled down to fit the safe rectangle
    ft::Ref<ft::Widget> shopButtons[4];
    PauseMenuParts pauseMenu;
};

// Lays the parts out for a screen of `size` pixels, with `unit` screen pixels per reference pixel and
// `cssPixel` screen pixels per CSS pixel; small buttons grow to at least a fingertip (44 CSS pixels).
void layOutHud(HudParts& parts, ft::Vec2 size, ft::Screen::Insets safe, float unit, float cssPixel);

// Runs the layout each frame on the canvas's screen.
class HudLayout : public ft::Component {
public:
    HudParts parts;
    void onFrame();
};

}  // namespace content
