/*
 * Turns convex shapes into a growing list of triangles. The shape methods only work out corner
 * points and hand them to face, which finds the flat normal, turns it away from a given inside
 * point and fans the polygon into pushTriangle, where the winding is settled. Shapes can therefore
 * list their corners in either direction round the outline. Geometry accumulates in the builder
 * until build copies it out with its bounds.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace ft::render {
namespace {

// Sums over the edges instead of crossing two of them, so collinear neighbours or a repeated point
// do not spoil the result. Its sign follows the point order.
Vec3 newellNormal(const std::vector<Vec3>& p) {
    Vec3 n;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec3 a = p[i], b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.normalized();
}

// Moves each vertex of a convex polygon inwards so every edge shifts by `d`.
std::vector<Vec2> insetPolygon(const std::vector<Vec2>& poly, float d) {
    std::size_t n = poly.size();
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The doubled signed area is positive for counter-clockwise points, where turning an edge left
    // points inwards; clockwise input needs the opposite turn.
    float side = area > 0 ? 1.0f : -1.0f;  // inward normal is the edge turned towards the interior
    auto inward = [&](Vec2 a, Vec2 b) {
        Vec2 e = b - a;
        float l = e.length();
        return l > 1e-6f ? Vec2{-e.y * side / l, e.x * side / l} : Vec2{};
    };
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 n1 = inward(poly[(i + n - 1) % n], poly[i]);
        Vec2 n2 = inward(poly[i], poly[(i + 1) % n]);
        Vec2 sum = n1 + n2;
        // Dividing by 1 + n1·n2 finds the corner that shifts both edges by d. With normals (1, 0)
        // and (0, 1) the point moves by (d, d); on a straight run the normals agree and it moves
        // by d. A hairpin brings the divisor near zero, so one normal is used alone.
        float denom = 1.0f + (n1.x * n2.x + n1.y * n2.y);
        out[i] = denom > 1e-3f ? poly[i] + sum * (d / denom) : poly[i] + n1 * d;
    }
    return out;
}

}  // namespace

// Vertices are not shared between triangles, which keeps the shading flat and lets a swap of b and
// c correct the winding without touching neighbours.
void MeshBuilder::pushTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    auto base = static_cast<std::uint32_t>(vertices_.size());
    Vec3 n = a.normal + b.normal + c.normal;
    bool flip = dot(cross(b.position - a.position, c.position - a.position), n) < 0;
    vertices_.push_back(a);
    vertices_.push_back(flip ? c : b);
    vertices_.push_back(flip ? b : c);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::face(const std::vector<Vec3>& points, Vec3 inside) {
    if (points.size() < 3) return;
    Vec3 centroid;
    for (Vec3 p : points) centroid += p;
    centroid = centroid / static_cast<float>(points.size());
    Vec3 n = newellNormal(points);
    // A unit normal has squared length 1, so the threshold only has to tell it from a near-zero
    // one.
    if (n.lengthSquared() < 0.5f) return;  // degenerate polygon
    // Needs `inside` to lie off the polygon's plane; on it the product is zero and the point order
    // decides the front.
    if (dot(n, centroid - inside) < 0) n = -n;
    auto vertex = [&](Vec3 p) { return MeshVertex{p, n, color_, static_cast<float>(paint_)}; };
    // A fan from the first point gives n - 2 triangles: a quad becomes 0, 1, 2 and 0, 2, 3.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        pushTriangle(vertex(points[0]), vertex(points[i]), vertex(points[i + 1]));
}

void MeshBuilder::box(Vec3 c, Vec3 h, Quat q) {
    auto corner = [&](float sx, float sy, float sz) { return c + q * Vec3{sx * h.x, sy * h.y, sz * h.z}; };
    // Each face as (axis, sign): four corners sharing that coordinate.
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            std::vector<Vec3> quad;
            float u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                float xyz[3];
                // The other two coordinates follow cyclically: for axis 1, y is the sign, z takes
                // u and x takes v.
                xyz[axis] = s;
                xyz[(axis + 1) % 3] = u[k];
                xyz[(axis + 2) % 3] = v[k];
                quad.push_back(corner(xyz[0], xyz[1], xyz[2]));
            }
            face(quad, c);
        }
}

void MeshBuilder::extrusion(const std::vector<Vec2>& profile, float halfWidth, float bevel, Vec3 offset) {
    std::size_t n = profile.size();
    if (n < 3) return;
    Vec2 mid;
    for (Vec2 p : profile) mid = mid + p;
    mid = mid * (1.0f / static_cast<float>(n));
    // A profile point holds z first and y second, hence the swap.
    Vec3 inside = offset + Vec3{0, mid.y, mid.x};
    std::vector<Vec2> cap = insetPolygon(profile, bevel);
    // The side walls stop short of the ends and the chamfer spans the rest: half width 0.23 with
    // bevel 0.05 gives walls out to 0.18. The bevel must stay below the half width, or the band
    // turns negative.
    float band = halfWidth - bevel;
    auto at = [&](Vec2 p, float x) { return offset + Vec3{x, p.y, p.x}; };
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        face({at(profile[i], -band), at(profile[j], -band), at(profile[j], band), at(profile[i], band)}, inside);
        if (bevel > 0) {
            face({at(profile[i], band), at(profile[j], band), at(cap[j], halfWidth), at(cap[i], halfWidth)}, inside);
            face({at(profile[i], -band), at(profile[j], -band), at(cap[j], -halfWidth), at(cap[i], -halfWidth)}, inside);
        }
    }
    std::vector<Vec3> right, left;
    for (Vec2 p : cap) {
        right.push_back(at(p, halfWidth));
        left.push_back(at(p, -halfWidth));
    }
    face(right, inside);
    face(left, inside);
}

void MeshBuilder::cylinder(Vec3 c, float r, float height, int segments, Quat q) {
    std::vector<Vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 rim{r * std::cos(a), 0, r * std::sin(a)};
        top.push_back(c + q * (rim + Vec3{0, height / 2, 0}));
        bottom.push_back(c + q * (rim - Vec3{0, height / 2, 0}));
    }
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        face({bottom[i], bottom[j], top[j], top[i]}, c);
    }
    face(top, c);
    face(bottom, c);
}

void MeshBuilder::sphere(Vec3 c, float r, int segments, int rings, float straight, Vec3 squash) {
    // Rows of latitude from the top pole down as (height, radius); a capsule repeats the equator with
    // the straight middle between the two copies.
    std::vector<Vec2> rows;
    for (int ring = 0; ring <= rings; ++ring) {
        float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float y = r * std::cos(theta), rr = r * std::sin(theta);
        // Only an even ring count has a row on the equator. With an odd count the rows on either
        // side move apart, and the panels between them become the straight middle.
        if (straight > 0 && ring * 2 == rings) {
            rows.push_back({y + straight / 2, rr});
            rows.push_back({y - straight / 2, rr});
        } else {
            rows.push_back({y + (ring * 2 < rings ? straight / 2 : -straight / 2), rr});
        }
    }
    auto point = [&](std::size_t row, int seg) {
        float phi = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        // In a row, x is the height and y the radius. Squash acts about the centre because c is
        // added afterwards.
        Vec3 p{rows[row].y * std::cos(phi), rows[row].x, rows[row].y * std::sin(phi)};
        return c + mul(p, squash);
    };
    for (std::size_t row = 0; row + 1 < rows.size(); ++row)
        for (int seg = 0; seg < segments; ++seg) {
            int next = (seg + 1) % segments;
            std::vector<Vec3> quad;
            // The pole rows collapse to one point, so their panels are triangles.
            if (row > 0) quad.insert(quad.end(), {point(row, seg), point(row, next)});
            else quad.push_back(point(row, seg));
            if (row + 2 < rows.size()) quad.insert(quad.end(), {point(row + 1, next), point(row + 1, seg)});
            else quad.push_back(point(row + 1, seg));
            face(quad, c);
        }
}

void MeshBuilder::annulus(Vec3 c, float inner, float outer, int segments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        face({c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner}, c - Vec3{0, 1, 0});
    }
}

MeshData MeshBuilder::build() const {
    MeshData data{vertices_, indices_, {}, {}};
    if (!vertices_.empty()) {
        // Starts from a real vertex so that the box does not stretch to the origin for geometry
        // built away from it.
        data.boundsMin = data.boundsMax = vertices_.front().position;
        for (const MeshVertex& v : vertices_) {
            Vec3 p = v.position;
            data.boundsMin = {std::min(data.boundsMin.x, p.x), std::min(data.boundsMin.y, p.y),
                              std::min(data.boundsMin.z, p.z)};
            data.boundsMax = {std::max(data.boundsMax.x, p.x), std::max(data.boundsMax.y, p.y),
                              std::max(data.boundsMax.z, p.z)};
        }
    }
    return data;
}

}  // namespace ft::render
