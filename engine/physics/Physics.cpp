/*
 * Passes calls straight to a PhysicsWorld held behind a pointer, so the header needs only a
 * forward declaration of it. The scene drives it through beginFrame and fixedStep, and colliders
 * and bodies register themselves as they come and go.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace ft {

Physics::Physics() : world_(std::make_unique<detail::PhysicsWorld>(*this)) {}
// Defined here because unique_ptr can delete a PhysicsWorld only where its type is complete.
Physics::~Physics() = default;

void Physics::setLayersCollide(int a, int b, bool collide) { world_->setLayersCollide(a, b, collide); }
bool Physics::layersCollide(int a, int b) const { return world_->layersCollide(a, b); }
void Physics::setCellSize(float size) { world_->setCellSize(size); }
float Physics::cellSize() const { return world_->cellSize(); }

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
    return world_->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}
void Physics::syncTransforms() { world_->syncTransforms(); }
// The findOverlap template ends here with its filter wrapped as a borrowed pointer, so the
// callable has to live until this call returns.
Collider* Physics::findOverlapThrough(const Collider& probe, uint32_t layerMask, OverlapFilter accept) {
    return world_->findOverlap(probe, layerMask, accept);
}
const Physics::Stats& Physics::stats() const { return world_->stats(); }

void Physics::beginFrame(Scene& scene) { world_->beginFrame(scene); }
void Physics::fixedStep(Scene& scene, float fixedDt) { world_->fixedStep(scene, fixedDt); }

void Physics::addCollider(Collider& c) { world_->addCollider(c); }
void Physics::removeCollider(Collider& c) { world_->removeCollider(c); }
void Physics::colliderDestroyed(Collider& c) { world_->colliderDestroyed(c); }
void Physics::addBody(RigidBody& b) { world_->addBody(b); }
void Physics::removeBody(RigidBody& b) { world_->removeBody(b); }

}  // namespace ft
