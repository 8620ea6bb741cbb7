#pragma once
// Soft shadows under objects: one blurred rounded rectangle or disc on the ground per object, nudged
// along the light. Cheap enough for phones, and it makes shapes read clearly from above.
#include <array>
#include <vector>

#include "render/DrawList.h"

namespace ft::render {

struct MeshBounds {
    Vec3 min, max;  // local space
};

struct BlobShadow {
    Vec3 center;     // on the object's base, just above it
    Vec2 axisX;      // the object's x axis in the ground plane (x, z), unit length
    Vec2 half;       // half extents along its x and z
    float radius;    // corner radius
    float softness;  // width of the blurred edge
    float opacity;
};

std::vector<BlobShadow> blobShadows(const std::vector<MeshInstance>& meshes, const DirectionalLight& light,
                                    const std::array<MeshBounds, kMeshKindCount>& bounds);

}  // namespace ft::render
