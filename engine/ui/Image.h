#pragma once
// A sprite (or a plain rectangle) filling its widget's rect, optionally only in part.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class Image : public Component {
public:
    enum class FillMethod {
        None,        // drawn whole; fillAmount is not used
        Horizontal,  // shows the left fillAmount of the image
        Vertical,    // shows the bottom fillAmount
        Radial,      // shows a clockwise sweep from the top
    };

    std::string sprite;  // sprite id ("icon_taxi"); empty draws a plain rectangle in `color`
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    bool preserveAspect = false;
};

}  // namespace ft
