#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

constexpr int kMaxCells = 1 << 16;

// Time until two discs whose centres are `r` apart, closing at relative velocity `v`, come within
// `reach`; -1 when they never do (or are already parting).
float timeToContact(Vec2 r, Vec2 v, float reach) {
    float c = dot2(r, r) - reach * reach, b = dot2(r, v);
    if (c < 0) return b < 0 ? 0.0f : -1.0f;
    float a = dot2(v, v);
    if (a < 1e-6f || b >= 0) return -1;
    float disc = b * b - a * c;
    if (disc < 0) return -1;
    return (-b - std::sqrt(disc)) / a;
}

// At equal claims, the one that has the other on its right gives way; the higher index when that
// does not settle it either.
bool tieBreak(Vec2 r, Vec2 mine, Vec2 theirs, int selfIndex, int other) {
    bool theyAreOnMyRight = dot2(r, rightOf(mine)) > 0;
    bool iAmOnTheirRight = dot2(r * -1.0f, rightOf(theirs)) > 0;
    return theyAreOnMyRight != iAmOnTheirRight ? theyAreOnMyRight : selfIndex > other;
}

// Distance between the centre lines of two bodies: each a segment along its heading, as long as
// its body reaches beyond the share of its radius that stands for its half width.
float bodyGap(Vec2 p, Vec2 h, float over, Vec2 q, Vec2 k, float overQ) {
    auto closest = [](Vec2 a, Vec2 b, Vec2 x) {
        Vec2 ab = b - a;
        float len2 = dot2(ab, ab);
        float t = len2 > 0 ? std::clamp(dot2(x - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return (a + ab * t - x).length();
    };
    Vec2 a0 = p - h * over, a1 = p + h * over, b0 = q - k * overQ, b1 = q + k * overQ;
    if (cross2(a1 - a0, b0 - a0) * cross2(a1 - a0, b1 - a0) < 0 &&
        cross2(b1 - b0, a0 - b0) * cross2(b1 - b0, a1 - b0) < 0)
        return 0;  // the lines cross
    return std::min({closest(b0, b1, a0), closest(b0, b1, a1), closest(a0, a1, b0), closest(a0, a1, b1)});
}

float bodyReach(const CrowdMember& m) { return std::max(0.0f, m.halfLength - 0.4f * m.radius); }

}  // namespace

bool NavCrowd::closesIn(const CrowdMember& self, Vec2 position, Vec2 heading, int selfIndex) const {
    // No point of a body lies farther from its centre than its reach, so only those this near can touch.
    const float apart = 0.6f * (self.radius + maxRadius_) + settings.sideMargin + bodyReach(self) + maxBodyReach_;
    Neighbours near;
    const int count = nearest(position, apart + 0.01f, selfIndex, near);
    for (int i = 0; i < count; ++i) {
        const CrowdMember& o = members_[near[i].index];
        const float keep = 0.6f * (self.radius + o.radius) + settings.sideMargin;  // round the corners
        const float touching = keep + bodyReach(self) + bodyReach(o) + 0.01f;
        if (near[i].distance2 > touching * touching) continue;
        float after = bodyGap(position, heading, bodyReach(self), o.position, o.heading, bodyReach(o));
        if (after >= keep) continue;
        float before = bodyGap(self.position, self.heading, bodyReach(self), o.position, o.heading, bodyReach(o));
        if (after < before) return true;
    }
    return false;
}

int NavCrowd::cellOf(float v, float lo, int count) const {
    float f = std::floor((v - lo) / cellSize_);
    if (!(f >= 0)) return 0;  // also catches NaN
    return f >= count ? count - 1 : static_cast<int>(f);
}

void NavCrowd::build() {
    cellSize_ = settings.cellSize > 0 ? settings.cellSize : 16;
    maxRadius_ = maxSpeed_ = maxBodyReach_ = 0;
    if (members_.empty()) return;
    Vec2 lo = members_[0].position, hi = lo;
    for (const CrowdMember& m : members_) {
        lo = {std::min(lo.x, m.position.x), std::min(lo.y, m.position.y)};
        hi = {std::max(hi.x, m.position.x), std::max(hi.y, m.position.y)};
        maxRadius_ = std::max(maxRadius_, m.radius);
        maxSpeed_ = std::max(maxSpeed_, m.maxSpeed);
        maxBodyReach_ = std::max(maxBodyReach_, bodyReach(m));
    }
    // The grid covers the crowd itself; a crowd spread absurdly wide gets coarser cells.
    auto fit = [&] {
        cols_ = static_cast<int>((hi.x - lo.x) / cellSize_) + 1;
        rows_ = static_cast<int>((hi.y - lo.y) / cellSize_) + 1;
    };
    fit();
    while (static_cast<long long>(cols_) * rows_ > kMaxCells) {
        cellSize_ *= 2;
        fit();
    }
    origin_ = lo;
    // Counting sort of members by cell.
    cellStart_.assign(cols_ * rows_ + 1, 0);
    memberCell_.resize(members_.size());
    for (size_t i = 0; i < members_.size(); ++i) {
        Vec2 p = members_[i].position;
        memberCell_[i] = cellOf(p.y, lo.y, rows_) * cols_ + cellOf(p.x, lo.x, cols_);
        ++cellStart_[memberCell_[i] + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    sortedPosition_.resize(members_.size());
    sortedIndex_.resize(members_.size());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < members_.size(); ++i) {
        uint32_t k = fill_[memberCell_[i]]++;
        sortedPosition_[k] = members_[i].position;
        sortedIndex_[k] = static_cast<uint32_t>(i);
    }
}

int NavCrowd::nearest(Vec2 p, float radius, int skip, Neighbours& out) const {
    if (cellStart_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y) || !(radius >= 0)) return 0;
    auto before = [](const Neighbour& a, const Neighbour& b) {
        return a.distance2 < b.distance2 || (a.distance2 == b.distance2 && a.index < b.index);
    };
    int count = 0;
    float limit = radius * radius;  // the farthest a member may be and still be kept
    const Vec2* position = sortedPosition_.data();
    const uint32_t* index = sortedIndex_.data();
    const uint32_t* start = cellStart_.data();
    // The members of cells `first` to `last` of one row, which lie together in the sorted lists.
    auto consider = [&](int first, int last) {
        for (uint32_t k = start[first], end = start[last + 1]; k < end; ++k) {
            Vec2 d = position[k] - p;
            Neighbour n{static_cast<int>(index[k]), dot2(d, d)};
            if (n.distance2 > limit || n.index == skip) continue;
            if (count == kMaxNeighbours) {
                if (!before(n, out[count - 1])) continue;
                --count;  // the farthest kept one makes room
            }
            int i = count++;
            for (; i > 0 && before(n, out[i - 1]); --i) out[i] = out[i - 1];
            out[i] = n;
            if (count == kMaxNeighbours) limit = out[count - 1].distance2;
        }
    };
    // First the block of cells round p's own; then, unless that already holds the nearest ones for
    // certain, the rest of the square that `radius` covers. Distances are bounded from p's place
    // on the grid's box, which no member is nearer to than to p, so a point outside is served too.
    const Vec2 q{std::clamp(p.x, origin_.x, origin_.x + cols_ * cellSize_),
                 std::clamp(p.y, origin_.y, origin_.y + rows_ * cellSize_)};
    const int cx = cellOf(q.x, origin_.x, cols_), cz = cellOf(q.y, origin_.y, rows_);
    const int wx0 = cellOf(p.x - radius, origin_.x, cols_), wx1 = cellOf(p.x + radius, origin_.x, cols_);
    const int wz0 = cellOf(p.y - radius, origin_.y, rows_), wz1 = cellOf(p.y + radius, origin_.y, rows_);
    const int bx0 = std::max(cx - 1, wx0), bx1 = std::min(cx + 1, wx1);
    const int bz0 = std::max(cz - 1, wz0), bz1 = std::min(cz + 1, wz1);
    for (int z = bz0; z <= bz1; ++z) consider(z * cols_ + bx0, z * cols_ + bx1);
    if (count == kMaxNeighbours) {
        const float slack = 1e-3f * cellSize_;  // for rounding in the cell a member was put in
        float inside = std::min({q.x - (origin_.x + (cx - 1) * cellSize_), origin_.x + (cx + 2) * cellSize_ - q.x,
                                 q.y - (origin_.y + (cz - 1) * cellSize_), origin_.y + (cz + 2) * cellSize_ - q.y}) -
                       slack;
        if (inside > 0 && inside * inside > limit) return count;
    }
    for (int z = wz0; z <= wz1; ++z) {
        const int row = z * cols_;
        if (z < bz0 || z > bz1) {
            consider(row + wx0, row + wx1);
            continue;
        }
        if (wx0 < bx0) consider(row + wx0, row + bx0 - 1);
        if (bx1 < wx1) consider(row + bx1 + 1, row + wx1);
    }
    return count;
}

Avoidance NavCrowd::advise(const CrowdMember& self, Vec2 aim, Vec2 routeDir, int selfIndex, float braking) const {
    Avoidance out;
    if (members_.empty()) return out;
    const float range = settings.lookAheadRadii * self.radius;
    const float reach =
        self.radius + maxRadius_ + 1 + settings.sideMargin +
        std::max(range + self.radius + maxRadius_ + 2, settings.yieldHorizon * (self.maxSpeed + maxSpeed_));

    Neighbours near;
    const int count = nearest(self.position, reach, selfIndex, near);
    for (int i = 0; i < count; ++i) {
        const int j = near[i].index;
        const CrowdMember& o = members_[j];
        const Vec2 r = o.position - self.position;
        const float touch = self.radius + o.radius;
        const float passClear = touch + settings.sideMargin + 1;
        const float close = range + touch + passClear;  // beyond this only giving way can matter
        if (near[i].distance2 < close * close) passOrFollow(self, o, r, aim, routeDir, braking, out);
        giveWayTo(self, o, r, selfIndex, j, braking, out);
    }
    return out;
}

void NavCrowd::passOrFollow(const CrowdMember& self, const CrowdMember& o, Vec2 r, Vec2 aim, Vec2 routeDir,
                            float braking, Avoidance& out) const {
    const Vec2 h = self.heading, right = rightOf(h), routeRight = rightOf(routeDir);
    const float touch = self.radius + o.radius, band = touch + settings.sideMargin, passClear = band + 1;
    const float range = settings.lookAheadRadii * self.radius;
    const bool standing = !o.moving || o.speed < 0.5f;
    const bool oncoming = o.moving && dot2(o.heading, routeDir) < -0.5f;

    // Passing: a standing or oncoming agent on the route ahead moves the point steered for across
    // the route, to a line that clears it.
    float onRoute = dot2(r, routeDir), across = dot2(o.position - aim, routeRight);
    if ((standing || oncoming) && onRoute > -touch && onRoute < range + touch && std::abs(across) < passClear) {
        // Oncoming ones on the right; standing ones on their far side, on the left if dead ahead.
        bool passRight = oncoming || across < -0.25f * band;
        float shift = passRight ? across + passClear : across - passClear;
        if (std::abs(shift) > out.sidestep.length()) out.sidestep = routeRight * shift;
    }

    // Following: another agent in front, inside the band this agent sweeps. The band is only a
    // little wider than contact, so an agent that stopped close to another can still turn away.
    float along = dot2(r, h), side = dot2(r, right);
    const float sweep = touch + 0.5f * settings.sideMargin;
    if (along <= 0 || std::abs(side) >= sweep) return;
    // A long body reaches past its disc: ahead for this one, along the line between for the other.
    const float mineOver = std::max(0.0f, self.halfLength - self.radius);
    const float theirOver =
        std::max(0.0f, o.halfLength - o.radius) * std::abs(dot2(o.heading, r)) / std::sqrt(dot2(r, r));
    float gap =
        along - std::sqrt(std::max(0.0f, sweep * sweep - side * side)) - settings.sideMargin - mineOver - theirOver;
    out.clearAhead = std::min(out.clearAhead, gap);
    if (gap > range) return;  // too far ahead to brake for yet
    gap = std::max(0.0f, gap);
    float limit;
    if (o.moving && dot2(o.heading, h) < -0.5f) {
        limit = std::sqrt(braking * gap);  // head-on: each takes half of the gap
    } else {
        float theirs = o.moving ? std::max(0.0f, dot2(o.heading, h) * o.speed) : 0.0f;
        limit = theirs + std::sqrt(2 * braking * gap);
    }
    if (limit < out.speedLimit) {
        out.speedLimit = limit;
        // Only two that both want to get through each other turn away; behind one standing, or
        // behind the one ahead in a queue, an agent waits.
        bool standoff = o.moving && dot2(o.heading, h) < 0.5f;
        out.escape = !standoff ? Vec2{} : (side < -0.25f * touch ? right : right * -1.0f);
    }
}

void NavCrowd::giveWayTo(const CrowdMember& self, const CrowdMember& o, Vec2 r, int selfIndex, int j, float braking,
                         Avoidance& out) const {
    // Predicted contact between two moving agents, each at its intended speed: one of them gives
    // way, decided the same from both sides. Nobody waits for one that has stopped (for them, or
    // for anything else): it lets them through.
    if (!self.moving || !o.moving || o.speed < 0.5f || !self.givesWay) return;
    const Vec2 h = self.heading, mineV = h * self.maxSpeed, theirV = o.heading * o.maxSpeed, closing = theirV - mineV;
    const float touch = self.radius + o.radius, horizon = settings.yieldHorizon;
    const float keepOut = touch + settings.sideMargin + 1;  // how far from the other's line to wait
    const float reach = keepOut + horizon * (self.maxSpeed + o.maxSpeed);
    if (dot2(r, r) > reach * reach || dot2(r, closing) >= 0) return;  // too far, or not closing in
    float t = timeToContact(r, closing, touch + settings.sideMargin);
    if (t < 0 || t > horizon) return;

    float turn = cross2(h, o.heading);
    bool yield;
    float room;  // how far this one may still drive if it gives way
    if (std::abs(turn) >= 0.35f) {
        // Crossing: the one farther from where the two lines cross gives way, stopping before the
        // strip the other sweeps (at once, if already in it: the other brakes for it).
        float mine = cross2(r, o.heading) / turn, theirs = cross2(r, h) / turn;
        yield = std::abs(mine - theirs) > 0.5f ? mine > theirs : tieBreak(r, h, o.heading, selfIndex, j);
        room = std::max(0.0f, mine - keepOut / std::abs(turn));
    } else if (dot2(h, o.heading) > 0) {
        // Side by side, merging: the one behind gives way.
        float ahead = dot2(r, normalized2(h + o.heading));
        yield = std::abs(ahead) > 0.5f ? ahead > 0 : tieBreak(r, h, o.heading, selfIndex, j);
        room = self.maxSpeed * std::max(0.0f, timeToContact(r, closing, keepOut));
    } else {
        return;  // head-on: following and passing on the right deal with it
    }
    if (!o.givesWay) yield = true;  // it has waited too long: let it through
    if (yield) out.speedLimit = std::min(out.speedLimit, std::sqrt(2 * braking * room));
}

}  // namespace ft
