#pragma once
// Clean crossings for roads laid out as long strips over each other: where two strips at right
// angles overlap, the markings of both would cross the junction. This cuts each strip into the
// pieces between its crossings and paves each crossing with one plain square instead.
#include <cstddef>
#include <vector>

#include "render/DrawList.h"

namespace ft::render {

class RoadJoints {
public:
    // Rewrites the Road instances of `meshes` (those running along the world's x or z axis; others
    // are left alone). The order of the list changes; the renderer does not depend on it.
    void apply(std::vector<MeshInstance>& meshes);

private:
    struct Strip {
        std::size_t index;
        bool alongX;
        float along, across;  // centre on the strip's own axis and across it
        float halfLength, halfWidth;
    };
    std::vector<Strip> strips_;
    std::vector<MeshInstance> pieces_;
    std::vector<std::pair<float, float>> cuts_;  // intervals along the strip's axis
};

}  // namespace ft::render
