#pragma once
// World-space collision shapes and the exact tests between them: overlap, contact, ray.
// Pure geometry: no scene, no components. Colliders turn themselves into these (Colliders.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace ft {

struct Aabb {
    Vec3 min, max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

enum class ShapeKind : uint8_t { Sphere, Capsule, Box };

// A shape placed in the world. Spheres and capsules are rounded segments: every point within
// `radius` of the segment p0..p1 (p0 == p1 for a sphere). A box is a centre, a rotation and
// half sizes along its rotated axes.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center;       // every kind
    Quat rotation;     // box
    Vec3 halfExtents;  // box
    Vec3 p0, p1;       // sphere, capsule
    float radius = 0;  // sphere, capsule

    static WorldShape sphere(Vec3 center, float radius);
    static WorldShape capsule(Vec3 p0, Vec3 p1, float radius);
    static WorldShape box(Vec3 center, Quat rotation, Vec3 halfExtents);
    Aabb bounds() const;
};

// How two overlapping shapes touch. `normal` is a unit vector from a towards b (the way b would be
// pushed out of a); `depth` >= 0 is how far they interpenetrate along it; `points` (at least one)
// lie in the overlap, deepest first.
// Points kept in place, up to every corner of two boxes, so a contact allocates nothing.
class ContactPoints {
public:
    static constexpr size_t kMax = 16;
    void push_back(Vec3 p) {
        if (n_ < kMax) p_[n_++] = p;
    }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const Vec3* begin() const { return p_.data(); }
    const Vec3* end() const { return p_.data() + n_; }
    const Vec3& operator[](size_t i) const { return p_[i]; }

private:
    std::array<Vec3, kMax> p_{};
    size_t n_ = 0;
};

struct Manifold {
    Vec3 normal{0, 1, 0};
    float depth = 0;
    ContactPoints points;
};

// Shapes that only touch (distance exactly 0) do not overlap.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);
std::optional<Manifold> shapesContact(const WorldShape& a, const WorldShape& b);

struct ShapeRayHit {
    float distance = 0;  // along the unit direction
    Vec3 normal;         // outward surface normal at the hit
};
// `direction` must be unit length. Hits in [0, maxDistance] on the way in; a ray that starts
// inside a shape does not hit that shape (as in common engines).
std::optional<ShapeRayHit> raycastShape(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance);

// Slab test of a ray against a box: the entry distance within [tMin, tMax], if any.
// invDirection holds 1/direction per axis (infinite where the direction is 0).
std::optional<float> rayAabb(const Aabb& box, Vec3 origin, Vec3 invDirection, float tMin, float tMax);

// Closest points of two segments p1..q1 and p2..q2; parallel overlapping segments give the middle
// of their overlap.
void closestPointsOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);

}  // namespace ft
