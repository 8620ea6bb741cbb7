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
//
// An agent heeds only its kMaxNeighbours nearest others, so its cost stays flat in a dense knot;
// members standing still (parked, or stopped with no route) are obstacles and nothing more.
#include <array>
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
    // How many others an agent heeds, the nearest ones: in a town of 1,000 cars, where a car has 13
    // others within reach (at most 30), the nearest 16 give the advice all of them give 99.98% of the
    // time (the nearest 12: 99.5%, 8: 95%).
    static constexpr int kMaxNeighbours = 16;
    struct Neighbour {
        int index;        // member index
        float distance2;  // squared distance from the point asked about
    };
    using Neighbours = std::array<Neighbour, kMaxNeighbours>;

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

    // The members within `radius` of p, leaving out member `skip`: the kMaxNeighbours nearest at
    // most, nearest first, equally near ones by member index. Writes them to `out`, returns how many.
    int nearest(Vec2 p, float radius, int skip, Neighbours& out) const;

private:
    int cellOf(float v, float lo, int count) const;
    // The rules for one other member o, `r` from self to it; each tightens `out`.
    void passOrFollow(const CrowdMember& self, const CrowdMember& o, Vec2 r, Vec2 aim, Vec2 routeDir, float braking,
                      Avoidance& out) const;
    void giveWayTo(const CrowdMember& self, const CrowdMember& o, Vec2 r, int selfIndex, int j, float braking,
                   Avoidance& out) const;

    std::vector<CrowdMember> members_;
    // The members' positions sorted by grid cell, so that a cell's lie together in memory.
    std::vector<Vec2> sortedPosition_;
    std::vector<uint32_t> sortedIndex_;  // member index of each sorted entry
    std::vector<uint32_t> cellStart_, memberCell_, fill_;
    Vec2 origin_;
    float cellSize_ = 16;
    int cols_ = 0, rows_ = 0;
    float maxRadius_ = 0, maxSpeed_ = 0, maxBodyReach_ = 0;
};

}  // namespace ft
