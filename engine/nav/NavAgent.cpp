#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Elementary.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace ft {

namespace {

constexpr float kReplanDistance = 1.0f;   // units the destination must move before a new route
constexpr float kArriveEpsilon = 0.05f;   // units
constexpr float kEscapeAfter = 0.5f;      // seconds held up face to face before turning away
constexpr float kEscapeFor = 1.0f;        // seconds it keeps turning away
constexpr float kEscapeSpeed = 4.0f;      // units/s while turning away: it edges aside
constexpr float kGiveWayPatience = 2.0f;  // seconds held up before it stops giving way at crossings
constexpr float kCrawlAfter = 5.0f;       // seconds held up before it creeps on regardless
constexpr float kCrawlSpeed = 2.0f;       // units/s
constexpr float kBackOffAfter = 1.0f;     // seconds boxed in before a careful agent backs off
constexpr float kClearRoom = 0.25f;       // units of room ahead a careful agent keeps when creeping

Vec2 rotate(Vec2 v, float radians) {
    float c = ft::cos(radians), s = ft::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

NavSystem* NavAgent::system() {
    if (!system_)
        if (NavSystem* s = scene().system<NavSystem>()) s->add(*this);
    return system_;
}

void NavAgent::onCreate() { system(); }

bool NavAgent::givesWay() const { return heldUp_ < kGiveWayPatience; }

void NavAgent::onEnable() {
    attachToSurface();
    hasDestination_ = false;
    needPlan_ = false;
}

void NavAgent::onDisable() { currentSpeed_ = 0; }

void NavAgent::onDestroy() {
    if (system_) system_->remove(*this);
}

void NavAgent::attachToSurface() {
    path_ = {};
    corner_ = 0;
    currentSpeed_ = 0;
    Vec3 forward = object().rotation().forward();
    Vec2 h = normalized2({forward.x, forward.z});
    if (h.length() > 0) heading_ = h;
    facing_ = {};  // face the heading at the first move
    NavSystem* sys = system();
    if (!sys || sys->surface().empty()) return;
    surfaceVersion_ = sys->surfaceVersion();
    Vec3 p = object().position();
    Vec2 q = sys->surface().nearestPoint(ground(p));
    object().setPosition({q.x, p.y, q.y});
}

void NavAgent::warp(Vec3 position) {
    if (!isFinite(position)) return;
    object().setPosition(position);
    attachToSurface();
    needPlan_ = hasDestination_;
}

void NavAgent::setDestination(Vec3 target) {
    if (!isFinite(target)) return;
    destination_ = target;
    if (!hasDestination_ || (ground(target) - plannedFor_).length() > kReplanDistance) needPlan_ = true;
    hasDestination_ = true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    needPlan_ = false;
    path_ = {};
    corner_ = 0;
}

std::span<const Vec3> NavAgent::remainingPath() const {
    if (!hasPath()) return {};
    return std::span<const Vec3>(path_.points).subspan(corner_);
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    return (ground(path_.points[corner_]) - ground(object().position())).length() + suffix_[corner_];
}

Vec3 NavAgent::velocity() const {
    if (!isActiveAndEnabled()) return {};
    return Vec3{heading_.x, 0, heading_.y} * currentSpeed_;
}

void NavAgent::onFrame() {
    NavSystem* sys = system();
    if (!sys) return;
    float dt = scene().deltaTime();
    if (!(dt > 0)) return;
    if (surfaceVersion_ != sys->surfaceVersion()) {
        surfaceVersion_ = sys->surfaceVersion();
        path_ = {};
        corner_ = 0;
        needPlan_ = hasDestination_;
    }
    if (sys->surface().empty()) return;
    replanCooldown_ = std::max(0.0f, replanCooldown_ - dt);
    if (asleep()) return;
    if (needPlan_ && hasDestination_) plan(ground(object().position()));
    if (hasPath()) drive(dt);
    else brakeToStop(dt);
}

void NavAgent::plan(Vec2 from) {
    system_->findPath({from.x, 0, from.y}, destination_, path_);  // into the kept path: no allocation
    plannedFor_ = ground(destination_);
    needPlan_ = false;
    stalled_ = 0;
    ++planCount_;
    // Point 0 is where the agent stands; it heads for point 1.
    corner_ = std::min<size_t>(1, path_.points.size());
    suffix_.assign(path_.points.size(), 0);
    for (size_t i = path_.points.size(); i-- > 1;)
        suffix_[i - 1] = suffix_[i] + (ground(path_.points[i]) - ground(path_.points[i - 1])).length();
}

float NavAgent::alongLeg(Vec2 p) const {
    Vec2 a = ground(path_.points[corner_ - 1]), ab = ground(path_.points[corner_]) - a;
    float len2 = dot2(ab, ab);
    return len2 > 0 ? dot2(p - a, ab) / len2 : 1.0f;
}

Vec2 NavAgent::pointOnLeg(float t) const {
    Vec2 a = ground(path_.points[corner_ - 1]), b = ground(path_.points[corner_]);
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vec2 NavAgent::lookAheadPoint(Vec2 from, float distance) const {
    Vec2 at = pointOnLeg(alongLeg(from));
    for (size_t i = corner_; i < path_.points.size(); ++i) {
        Vec2 next = ground(path_.points[i]);
        float d = (next - at).length();
        if (d >= distance) return at + (next - at) * (distance / d);
        distance -= d;
        at = next;
    }
    return at;
}

Vec2 NavAgent::wantedDirection(Vec2 pos, Vec2 aim, const Avoidance& advice) const {
    if (escapeTime_ > 0) return escapeDir_;
    // The point ahead on the route, moved aside to pass others where the road allows.
    const NavSurface& surface = system_->surface();
    if (advice.sidestep.length() > 0) {
        for (float share : {1.0f, 0.5f}) {
            Vec2 moved = aim + advice.sidestep * share;
            if (surface.isDrivable(moved) && surface.isDrivable((moved + pos) * 0.5f)) {
                aim = moved;
                break;
            }
        }
    }
    Vec2 toAim = aim - pos;
    return toAim.length() > 1e-4f ? normalized2(toAim) : heading_;
}

float NavAgent::cruiseSpeed(Vec2 pos, float remaining, float misaligned) const {
    const float top = std::max(speed, 0.0f), accel = std::max(acceleration, 0.01f);
    // Slower while still facing away (standing still to turn round), on arrival, before a bend.
    float wanted = top * std::max(0.0f, ft::cos(misaligned));
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * accel * std::max(0.0f, remaining - stoppingDistance)));
    const auto& pts = path_.points;
    if (corner_ + 1 < pts.size()) {
        Vec2 a = ground(pts[corner_ - 1]), b = ground(pts[corner_]), c = ground(pts[corner_ + 1]);
        float bend = dot2(normalized2(b - a), normalized2(c - b));
        float atBend = top * std::max(0.2f, (1 + bend) * 0.5f);
        wanted = std::min(wanted, std::sqrt(atBend * atBend + 2 * accel * (b - pos).length()));
    }
    return wanted;
}

float NavAgent::giveWay(Vec2 pos, float dt, float wanted, const Avoidance& advice) {
    // Held up face to face (two cars nose to nose at a kerb): turn away across the heading for a
    // while, towards open road, then take up the route again.
    bool held = advice.speedLimit < 0.3f && wanted > 1.0f;
    heldUp_ = held ? heldUp_ + dt : 0.0f;
    escapeTime_ = std::max(0.0f, escapeTime_ - dt);
    if (held && heldUp_ > kEscapeAfter && escapeTime_ <= 0 && advice.escape.length() > 0) {
        for (Vec2 side : {advice.escape, advice.escape * -1.0f})
            if (system_->surface().isDrivable(pos + side * (2 * radius))) {
                escapeDir_ = side;
                escapeTime_ = kEscapeFor;
                break;
            }
    }
    // Avoidance slows, it does not forbid: after long enough it creeps on, so a jam ends (even
    // if by a slow knock) instead of holding every car that drives into it for good.
    bool mayCrawl = heldUp_ > kCrawlAfter && (!keepClear || advice.clearAhead > kClearRoom);
    float limit = mayCrawl ? std::max(advice.speedLimit, kCrawlSpeed) : advice.speedLimit;
    if (escapeTime_ > 0) limit = std::min(limit, kEscapeSpeed);
    return std::min(wanted, limit);
}

void NavAgent::drive(float dt) {
    const auto& pts = path_.points;
    const size_t n = pts.size();
    Vec2 pos = ground(object().position());

    // Step past the points already reached or passed.
    const float reach = std::clamp(radius * 0.5f, 0.5f, 2.0f);
    while (corner_ + 1 < n && ((ground(pts[corner_]) - pos).length() < reach || alongLeg(pos) >= 1)) ++corner_;
    // Far off the route (pushed aside while giving way): plan again from here, now and then.
    if ((pointOnLeg(alongLeg(pos)) - pos).length() > 4 * radius && replanCooldown_ <= 0) {
        replanCooldown_ = 1.0f;
        plan(pos);
        if (!hasPath()) return brakeToStop(dt);
        return drive(dt);
    }
    float remaining = (ground(pts[corner_]) - pos).length() + suffix_[corner_];
    if (remaining <= stoppingDistance + kArriveEpsilon) return arrive();

    Vec2 routeDir = normalized2(ground(pts[corner_]) - ground(pts[corner_ - 1]));
    if (routeDir.length() == 0) routeDir = heading_;
    CrowdMember me{pos, heading_, currentSpeed_, speed, radius, halfLength, true, givesWay()};
    const float accel = std::max(acceleration, 0.01f);
    // Head for a point a little ahead on the route: the faster, the farther.
    Vec2 aim = lookAheadPoint(pos, std::clamp(currentSpeed_ * 0.3f, 1.5f, 3 * radius));
    Avoidance advice = system_->crowd().advise(me, aim, routeDir, crowdIndex_, accel);

    // Turn no faster than the angular speed.
    // Close to the end it does not swerve round one standing there: it is arriving, and waits.
    if (remaining < 5 * radius) advice.sidestep = {};
    Vec2 want = wantedDirection(pos, aim, advice);
    float maxTurn = std::max(angularSpeed, 1.0f) * kDegToRad * dt;
    float angle = ft::atan2(cross2(heading_, want), dot2(heading_, want));
    float turn = std::clamp(angle, -maxTurn, maxTurn);
    const Vec2 oldHeading = heading_;
    heading_ = normalized2(rotate(heading_, turn));

    float wanted = giveWay(pos, dt, cruiseSpeed(pos, remaining, std::abs(angle - turn)), advice);
    float change = accel * dt;
    currentSpeed_ = std::max(0.0f, std::clamp(wanted, currentSpeed_ - change, currentSpeed_ + change));

    float step = currentSpeed_ * dt;
    // A careful agent stands rather than swing or push its body into another's.
    if (keepClear && system_->crowd().closesIn(me, pos + heading_ * step, heading_, crowdIndex_)) {
        currentSpeed_ = 0;
        stalled_ += dt;
        // It may still turn on the spot where that swings its body away; boxed in a while, it backs off.
        if (system_->crowd().closesIn(me, pos, heading_, crowdIndex_)) heading_ = oldHeading;
        Vec2 back = pos - heading_ * (kCrawlSpeed * dt);
        if (stalled_ > kBackOffAfter && !system_->crowd().closesIn(me, back, heading_, crowdIndex_)) pos = back;
        return moveTo(pos);
    }
    if (step > 0.5f * kCrawlSpeed * dt) stalled_ = 0;
    const Vec2 end = ground(pts.back());
    if (corner_ + 1 == n && (end - pos).length() <= step) {
        moveTo(end);
        return arrive();
    }
    moveTo(pos + heading_ * step);
}

void NavAgent::arrive() {
    corner_ = path_.points.size();
    if (path_.status == NavPathStatus::Partial) {
        needPlan_ = hasDestination_;  // only the search budget stopped it: go on from here
        return;
    }
    currentSpeed_ = 0;
}

void NavAgent::brakeToStop(float dt) {
    if (currentSpeed_ <= 0) return;
    float step = currentSpeed_ * dt;
    currentSpeed_ = std::max(0.0f, currentSpeed_ - std::max(acceleration, 0.01f) * dt);
    moveTo(ground(object().position()) + heading_ * step);
}

void NavAgent::moveTo(Vec2 p) {
    const NavSurface& s = system_->surface();
    if (!s.isDrivable(p)) p = s.nearestPoint(p);
    Vec3 at = object().position();
    object().setPosition({p.x, at.y, p.y});
    if (heading_ == facing_) return;
    facing_ = heading_;
    object().setRotation(Quat::yawFacing(heading_.x, heading_.y));
}

}  // namespace ft
