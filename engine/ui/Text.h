#pragma once
// A text label drawn in its widget's rect.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class Text : public Component {
public:
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };

    std::string text;  // UTF-8; '\n' breaks a line
    Color color = Color::white();
    float fontSize = 36;  // reference pixels of the canvas
    Horizontal horizontal = Horizontal::Center;
    Vertical vertical = Vertical::Middle;
};

}  // namespace ft
