/*
 * Blends the width and height ratios by match, falling back to 1 when a reference side is not
 * positive.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/view/Screen.h"

namespace ft {

float Canvas::scaleFactor(const Screen& screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float t = std::clamp(match, 0.0f, 1.0f);
    float byWidth = screen.width / referenceResolution.x, byHeight = screen.height / referenceResolution.y;
    // Ratios 2 and 0.5 at match 0.5 give 1.
    return ft::pow(byWidth, 1 - t) * ft::pow(byHeight, t);
}

}  // namespace ft
