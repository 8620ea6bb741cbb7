#pragma once
// The scene's navigation: the drivable surface, route queries on it and the crowd of agents.
// Add one per scene (scene.addSystem<NavSystem>(surface)); NavAgent components find it there.
#include <memory>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Scene.h"

namespace ft {

class NavAgent;

struct NavStats {
    long long pathsPlanned = 0;   // route queries made through this system
    long long cellsExpanded = 0;  // search work of those queries
};

class NavSystem : public SceneSystem {
public:
    explicit NavSystem(NavSurface surface = {}, NavSearchLimits limits = {});
    ~NavSystem() override;

    // Replaces the surface; agents drop their routes and plan again on the new one.
    void setSurface(NavSurface surface);
    const NavSurface& surface() const { return *surface_; }
    unsigned surfaceVersion() const { return surfaceVersion_; }

    // A route query, counted in stats(); the second form reuses `path`'s memory.
    NavPath findPath(Vec3 from, Vec3 to);
    void findPath(Vec3 from, Vec3 to, NavPath& path);
    NavSearchLimits& searchLimits() { return pathfinder_->limits; }

    NavCrowd& crowd() { return crowd_; }
    const NavCrowd& crowd() const { return crowd_; }
    const NavStats& stats() const { return stats_; }
    size_t agentCount() const { return agents_.size(); }

    // Snapshots the crowd for this frame's avoidance, before any agent moves.
    void beginFrame(Scene& scene) override;

    // Called by NavAgent: an agent is listed from its creation to its destruction.
    void add(NavAgent& agent);
    void remove(NavAgent& agent);

private:
    std::unique_ptr<NavSurface> surface_;  // on the heap: the pathfinder keeps a reference to it
    std::unique_ptr<NavPathfinder> pathfinder_;
    unsigned surfaceVersion_ = 0;
    std::vector<NavAgent*> agents_;
    NavCrowd crowd_;
    NavStats stats_;
};

}  // namespace ft
