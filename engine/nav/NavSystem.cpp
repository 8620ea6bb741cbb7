/*
 * Owns the drivable surface, the pathfinder that searches it and the list of agents. Route queries
 * pass to the pathfinder and are counted in the stats, while beginFrame rebuilds the crowd from
 * the agent list. An agent's pointer back to the system is set in add and cleared in remove or in
 * the destructor.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"

namespace ft {

NavSystem::NavSystem(NavSurface surface, NavSearchLimits limits)
    : surface_(std::make_unique<NavSurface>(std::move(surface))),
      pathfinder_(std::make_unique<NavPathfinder>(*surface_, limits)) {}

NavSystem::~NavSystem() {
    for (NavAgent* a : agents_) a->system_ = nullptr;
}

void NavSystem::setSurface(NavSurface surface) {
    NavSearchLimits limits = pathfinder_->limits;
    // The pathfinder refers to the old surface, so it goes first; its limits were copied so that
    // tuning survives the swap.
    pathfinder_.reset();
    surface_ = std::make_unique<NavSurface>(std::move(surface));
    pathfinder_ = std::make_unique<NavPathfinder>(*surface_, limits);
    ++surfaceVersion_;
}

NavPath NavSystem::findPath(Vec3 from, Vec3 to) {
    NavPath path;
    findPath(from, to, path);
    return path;
}

void NavSystem::findPath(Vec3 from, Vec3 to, NavPath& path) {
    pathfinder_->findPath(from, to, path);
    ++stats_.pathsPlanned;
    stats_.cellsExpanded += path.expandedCells;
}

void NavSystem::beginFrame(Scene&) {
    crowd_.clear();
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        SceneObject& o = a->object();
        if (o.destroyed() || !o.activeInHierarchy()) continue;
        bool driving = a->isActiveAndEnabled();
        CrowdMember m;
        m.position = ground(o.position());
        m.heading = a->heading_;
        // A disabled agent on an active object stays in the crowd, standing still.
        m.speed = driving ? a->currentSpeed_ : 0.0f;
        m.maxSpeed = a->speed;
        m.radius = a->radius;
        m.halfLength = a->halfLength;
        m.moving = driving && a->hasPath();
        m.givesWay = a->givesWay();
        a->crowdIndex_ = crowd_.add(m);
    }
    crowd_.build();
}

void NavSystem::add(NavAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    agent.crowdIndex_ = -1;
    agents_.push_back(&agent);
}

void NavSystem::remove(NavAgent& agent) {
    // The last entry fills the gap, so removal does not keep the order of the list.
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    *it = agents_.back();
    agents_.pop_back();
    agent.system_ = nullptr;
    agent.crowdIndex_ = -1;
}

}  // namespace ft
