#pragma once
// A material as the game sees it: a colour and a name. The renderer picks the shading.
#include <string>

#include "engine/math/Math.h"

namespace ft {

struct Material {
    Color color = Color::white();
    std::string name;
};

}  // namespace ft
