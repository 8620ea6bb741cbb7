/*
 * Tests world shapes against each other and against rays, and builds contact data when asked. A
 * sphere counts as a capsule whose core segment has no length, so three pair routines cover all
 * kinds. collide picks the routine and makes normals point from a to b; shapesOverlap and
 * shapesContact both go through it, the first without the contact work. raycastShape picks a ray
 * routine by kind and adds the normal. The sphere and capsule ray formulas hold only for a unit
 * direction, which the caller must supply.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ft {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vec3 maxv(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
// Half sizes must not be negative, since std::clamp needs its low bound first; WorldShape::box
// stores absolute values for this.
Vec3 clampv(Vec3 p, Vec3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}
Vec3 unitAxis(int i, float sign) {
    Vec3 v;
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = sign;
    return v;
}

// A box seen from its own frame: world points go in through toLocal, out through toWorld.
struct BoxFrame {
    Vec3 c, h;
    Quat q;
    std::array<Vec3, 3> axis;  // world directions of the local x, y, z
    explicit BoxFrame(const WorldShape& s)
        : c(s.center), h(s.halfExtents), q(s.rotation), axis{s.rotation.right(), s.rotation.up(), s.rotation.forward()} {}
    // The conjugate undoes the rotation only when q is a unit quaternion.
    Vec3 toLocal(Vec3 p) const { return q.conjugate() * (p - c); }
    Vec3 toWorld(Vec3 p) const { return c + q * p; }
    Vec3 dirToWorld(Vec3 d) const { return q * d; }
    std::array<Vec3, 8> corners() const {
        std::array<Vec3, 8> out;
        // Bits 0, 1 and 2 of i pick the sign on x, y and z, so i = 5 is (+x, -y, +z). The edge
        // list in boxBoxContact relies on this numbering.
        for (int i = 0; i < 8; ++i)
            out[i] = toWorld({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        return out;
    }
};

// Signed distance from a local point to a box of half sizes h: negative inside. Convex in p, so
// its minimum along a segment is found by a one-dimensional search.
float boxDistance(Vec3 p, Vec3 h) {
    // With h = (1, 1, 1), p = (3, 0, 0) gives q = (2, -1, -1), so outside is 2 and inside 0; p =
    // (0.5, 0, 0) gives q = (-0.5, -1, -1), so outside is 0 and inside -0.5.
    Vec3 q = absv(p) - h;
    float outside = maxv(q, Vec3{}).length();
    float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside + inside;
}

// Nearest point of the box surface to a local point p, and the outward normal there.
void boxSurface(Vec3 p, Vec3 h, Vec3& surface, Vec3& normal) {
    Vec3 inner = clampv(p, h);
    Vec3 d = p - inner;
    // A point in the box or on its face leaves d about zero, with no direction to normalise.
    if (d.lengthSquared() > 1e-12f) {
        surface = inner;
        normal = d.normalized();
        return;
    }
    // Inside: leave through the face closest to p.
    Vec3 q = absv(p) - h;
    // The largest of the three is the nearest face. Ties go to x before y before z.
    int k = q.x >= q.y && q.x >= q.z ? 0 : (q.y >= q.z ? 1 : 2);
    float sign = component(p, k) >= 0 ? 1.0f : -1.0f;
    surface = p;
    (k == 0 ? surface.x : k == 1 ? surface.y : surface.z) = sign * component(h, k);
    normal = unitAxis(k, sign);
}

// Parameter in [0, 1] of the point of segment a..b (local to a box) deepest in or nearest to it.
float deepestOnSegment(Vec3 a, Vec3 b, Vec3 h) {
    // Both ends coincide for a sphere, so one parameter is as good as another.
    if ((b - a).lengthSquared() < 1e-12f) return 0;
    // Golden-section search: each pass keeps 0.618 of the interval and reuses one inner sample, so
    // it costs one new distance. The 48 passes narrow [0, 1] to about 1e-10, finer than a float
    // near 1 can tell apart.
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = boxDistance(lerp(a, b, x1), h), f2 = boxDistance(lerp(a, b, x2), h);
    for (int i = 0; i < 48; ++i) {
        // The distance is convex, so when x1 is no worse than x2 a minimum lies at or left of x2,
        // and the part beyond can be dropped.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = boxDistance(lerp(a, b, x1), h);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = boxDistance(lerp(a, b, x2), h);
        }
    }
    float best = 0.5f * (lo + hi), fBest = boxDistance(lerp(a, b, best), h);
    // The search closes in on an end without landing on it, so both ends are tried exactly.
    for (float t : {0.0f, 1.0f}) {
        float f = boxDistance(lerp(a, b, t), h);
        if (f < fBest) fBest = f, best = t;
    }
    return best;
}

// --- rounded segment against rounded segment -------------------------------------------------

std::optional<Manifold> roundRound(const WorldShape& a, const WorldShape& b, bool wantContact, bool& hit) {
    Vec3 ca, cb;
    closestPointsOfSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
    float r = a.radius + b.radius;
    Vec3 d = cb - ca;
    float d2 = d.lengthSquared();
    // Strictly less, so shapes that just touch are apart. Radii of 0.5 each with cores 0.8 apart
    // give 0.64 < 1, a hit of depth 0.2.
    hit = d2 < r * r;
    if (!hit || !wantContact) return std::nullopt;
    float len = std::sqrt(d2);
    Vec3 n;
    if (len > 1e-6f) {
        n = d / len;
    } else {
        // Cores cross: push along any direction across a's segment, upwards when it is vertical.
        Vec3 axis = (a.p1 - a.p0).normalized();
        // The double cross product is the part of world up that is square to a's axis; an axis
        // along x gives (0, 1, 0). If that has no length, +x is used when a has an axis and +y
        // when a is a sphere.
        n = cross(cross(axis, Vec3{0, 1, 0}), axis).normalized();
        if (n.lengthSquared() < 0.5f) n = axis.lengthSquared() > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        if (n.lengthSquared() < 0.5f) n = {0, 1, 0};
    }
    Manifold m;
    m.normal = n;
    m.depth = r - len;
    // Halfway between the point of a reaching furthest into b and the point of b reaching furthest
    // into a.
    m.points.push_back(((ca + n * a.radius) + (cb - n * b.radius)) * 0.5f);
    return m;
}

// --- rounded segment against box ----------------------------------------------------------------

// Normal from the box towards the rounded shape.
std::optional<Manifold> roundBox(const WorldShape& round, const WorldShape& box, bool wantContact, bool& hit) {
    BoxFrame f(box);
    Vec3 a = f.toLocal(round.p0), b = f.toLocal(round.p1);
    // The core point deepest in the box stands for the whole shape, which reaches the box when
    // that point is nearer than the radius.
    float t = deepestOnSegment(a, b, f.h);
    Vec3 p = lerp(a, b, t);
    float sd = boxDistance(p, f.h);
    hit = sd < round.radius;
    if (!hit || !wantContact) return std::nullopt;
    Vec3 surface, nLocal;
    boxSurface(p, f.h, surface, nLocal);
    Vec3 n = f.dirToWorld(nLocal);
    Vec3 roundPoint = f.toWorld(p) - n * round.radius;
    Manifold m;
    m.normal = n;
    // sd is negative once the core itself is inside, so the depth can exceed the radius: radius
    // 0.5 with the core 0.2 deep gives 0.7.
    m.depth = round.radius - sd;
    m.points.push_back((roundPoint + f.toWorld(surface)) * 0.5f);
    return m;
}

// --- box against box -----------------------------------------------------------------------------

// Separating-axis test over the 15 axes of two boxes. On overlap, gives the axis of least
// penetration, pointing from a to b.
bool boxBoxSat(const BoxFrame& A, const BoxFrame& B, Vec3& normal, float& depth) {
    float R[3][3], AbsR[3][3];
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = dot(A.axis[i], B.axis[j]);
            // The small addition keeps rounding from showing a false gap on the cross product of
            // two nearly parallel edges, where all terms are close to zero.
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vec3 tw = B.c - A.c;
    float t[3] = {dot(tw, A.axis[0]), dot(tw, A.axis[1]), dot(tw, A.axis[2])};
    float ha[3] = {A.h.x, A.h.y, A.h.z}, hb[3] = {B.h.x, B.h.y, B.h.z};

    depth = kInf;
    auto consider = [&](float dist, float ra, float rb, Vec3 axisWorld, float axisLen) {
        // A gap on one axis is enough to prove the boxes apart. dist, ra and rb all carry the axis
        // length as a factor, so the sign holds before it is divided out.
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0) return false;
        // Nearly parallel edges have a cross product too short to give a direction; such an axis
        // may still separate but never sets the normal.
        if (axisLen > 1e-4f) {
            float o = overlap / axisLen;
            // Face axes win ties over edge axes: they give the steadier normal.
            if (o < depth - 1e-6f) {
                depth = o;
                // The sign turns the axis to point from A to B, and the division makes it unit
                // length.
                normal = axisWorld * ((dist >= 0 ? 1.0f : -1.0f) / axisLen);
            }
        }
        return true;
    };
    // A's face axes: B's reach along each is its half sizes weighted by the cosines. Aligned cubes
    // of half size 0.5 with centres 0.8 apart on x overlap by about 0.2 there and by 1 on y and z,
    // so x gives the normal.
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (!consider(t[i], ha[i], rb, A.axis[i], 1)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        // t holds the centre offset in A's axes; the column of R projects it onto B's axis j.
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (!consider(dist, ra, hb[j], B.axis[j], 1)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        // The axis is square to edge i of A and edge j of B, so those two half sizes drop out and
        // the other two of each box remain. For i = 0, dist is t[2] * R[1][j] - t[1] * R[2][j].
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            Vec3 axis = cross(A.axis[i], B.axis[j]);
            if (!consider(dist, ra, rb, axis, axis.length())) return false;
        }
    }
    return true;
}

// Takes the normal and depth that boxBoxSat found for the same pair and adds the points: the
// corners of either box that lie in the other, or else a single point where edges cross.
Manifold boxBoxContact(const BoxFrame& A, const BoxFrame& B, Vec3 normal, float depth) {
    Manifold m;
    m.normal = normal;
    m.depth = depth;
    struct Deep {
        Vec3 p;
        float sd;
    };
    std::array<Deep, 16> inside;  // at most every corner of both boxes
    size_t count = 0;
    // Slack that lets corners lying in the other box's face count in spite of rounding.
    float tol = 1e-4f;
    for (Vec3 v : B.corners()) {
        float sd = boxDistance(A.toLocal(v), A.h);
        if (sd <= tol) inside[count++] = {v, sd};
    }
    for (Vec3 v : A.corners()) {
        float sd = boxDistance(B.toLocal(v), B.h);
        if (sd <= tol) inside[count++] = {v, sd};
    }
    if (count > 0) {
        // Only the filled entries are sorted. Being stable, the sort keeps B's corners before A's
        // at equal depth, so the order of points is repeatable.
        std::stable_sort(inside.begin(), inside.begin() + count,
                         [](const Deep& x, const Deep& y) { return x.sd < y.sd; });
        for (size_t k = 0; k < count; ++k) m.points.push_back(inside[k].p);
        return m;
    }
    // Edges crossing and no corner inside: the middle of the closest pair of edges.
    auto edges = [](const BoxFrame& f) {
        std::array<std::pair<Vec3, Vec3>, 12> out;
        auto c = f.corners();
        int n = 0;
        // An edge joins two corners that differ in one bit. Taking only bits not yet set in i
        // lists each edge once: 8 corners times 3 bits, halved, is 12.
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) out[n++] = {c[i], c[i | bit]};
        return out;
    };
    auto ea = edges(A), eb = edges(B);
    float best = kInf;
    Vec3 point = (A.c + B.c) * 0.5f;
    for (auto& [p1, q1] : ea)
        for (auto& [p2, q2] : eb) {
            Vec3 c1, c2;
            closestPointsOfSegments(p1, q1, p2, q2, c1, c2);
            float d2 = (c2 - c1).lengthSquared();
            if (d2 < best) best = d2, point = (c1 + c2) * 0.5f;
        }
    m.points.push_back(point);
    return m;
}

// Without wantContact the result is empty even when the shapes overlap, so hit carries the answer.
// roundBox gives a normal from the box outwards, which needs turning round only when the box is b.
std::optional<Manifold> collide(const WorldShape& a, const WorldShape& b, bool wantContact, bool& hit) {
    bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
    if (!aBox && !bBox) return roundRound(a, b, wantContact, hit);
    if (aBox && !bBox) return roundBox(b, a, wantContact, hit);
    if (!aBox && bBox) {
        auto m = roundBox(a, b, wantContact, hit);
        if (m) m->normal = -m->normal;
        return m;
    }
    BoxFrame A(a), B(b);
    Vec3 n;
    float depth;
    hit = boxBoxSat(A, B, n, depth);
    // Boxes that only touch a face count as apart, like the rounded shapes.
    if (hit && depth <= 0) hit = false;
    if (!hit || !wantContact) return std::nullopt;
    return boxBoxContact(A, B, n, depth);
}

// --- rays ----------------------------------------------------------------------------------------

std::optional<float> raySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    // Solves t² + 2bt + cc = 0, which assumes a unit d. From 5 units before the centre of a sphere
    // of radius 1, b = -5, cc = 24 and disc = 1, so t = 4. A positive b means the ray points away
    // from the centre.
    Vec3 m = o - c;
    float b = dot(m, d), cc = dot(m, m) - r * r;
    if (cc <= 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    return -b - std::sqrt(disc);
}

std::optional<float> rayCapsule(Vec3 o, Vec3 d, Vec3 pa, Vec3 pb, float r) {
    Vec3 ba = pb - pa;
    float baba = dot(ba, ba);
    if (baba < 1e-12f) return raySphere(o, d, pa, r);
    {
        Vec3 c1, c2;
        // Passing o as both ends makes it a point, so c2 is the core point nearest to the origin.
        closestPointsOfSegments(o, o, pa, pb, c1, c2);
        if ((c2 - o).lengthSquared() <= r * r) return std::nullopt;  // starts inside
    }
    std::optional<float> best;
    auto keep = [&](std::optional<float> t) {
        if (t && *t >= 0 && (!best || *t < *best)) best = t;
    };
    // Side of the cylinder between the caps.
    Vec3 oa = o - pa;
    float bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
    float A = baba - bard * bard;
    // A is baba times the squared sine of the angle between ray and core. Near zero the ray runs
    // along the core, the division would blow up, and only a cap can be entered.
    if (A > 1e-9f * baba) {
        float B = baba * rdoa - baoa * bard;
        float C = baba * oaoa - baoa * baoa - r * r * baba;
        float h = B * B - A * C;
        if (h >= 0) {
            float t = (-B - std::sqrt(h)) / A;
            // Position along the core scaled by its squared length: 0 at pa, baba at pb. Hits
            // outside that range lie on the endless cylinder, not on the capsule.
            float y = baoa + t * bard;
            if (y > 0 && y < baba) keep(t);
        }
    }
    // Whole spheres can be tested because keep takes the earliest hit, and the part buried in the
    // cylinder is never reached first.
    keep(raySphere(o, d, pa, r));
    keep(raySphere(o, d, pb, r));
    return best;
}

std::optional<float> rayBox(Vec3 oLocal, Vec3 dLocal, Vec3 h, int& axis, float& sign) {
    // The ray is in the box while it is between all three pairs of faces, so the last entry must
    // not come after the first exit. The axis of the last entry names the face hit. With half
    // sizes of 1, an origin at x = -3 and direction +x, t runs from 2 to 4 and the normal is -x.
    float tEnter = -kInf, tExit = kInf;
    axis = -1;
    sign = 1;
    for (int i = 0; i < 3; ++i) {
        float o = component(oLocal, i), d = component(dLocal, i), hh = component(h, i);
        // Parallel to these faces there is no crossing time: the origin is between them or the ray
        // misses.
        if (std::fabs(d) < 1e-12f) {
            if (o < -hh || o > hh) return std::nullopt;
            continue;
        }
        float t1 = (-hh - o) / d, t2 = (hh - o) / d;
        float s = -1;
        // A ray running towards the negative side meets the positive face first, so the normal
        // changes sign.
        if (t1 > t2) std::swap(t1, t2), s = 1;
        if (t1 > tEnter) tEnter = t1, axis = i, sign = s;
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    if (axis < 0 || tEnter < 0) return std::nullopt;  // degenerate, or starts inside
    return tEnter;
}

}  // namespace

WorldShape WorldShape::sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    // The segment ends are set as well because the pair routines and bounds read p0 and p1 for
    // round shapes.
    s.center = s.p0 = s.p1 = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::capsule(Vec3 p0, Vec3 p1, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = absv(halfExtents);
    return s;
}

Aabb WorldShape::bounds() const {
    if (kind == ShapeKind::Box) {
        // Rows of the rotation matrix, in absolute value, weigh the half sizes.
        const Quat& q = rotation;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const Vec3& h = halfExtents;
        // A cube of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x
        // and z, and stays at 1 along y.
        Vec3 e{std::fabs(1 - 2 * (yy + zz)) * h.x + std::fabs(2 * (xy - wz)) * h.y + std::fabs(2 * (xz + wy)) * h.z,
               std::fabs(2 * (xy + wz)) * h.x + std::fabs(1 - 2 * (xx + zz)) * h.y + std::fabs(2 * (yz - wx)) * h.z,
               std::fabs(2 * (xz - wy)) * h.x + std::fabs(2 * (yz + wx)) * h.y + std::fabs(1 - 2 * (xx + yy)) * h.z};
        return {center - e, center + e};
    }
    Vec3 r = Vec3::uniform(radius);
    Vec3 lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z)};
    Vec3 hi{std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z)};
    return {lo - r, hi + r};
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    bool hit = false;
    collide(a, b, false, hit);
    return hit;
}

std::optional<Manifold> shapesContact(const WorldShape& a, const WorldShape& b) {
    bool hit = false;
    return collide(a, b, true, hit);
}

std::optional<ShapeRayHit> raycastShape(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance) {
    std::optional<float> t;
    Vec3 normal;
    switch (s.kind) {
        case ShapeKind::Sphere:
            t = raySphere(origin, direction, s.center, s.radius);
            if (t) normal = (origin + direction * *t - s.center).normalized();
            break;
        case ShapeKind::Capsule:
            t = rayCapsule(origin, direction, s.p0, s.p1, s.radius);
            if (t) {
                // On the side and the caps alike, the outward normal runs from the nearest core
                // point to the hit.
                Vec3 p = origin + direction * *t, c1, c2;
                closestPointsOfSegments(p, p, s.p0, s.p1, c1, c2);
                normal = (p - c2).normalized();
            }
            break;
        case ShapeKind::Box: {
            Quat inv = s.rotation.conjugate();
            int axis;
            float sign;
            // Turning into the box's frame keeps lengths, so t holds in the world as it is and
            // only the normal is turned back.
            t = rayBox(inv * (origin - s.center), inv * direction, s.halfExtents, axis, sign);
            if (t) normal = s.rotation * unitAxis(axis, sign);
            break;
        }
    }
    if (!t || *t > maxDistance) return std::nullopt;
    return ShapeRayHit{*t, normal};
}

// inv is the reciprocal of the direction on each axis. Unlike raycastShape, a ray that starts
// inside counts as a hit, at tMin.
std::optional<float> rayAabb(const Aabb& box, Vec3 origin, Vec3 inv, float tMin, float tMax) {
    for (int i = 0; i < 3; ++i) {
        float o = component(origin, i), id = component(inv, i);
        float lo = component(box.min, i), hi = component(box.max, i);
        // An infinite reciprocal means no movement on this axis; multiplied by a zero offset it
        // would give NaN.
        if (std::isinf(id)) {
            if (o < lo || o > hi) return std::nullopt;
            continue;
        }
        float t1 = (lo - o) * id, t2 = (hi - o) * id;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

void closestPointsOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // Seeks p1 + s * d1 and p2 + t * d2 at least distance, with s and t in [0, 1]. s is solved for
    // endless lines and clamped, t follows from it, and s is solved again if t had to be clamped.
    // A segment of no length is handled as a point.
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    constexpr float eps = 1e-12f;
    float s, t;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        s = 0;
        t = clamp01(f / e);
    } else {
        float c = dot(d1, r);
        if (e <= eps) {
            t = 0;
            s = clamp01(-c / a);
        } else {
            float b = dot(d1, d2);
            float denom = a * e - b * b;
            // denom is a * e times the squared sine of the angle between the segments, so
            // comparing it with a * e makes the test independent of their lengths.
            if (denom <= 1e-7f * a * e) {
                // Parallel: take the middle of the overlap of seg 2 projected on seg 1.
                float s0 = clamp01(-c / a), s1 = clamp01((b - c) / a);
                // s0 and s1 are where the ends of segment 2 fall on segment 1. For x from 0 to 4
                // against 2 to 6 they are 0.5 and 1, so s = 0.75, which is x = 3, the middle of
                // the shared stretch.
                s = 0.5f * (s0 + s1);
            } else {
                s = clamp01((b * f - c * e) / denom);
            }
            t = (b * s + f) / e;
            // Once t is moved to an end of segment 2, the old s no longer gives the nearest point,
            // so that end is projected onto segment 1.
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

}  // namespace ft
