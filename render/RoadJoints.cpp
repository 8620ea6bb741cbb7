#include "render/RoadJoints.h"

#include <algorithm>
#include <cmath>

namespace ft::render {

namespace {

constexpr float kAxisTolerance = 0.999f;  // cos of the angle a strip may lean off an axis
constexpr float kShortest = 0.05f;        // pieces shorter than this are dropped

}  // namespace

void RoadJoints::apply(std::vector<MeshInstance>& meshes) {
    strips_.clear();
    pieces_.clear();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& m = meshes[i];
        if (m.kind != MeshKind::Road) continue;
        Vec3 f = m.rotation.forward();  // the model runs along its z
        bool alongX = std::abs(f.x) > kAxisTolerance, alongZ = std::abs(f.z) > kAxisTolerance;
        if (!alongX && !alongZ) continue;
        strips_.push_back({i, alongX, alongX ? m.position.x : m.position.z, alongX ? m.position.z : m.position.x,
                           std::abs(m.scale.z) * 0.5f, std::abs(m.scale.x) * 0.5f});
    }
    if (strips_.size() < 2) return;

    for (const Strip& a : strips_) {
        const MeshInstance& road = meshes[a.index];
        cuts_.clear();
        for (const Strip& b : strips_) {
            if (b.alongX == a.alongX) continue;
            // b runs across a: it covers a's axis over b's width, if the two overlap at all.
            float lo = std::max(a.along - a.halfLength, b.across - b.halfWidth);
            float hi = std::min(a.along + a.halfLength, b.across + b.halfWidth);
            float acrossLo = std::max(a.across - a.halfWidth, b.along - b.halfLength);
            float acrossHi = std::min(a.across + a.halfWidth, b.along + b.halfLength);
            if (hi <= lo || acrossHi <= acrossLo) continue;
            cuts_.push_back({lo, hi});
            if (a.alongX) {
                // One square per crossing, paved in the colour of the strip along x.
                MeshInstance square{.kind = MeshKind::Plane,
                                    .position = road.position,
                                    .scale = {hi - lo, 1, acrossHi - acrossLo},
                                    .color = road.color};
                square.position.x = (lo + hi) * 0.5f;
                square.position.z = (acrossLo + acrossHi) * 0.5f;
                pieces_.push_back(square);
            }
        }
        std::sort(cuts_.begin(), cuts_.end());
        float from = a.along - a.halfLength;
        auto piece = [&](float p0, float p1) {
            if (p1 - p0 < kShortest) return;
            MeshInstance m = road;
            float mid = (p0 + p1) * 0.5f;
            (a.alongX ? m.position.x : m.position.z) = mid;
            m.scale.z = (m.scale.z < 0 ? -1.0f : 1.0f) * (p1 - p0);
            pieces_.push_back(m);
        };
        for (const auto& [lo, hi] : cuts_) {
            piece(from, lo);
            from = std::max(from, hi);
        }
        piece(from, a.along + a.halfLength);
    }

    // Drop the whole strips (from the back, so earlier indices stay valid) and add what replaced them.
    for (std::size_t k = strips_.size(); k-- > 0;) {
        std::size_t i = strips_[k].index;
        meshes[i] = std::move(meshes.back());
        meshes.pop_back();
    }
    meshes.insert(meshes.end(), pieces_.begin(), pieces_.end());
}

}  // namespace ft::render
