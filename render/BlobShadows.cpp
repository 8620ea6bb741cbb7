/*
 * Turns the meshes of a frame into flat soft shapes at their bases, sized from local bounds, scale
 * and heading instead of the real outline. It keeps no state between calls, and the output follows
 * mesh order with the skipped ones left out.
 */
#include "render/BlobShadows.h"

#include <algorithm>
#include <cmath>

#include "render/Meshes.h"

namespace ft::render {

std::vector<BlobShadow> blobShadows(const std::vector<MeshInstance>& meshes, const DirectionalLight& light,
                                    const std::array<MeshBounds, kMeshKindCount>& bounds) {
    std::vector<BlobShadow> out;
    if (light.shadowOpacity <= 0) return out;
    // How far a unit of height pushes the shadow along the light; a flat sun is capped.
    float down = std::max(-light.direction.y, 0.3f);
    Vec2 lean{light.direction.x / down * 0.3f, light.direction.z / down * 0.3f};
    for (const MeshInstance& m : meshes) {
        // Count must be turned away before the lookup below, since it would index one past the end
        // of bounds.
        if (!m.castShadow || isFlatKind(m.kind) || m.color.a <= 0.05f || m.kind == MeshKind::Count) continue;
        const MeshBounds& b = bounds[static_cast<std::size_t>(m.kind)];
        Vec3 s{std::abs(m.scale.x), std::abs(m.scale.y), std::abs(m.scale.z)};
        Vec3 right = m.rotation.right();
        Vec2 axis{right.x, right.z};
        float len = axis.length();
        // An x axis pointing almost straight up leaves no usable direction on the ground, so world
        // x stands in.
        axis = len > 1e-4f ? axis * (1.0f / len) : Vec2{1, 0};
        Vec2 axisZ{-axis.y, axis.x};
        Vec2 half{(b.max.x - b.min.x) * s.x * 0.5f, (b.max.z - b.min.z) * s.z * 0.5f};
        // The signed scale keeps an off-centre mesh's shadow on the right side when it is
        // mirrored; the extents above use the absolute one.
        Vec2 localMid{(b.max.x + b.min.x) * 0.5f * m.scale.x, (b.max.z + b.min.z) * 0.5f * m.scale.z};
        float height = (b.max.y - b.min.y) * s.y;
        Vec2 shift = axis * localMid.x + axisZ * localMid.y + lean * std::min(height, 12.0f);
        BlobShadow shadow;
        shadow.center = {m.position.x + shift.x, m.position.y + b.min.y * m.scale.y + 0.04f, m.position.z + shift.y};
        shadow.axisX = axis;
        shadow.half = half + Vec2{0.08f, 0.08f};
        float smaller = std::min(shadow.half.x, shadow.half.y);
        shadow.radius = hasRoundShadow(m.kind) ? smaller : smaller * 0.3f;
        // Taller objects blur more: height 2 gives 0.35, and the cap of 1.2 is reached at 10.5.
        shadow.softness = std::clamp(0.15f + 0.1f * height, 0.15f, 1.2f);
        shadow.opacity = light.shadowOpacity * std::min(m.color.a, 1.0f);
        out.push_back(shadow);
    }
    return out;
}

}  // namespace ft::render
