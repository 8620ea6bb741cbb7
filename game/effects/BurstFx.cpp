/*
 * Records each mesh child's starting offset, scale and alphas once, then derives every frame's
 * state from those records and the age, so rounding errors don't build up. Children added after
 * the start take no part.
 */
#include "game/effects/BurstFx.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/view/MeshRenderer.h"

namespace game {

void BurstFx::onStart() {
    for (ft::SceneObject* c : object().children()) {
        auto* mesh = c->get<ft::MeshRenderer>();
        if (!mesh) continue;
        Piece p{ft::Ref<ft::SceneObject>(*c), c->localPosition(), c->localScale(), {}};
        for (const auto& m : mesh->materials) p.alphas.push_back(m.color.a);
        pieces_.push_back(std::move(p));
    }
}

void BurstFx::onFrame() {
    age_ += scene().deltaTime();
    float t = std::clamp(age_ / life, 0.0f, 1.0f);
    float out = 1 - (1 - t) * (1 - t);  // fast at first, easing off
    for (Piece& p : pieces_) {
        if (!p.object) continue;
        // Halfway through, out is 0.75, so with a spread of 2.5 the piece sits at 1 + 1.5 * 0.75 =
        // 2.125 times its starting offset.
        p.object->setLocalPosition(p.offset * (1 + (spread - 1) * out));
        p.object->setLocalScale(p.scale * (1 + (growth - 1) * out));
        auto* mesh = p.object->get<ft::MeshRenderer>();
        if (!mesh) continue;
        for (size_t i = 0; i < mesh->materials.size() && i < p.alphas.size(); ++i)
            mesh->materials[i].color.a = p.alphas[i] * (1 - t);
        if (t >= 1) mesh->setEnabled(false);
    }
}

}  // namespace game
