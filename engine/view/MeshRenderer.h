#pragma once
// Draws a mesh on its object; skinned meshes use the same component. Shown while the component is
// enabled on an active object.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/view/Material.h"

namespace ft {

class MeshRenderer : public Component {
public:
    // A kind the renderer knows: "box", "cylinder", "sphere", "capsule", "plane", "ring", "coin",
    // "road", "car_taxi", "car_van", "car_bus", "person", ... Content may name more kinds.
    std::string mesh = "box";
    Vec3 size = Vec3::one();  // local dimensions, before the object's scale
    // This renderer's own copies: recolouring one changes this object only.
    std::vector<Material> materials{Material{}};
};

}  // namespace ft
