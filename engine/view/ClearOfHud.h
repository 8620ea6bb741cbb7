#pragma once
// Draws an object's meshes, its children's with them, moved just clear of the HUD's panels and
// buttons when they would show under them: an effect in the town the player must see (a crash)
// is never hidden by the money or a caption. Drawn only: the object stays where it is.
#include "engine/scene/Component.h"

namespace ft {

class ClearOfHud : public Component {
public:
    // World units around the object's position that its meshes reach at their widest, before the
    // object's own scale: what is kept clear. One fixed reach keeps a growing effect from drifting.
    float reach = 1;
};

}  // namespace ft
