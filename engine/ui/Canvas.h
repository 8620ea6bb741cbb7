#pragma once
// The root of a screen-space UI tree. Widgets below it are laid out in reference pixels of a
// reference resolution, and one scale factor maps them to the screen:
//   factor = (screen.width / ref.width)^(1 - match) * (screen.height / ref.height)^match
// so match 0 keeps the layout's width fitted to the screen's width, match 1 its height, and values
// between blend the two geometrically. The canvas's own widget always covers the whole screen.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

struct Screen;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};  // reference pixels, both > 0
    float match = 0;                       // 0..1, see above

    float scaleFactor(const Screen& screen) const;  // screen pixels per reference pixel
};

}  // namespace ft
