/*
 * Registers bodies with the scene's physics while they are enabled, and finds an object's body by
 * climbing its parents.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace ft {

void RigidBody::onEnable() {
    if (auto* p = scene().system<Physics>()) p->addBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

RigidBody* bodyOf(const SceneObject& o) {
    // A disabled body is passed over, and the climb goes on to the next ancestor.
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto& comp : p->components())
            if (isA<RigidBody>(*comp) && comp->isActiveAndEnabled()) return static_cast<RigidBody*>(comp.get());
    return nullptr;
}

}  // namespace ft
