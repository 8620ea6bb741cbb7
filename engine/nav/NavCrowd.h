#pragma once
// The crowd of agents as seen at the start of a frame, bucketed in a uniform grid so that each
// agent only looks at its neighbours (O(n) for n agents spread over the town), and the avoidance
// rules that slow or steer an agent for the others.
//
// Rules, all on the ground plane:
//   - ahead: another agent in front, inside the band swept by this one, limits its speed so that it
//     would stop at contact, braking no harder than its acceleration, and only within
//     `lookAheadRadii` radii of contact. Slow agents therefore always stop in time, while a fast
//     one (a car sent at speed into another) may not: avoidance never makes contact impossible.
//     Bodies longer than their radius (`halfLength`) are kept apart by their length, nose to tail.
//   - standing: an agent ahead on the route that stands (disabled, or with no path) is passed: the
//     point steered for moves across the route, away from it, far enough to clear it.
//   - oncoming: an agent ahead on the route heading the other way is passed on the right.
//   - giving way: when two moving agents, each at its intended speed, would touch within
//     `yieldHorizon`, one of them slows to stop short: at a crossing the one farther from it,
//     side by side the one behind, and at equal claims the one that has the other on its right.
//     Both sides reach the same decision, so they do not both stop; and nobody waits for one that
//     has stopped, or for one that has waited too long (`givesWay` false).
//   - escape: when the one in front also wants to drive on but not this agent's way (two nose to
//     nose), `escape` names the side to turn to if they get stuck there.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavArea.h"

namespace ft {

struct CrowdMember {
    Vec2 position;         // x/z
    Vec2 heading;          // unit direction the agent faces
    float speed = 0;       // units/s now
    float maxSpeed = 0;    // units/s it is trying to drive at
    float radius = 1;      // units
    float halfLength = 0;  // units: how far its body reaches ahead and behind; at most radius counts as radius
    bool moving = false;   // driving along a path (else it stands and is only an obstacle)
    bool givesWay = true;  // still gives way at crossings (an agent held up too long stops doing so)
};

struct CrowdSettings {
    float cellSize = 16;        // units, > 0: neighbour grid cells
    float lookAheadRadii = 3;   // > 0: how far ahead (in own radii, beyond contact) agents react
    float yieldHorizon = 1.0f;  // seconds, > 0: how far ahead contacts are foreseen
    float sideMargin = 0.5f;    // units, >= 0: extra room kept beside other agents
};

struct Avoidance {
    float speedLimit = std::numeric_limits<float>::max();  // units/s
    Vec2 sidestep;  // units to move the point steered for, across the route; zero when none
    Vec2 escape;    // unit, across the heading, away from the one it is nose to nose with; or zero
    float clearAhead = std::numeric_limits<float>::max();  // units of room before the nearest one in front
};

class NavCrowd {
public:
    CrowdSettings settings;

    // A frame's snapshot: clear(), add() every member (it returns the member's index), build().
    void clear() {
        members_.clear();
        cellStart_.clear();
    }
    int add(const CrowdMember& m) {
        members_.push_back(m);
        return static_cast<int>(members_.size()) - 1;
    }
    void build();
    const std::vector<CrowdMember>& members() const { return members_; }

    // Advice for `self` (its state now; `selfIndex` is its own member index, or -1 if it has none)
    // steering for `aim`, a point on its route, which runs along `routeDir` (unit) there; braking at
    // `braking` units/s^2 (> 0).
    Avoidance advise(const CrowdMember& self, Vec2 aim, Vec2 routeDir, int selfIndex, float braking) const;

    // Whether moving `self` to `position` facing `heading` brings its body nearer another's while
    // they are about to touch: the last check of an agent that must not knock anyone.
    bool closesIn(const CrowdMember& self, Vec2 position, Vec2 heading, int selfIndex) const;

private:
    // Calls fn(member, index) for every member within `radius` of p.
    template <class Fn>
    void forNear(Vec2 p, float radius, Fn&& fn) const;
    int cellOf(float v, float lo, int count) const;
    // The rules for one other member o, `r` from self to it; each tightens `out`.
    void passOrFollow(const CrowdMember& self, const CrowdMember& o, Vec2 r, Vec2 aim, Vec2 routeDir, float braking,
                      Avoidance& out) const;
    void giveWayTo(const CrowdMember& self, const CrowdMember& o, Vec2 r, int selfIndex, int j, float braking,
                   Avoidance& out) const;

    std::vector<CrowdMember> members_;
    // The same members sorted by grid cell, so that a cell's members lie together in memory.
    std::vector<CrowdMember> sorted_;
    std::vector<Vec2> sortedPosition_;
    std::vector<uint32_t> sortedIndex_;  // member index of each sorted entry
    std::vector<uint32_t> cellStart_, memberCell_, fill_;
    Vec2 origin_;
    float cellSize_ = 16;
    int cols_ = 0, rows_ = 0;
    float maxRadius_ = 0, maxSpeed_ = 0, maxHalfLength_ = 0;
};

template <class Fn>
void NavCrowd::forNear(Vec2 p, float radius, Fn&& fn) const {
    if (cellStart_.empty()) return;  // not built since the last clear()
    int x0 = cellOf(p.x - radius, origin_.x, cols_), x1 = cellOf(p.x + radius, origin_.x, cols_);
    int z0 = cellOf(p.y - radius, origin_.y, rows_), z1 = cellOf(p.y + radius, origin_.y, rows_);
    const float r2 = radius * radius;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int c = z * cols_ + x;
            for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                Vec2 d = sortedPosition_[k] - p;
                if (dot2(d, d) <= r2) fn(sorted_[k], static_cast<int>(sortedIndex_[k]));
            }
        }
}

}  // namespace ft
