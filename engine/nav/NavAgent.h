#pragma once
// A navigation agent: drives its object over the scene's drivable surface (NavSystem) to a
// destination, like a car: it accelerates and brakes, slows for bends and on arrival, turns no
// faster than its angular speed, keeps right on roads and gives way to other agents (NavCrowd.h).
// Near the end of its route it does not swerve round an agent standing there: it stops behind it.
// Held up by others for more than 5 s it creeps on at 2 units/s, so a jam ends (if need be with a
// slow knock) rather than holding every car that drives into it for good; with `keepClear` it
// creeps only while the way ahead is clear of the others' bodies, and turns away instead.
//
// It moves the object on x/z and leaves its y alone. The game may call setDestination every frame:
// a route is planned only when the destination has moved by more than 1 unit, or when a route cut
// short by the search budget is used up. While disabled it stands still (others see it as an
// obstacle). Each time it is enabled it attaches to the surface at the object's place: it moves the
// object to the nearest drivable point and forgets its old destination, route and speed, so an
// object moved while the agent was off starts afresh from there.
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace ft {

class NavSystem;

class NavAgent : public Component {
public:
    float speed = 10;            // units/s, >= 0: the top speed
    float acceleration = 60;     // units/s^2, > 0: for speeding up and for braking
    float angularSpeed = 360;    // degrees/s, > 0: how fast the object turns
    float stoppingDistance = 0;  // units, >= 0: it stops this far short of the destination
    float radius = 4;            // units, > 0: its size for avoidance
    bool autoBraking = true;     // brake so as to stop at the destination
    float halfLength = 0;        // units, >= 0: how far its body reaches ahead; below radius counts as radius
    bool keepClear = false;      // never knock another when held up: creep only into open room

    void setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Forgets destination and route; the agent brakes to a stop.
    void resetPath();
    // Moves the object to the drivable point nearest `position` and drops the route and speed.
    void warp(Vec3 position);

    bool hasPath() const { return corner_ < path_.points.size(); }
    // Parked or stopped: standing, with no route to follow and none to plan. Its frame then ends at
    // once until it is given a destination (or warped, or its surface is replaced); where it stands,
    // others still drive round it or wait for it.
    bool asleep() const { return !needPlan_ && !hasPath() && currentSpeed_ <= 0; }
    // The points still ahead: the next one first, the end of the route last.
    std::span<const Vec3> remainingPath() const;
    float remainingDistance() const;  // along the route; 0 without one
    NavPathStatus pathStatus() const { return path_.status; }
    Vec3 velocity() const;  // units/s on the ground
    int planCount() const { return planCount_; }
    // Seconds a `keepClear` agent has stood because moving on would knock another; 0 after a plan.
    float stalledFor() const { return stalled_; }

    void onCreate();
    void onEnable();
    void onDisable();
    void onDestroy();
    void onFrame();

private:
    friend class NavSystem;
    NavSystem* system();
    bool givesWay() const;
    void attachToSurface();
    void plan(Vec2 from);
    void drive(float dt);
    float alongLeg(Vec2 p) const;    // where p falls along the current leg: 0 its start, 1 its end
    Vec2 pointOnLeg(float t) const;  // t clamped to the leg
    Vec2 wantedDirection(Vec2 pos, Vec2 aim, const Avoidance& advice) const;
    float cruiseSpeed(Vec2 pos, float remaining, float misaligned) const;
    float giveWay(Vec2 pos, float dt, float wanted, const Avoidance& advice);
    void arrive();
    void brakeToStop(float dt);
    void moveTo(Vec2 p);
    Vec2 lookAheadPoint(Vec2 from, float distance) const;

    NavSystem* system_ = nullptr;  // while listed in it
    int crowdIndex_ = -1;          // this agent's member in the frame's crowd snapshot, or -1
    unsigned surfaceVersion_ = 0;

    Vec3 destination_;
    Vec2 plannedFor_;  // the destination the current route was planned for
    bool hasDestination_ = false;
    bool needPlan_ = false;
    NavPath path_;
    std::vector<float> suffix_;  // route length from each point to the end
    size_t corner_ = 0;          // index in path_.points of the next point to reach
    float replanCooldown_ = 0;   // seconds until leaving the route may cause a new plan
    float heldUp_ = 0;           // seconds others have kept it (nearly) standing while it wants to go
    Vec2 escapeDir_;             // while escapeTime_ > 0: the way it turns to get free
    float escapeTime_ = 0;
    float stalled_ = 0;
    Vec2 heading_{0, 1};
    Vec2 facing_;  // the heading the object was last turned to
    float currentSpeed_ = 0;
    int planCount_ = 0;
};

}  // namespace ft
