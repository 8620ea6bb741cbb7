#pragma once
// An outline drawn around the object's image or text; shown while the component is enabled.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class Outline : public Component {
public:
    Color color{0, 0, 0, 0.5f};
    float width = 2;  // reference pixels of the canvas
};

}  // namespace ft
