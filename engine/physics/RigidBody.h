#pragma once
// A kinematic body: it follows its object's transform and nothing moves it (cars are driven by
// navigation, passengers by splines and tweens). A body owns the colliders on its own object and
// on its descendants, except those below a descendant with a body of its own. Pairs of colliders
// report events only when at least one of them belongs to a body, and colliders of the same body
// never pair with each other.
//
// A body counts while it is enabled on an object active in the hierarchy.
#include "engine/scene/Component.h"

namespace ft {

class Physics;
namespace detail {
class PhysicsWorld;
}
class SceneObject;

class RigidBody : public Component {
public:
    // Lifecycle: registers with the scene's Physics system. A derived class that defines one of
    // these must call the base.
    void onEnable();
    void onDisable();

private:
    friend class detail::PhysicsWorld;
    Physics* physics_ = nullptr;  // set while registered
};

// The enabled body on `o` or on its nearest ancestor that has one; null when there is none.
RigidBody* bodyOf(const SceneObject& o);

}  // namespace ft
