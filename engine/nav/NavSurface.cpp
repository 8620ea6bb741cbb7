/*
 * Builds a grid over convex drivable areas and answers point, distance and sight queries on it.
 * Building runs in a fixed order: rasterise marks cell coverage and drivable centres,
 * computeClearance turns those centres into edge distances, and labelRegions derives routable
 * cells and connected regions from the distances. Queries about exact points use the coverage and
 * the areas themselves, while routing queries use the routable cells, which also respect the edge
 * margin.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ft {

namespace {

constexpr long long kMaxCells = 16ll * 1024 * 1024;  // 64 MB of grid at most
constexpr float kSqrt2 = 1.41421356f;

// Trims the zeros to_string pads with: 2.500000 becomes 2.5 and 2.000000 becomes 2. The decimal
// point stops the trimming, so 100 keeps its zeros.
std::string number(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Separating-axis test of a convex area against a grid cell's square.
bool overlapsCell(const NavArea& a, Vec2 lo, Vec2 hi) {
    const auto& pts = a.points();
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // An edge separates the two when all four corners lie on its negative side, so the points must
    // wind with the inside on the positive side. The square's own axes are not tested here; the
    // caller covers them by visiting only cells within the area's bounds.
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 e = pts[(i + 1) % pts.size()] - pts[i];
        bool allOutside = true;
        for (Vec2 c : corners)
            if (cross2(e, c - pts[i]) >= 0) allOutside = false;
        if (allOutside) return false;
    }
    return true;
}

}  // namespace

// Bad settings and invalid areas do not stop the build: they are replaced or left out, with a line
// for each in the report, which may be null. With no valid area the surface comes back before any
// grid is made.
NavSurface NavSurface::build(const NavSurfaceDesc& desc, std::string* report) {
    NavSurface s;
    std::string notes;
    auto note = [&](const std::string& line) { notes += (notes.empty() ? "" : "\n") + line; };
    auto setting = [&](float value, float fallback, bool positive, const char* name) {
        bool ok = std::isfinite(value) && (positive ? value > 0 : value >= 0);
        if (ok) return value;
        note(std::string("nav surface: ") + name + " " + number(value) + " is not " + (positive ? "> 0" : ">= 0") +
             "; " + number(fallback) + " used");
        return fallback;
    };
    s.cellSize_ = setting(desc.cellSize, 2.0f, true, "cell size");
    s.edgeMargin_ = setting(desc.edgeMargin, 0.0f, false, "edge margin");
    s.laneOffset_ = setting(desc.laneOffset, 0.0f, false, "lane offset");
    s.height_ = std::isfinite(desc.height) ? desc.height : 0.0f;
    if (!std::isfinite(desc.height)) note("nav surface: height is not a finite number; 0 used");

    for (size_t i = 0; i < desc.areas.size(); ++i) {
        std::string why = desc.areas[i].validate();
        if (why.empty()) s.areas_.push_back(desc.areas[i]);
        else note("nav surface: area " + std::to_string(i) + " " + why + "; left out");
    }
    if (s.areas_.empty()) {
        if (desc.areas.empty()) note("nav surface: no drivable areas; nothing is drivable");
        if (report) *report = notes;
        return s;
    }

    s.areaMin_ = s.areas_[0].boundsMin();
    s.areaMax_ = s.areas_[0].boundsMax();
    for (const NavArea& a : s.areas_) {
        s.areaMin_ = {std::min(s.areaMin_.x, a.boundsMin().x), std::min(s.areaMin_.y, a.boundsMin().y)};
        s.areaMax_ = {std::max(s.areaMax_.x, a.boundsMax().x), std::max(s.areaMax_.y, a.boundsMax().y)};
    }
    // One empty cell of border all round, so every drivable cell has a non-drivable cell somewhere.
    auto fit = [&] {
        // An extent of 10 with cells of 2 gives 5 + 2 = 7 columns.
        s.width_ = static_cast<int>(std::ceil((s.areaMax_.x - s.areaMin_.x) / s.cellSize_)) + 2;
        s.depth_ = static_cast<int>(std::ceil((s.areaMax_.y - s.areaMin_.y) / s.cellSize_)) + 2;
    };
    fit();
    if (static_cast<long long>(s.width_) * s.depth_ > kMaxCells) {
        // Each doubling cuts the cell count to roughly a quarter, and fit must run again because
        // both dimensions depend on the cell size.
        while (static_cast<long long>(s.width_) * s.depth_ > kMaxCells) {
            s.cellSize_ *= 2;
            fit();
        }
        note("nav surface: the areas span too many cells; cell size " + number(s.cellSize_) + " used");
    }
    // Set only after the cell size is final. Starting one cell outside the bounds puts the areas'
    // lowest edge at the start of cell 1, leaving cell 0 as border.
    s.origin_ = s.areaMin_ - Vec2{s.cellSize_, s.cellSize_};
    s.invCellSize_ = 1.0f / s.cellSize_;

    s.rasterise();
    s.computeClearance();
    s.labelRegions();
    if (report) *report = notes;
    return s;
}

// Fills cover_ with 0 for untouched cells, 1 for cells wholly inside one area and 2 for the rest
// that an area touches. The area lists of all the 2 cells share one array, with partialStart_
// marking where each cell's list begins.
void NavSurface::rasterise() {
    const int cells = cellCount();
    cover_.assign(cells, 0);
    std::vector<uint8_t> centreIn(cells, 0);
    auto cellRange = [&](const NavArea& a, int& x0, int& z0, int& x1, int& z1) {
        x0 = std::clamp(static_cast<int>(std::floor((a.boundsMin().x - origin_.x) / cellSize_)), 0, width_ - 1);
        z0 = std::clamp(static_cast<int>(std::floor((a.boundsMin().y - origin_.y) / cellSize_)), 0, depth_ - 1);
        x1 = std::clamp(static_cast<int>(std::floor((a.boundsMax().x - origin_.x) / cellSize_)), 0, width_ - 1);
        z1 = std::clamp(static_cast<int>(std::floor((a.boundsMax().y - origin_.y) / cellSize_)), 0, depth_ - 1);
    };
    auto cellLo = [&](int cx, int cz) { return origin_ + Vec2{cx * cellSize_, cz * cellSize_}; };

    for (const NavArea& a : areas_) {
        int x0, z0, x1, z1;
        cellRange(a, x0, z0, x1, z1);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                int i = cellIndex(cx, cz);
                Vec2 lo = cellLo(cx, cz), hi = lo + Vec2{cellSize_, cellSize_};
                // The areas are convex, so four corners inside one area put the whole square
                // inside it. A cell covered only by several areas together stays partial and is
                // tested exactly.
                if (a.contains(lo) && a.contains(hi) && a.contains({lo.x, hi.y}) && a.contains({hi.x, lo.y}))
                    cover_[i] = 1;
                if (a.contains(lo + Vec2{cellSize_ * 0.5f, cellSize_ * 0.5f})) centreIn[i] = 1;
            }
    }
    // Cells only partly covered keep the list of areas that touch them, for exact tests.
    std::vector<uint32_t> count(cells + 1, 0);
    // Calls fn for each pair of partial cell and touching area. It runs twice, to count and then
    // to fill, and both runs must visit the same pairs.
    auto forPartial = [&](auto&& fn) {
        for (size_t ai = 0; ai < areas_.size(); ++ai) {
            const NavArea& a = areas_[ai];
            int x0, z0, x1, z1;
            cellRange(a, x0, z0, x1, z1);
            for (int cz = z0; cz <= z1; ++cz)
                for (int cx = x0; cx <= x1; ++cx) {
                    int i = cellIndex(cx, cz);
                    Vec2 lo = cellLo(cx, cz);
                    if (cover_[i] != 1 && overlapsCell(a, lo, lo + Vec2{cellSize_, cellSize_})) fn(i, ai);
                }
        }
    };
    forPartial([&](int i, size_t) { ++count[i + 1]; });
    partialStart_.assign(cells + 1, 0);
    // Running sums turn counts into starts: counts 2, 0, 3 give 0, 2, 2, 5, so cell i owns the
    // entries from start i up to start i + 1.
    for (int i = 0; i < cells; ++i) partialStart_[i + 1] = partialStart_[i] + count[i + 1];
    partialAreas_.assign(partialStart_[cells], 0);
    std::vector<uint32_t> fill(partialStart_.begin(), partialStart_.end() - 1);
    forPartial([&](int i, size_t ai) {
        partialAreas_[fill[i]++] = static_cast<uint32_t>(ai);
        // Writing 2 during the walk is harmless to it, as forPartial skips only cells marked 1.
        cover_[i] = 2;
    });
    // For now just a flag for a drivable centre; computeClearance reads it and replaces it with a
    // distance.
    clearance_.assign(cells, 0);
    for (int i = 0; i < cells; ++i) clearance_[i] = centreIn[i] ? 1.0f : 0.0f;
}

// Clearance ends up in world units. A drivable cell beside a non-drivable one is 1 step away, so
// with cells of 2 it gets (1 - 0.5) * 2 = 1.
void NavSurface::computeClearance() {
    // Two-pass chamfer distance (1, sqrt 2) in cells to the nearest non-drivable cell centre.
    const float inf = std::numeric_limits<float>::max() / 4;
    std::vector<float> d(cellCount());
    // The starting value is a quarter of the largest float, so adding a step weight cannot
    // overflow.
    for (int i = 0; i < cellCount(); ++i) d[i] = clearance_[i] > 0 ? inf : 0.0f;
    auto relax = [&](int cx, int cz, int dx, int dz, float w) {
        if (!inGrid(cx + dx, cz + dz)) return;
        float& here = d[cellIndex(cx, cz)];
        here = std::min(here, d[cellIndex(cx + dx, cz + dz)] + w);
    };
    // This pass pulls distances from the left and the row before, which are already updated; the
    // second pass mirrors it for the other half of the neighbours.
    for (int cz = 0; cz < depth_; ++cz)
        for (int cx = 0; cx < width_; ++cx) {
            relax(cx, cz, -1, 0, 1);
            relax(cx, cz, -1, -1, kSqrt2);
            relax(cx, cz, 0, -1, 1);
            relax(cx, cz, 1, -1, kSqrt2);
        }
    for (int cz = depth_ - 1; cz >= 0; --cz)
        for (int cx = width_ - 1; cx >= 0; --cx) {
            relax(cx, cz, 1, 0, 1);
            relax(cx, cz, 1, 1, kSqrt2);
            relax(cx, cz, 0, 1, 1);
            relax(cx, cz, -1, 1, kSqrt2);
        }
    // The edge lies about half way between a drivable centre and a non-drivable one.
    for (int i = 0; i < cellCount(); ++i) clearance_[i] = d[i] > 0 ? (d[i] - 0.5f) * cellSize_ : 0.0f;
}

void NavSurface::labelRegions() {
    region_.assign(cellCount(), -1);
    routable_.assign(cellCount(), 0);
    std::vector<uint8_t>& ok = routable_;
    // The first test matters when the margin is 0, as non-drivable cells with clearance 0 would
    // pass the second. The small tolerance absorbs rounding when clearance equals the margin.
    for (int i = 0; i < cellCount(); ++i) ok[i] = clearance_[i] > 0 && clearance_[i] >= edgeMargin_ - 1e-4f;
    auto open = [&](int cx, int cz) { return inGrid(cx, cz) && ok[cellIndex(cx, cz)]; };
    std::vector<int> stack;
    int next = 0;
    for (int seed = 0; seed < cellCount(); ++seed) {
        if (!ok[seed] || region_[seed] >= 0) continue;
        region_[seed] = next;
        stack.push_back(seed);
        while (!stack.empty()) {
            int c = stack.back();
            stack.pop_back();
            int cx = cellX(c), cz = cellZ(c);
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dz == 0) || !open(cx + dx, cz + dz)) continue;
                    // A diagonal step needs both side cells open. The search and the sight test
                    // follow the same rule, so a region must not join cells that touch only at a
                    // corner.
                    if (dx != 0 && dz != 0 && !(open(cx + dx, cz) && open(cx, cz + dz))) continue;
                    int n = cellIndex(cx + dx, cz + dz);
                    if (region_[n] >= 0) continue;
                    // Labelled when pushed, not when popped, so no cell enters the stack twice.
                    region_[n] = next;
                    stack.push_back(n);
                }
        }
        ++next;
    }
}

int NavSurface::cellAt(Vec2 p) const {
    if (empty()) return -1;
    float fx = std::floor((p.x - origin_.x) * invCellSize_), fz = std::floor((p.y - origin_.y) * invCellSize_);
    // Written as a negation so that NaN is rejected too, and done before the casts because
    // converting an out-of-range float to int is undefined.
    if (!(fx >= 0 && fz >= 0 && fx < width_ && fz < depth_)) return -1;
    return cellIndex(static_cast<int>(fx), static_cast<int>(fz));
}

Vec2 NavSurface::cellCenter(int cell) const {
    return origin_ + Vec2{(cellX(cell) + 0.5f) * cellSize_, (cellZ(cell) + 0.5f) * cellSize_};
}

bool NavSurface::isDrivable(Vec2 p) const {
    int c = cellAt(p);
    if (c < 0 || cover_[c] == 0) return false;
    if (cover_[c] == 1) return true;
    for (uint32_t k = partialStart_[c]; k < partialStart_[c + 1]; ++k)
        if (areas_[partialAreas_[k]].contains(p)) return true;
    return false;
}

// A drivable point, or any point on an empty surface, comes back unchanged. Otherwise the nearest
// of the areas' closest points wins, and on a tie the earlier area.
Vec2 NavSurface::nearestPoint(Vec2 p) const {
    if (empty() || isDrivable(p)) return p;
    Vec2 best = p;
    float bestD = std::numeric_limits<float>::max();
    for (const NavArea& a : areas_) {
        Vec2 q = a.closestPoint(p);
        float d = dot2(q - p, q - p);
        if (d < bestD) bestD = d, best = q;
    }
    return best;
}

Vec3 NavSurface::nearestPoint(Vec3 p) const {
    Vec2 q = nearestPoint(ground(p));
    return {q.x, height_, q.y};
}

// Steps one cell at a time until a point is off the road, then halves that step three times. With
// cells of 2 and an edge at 5.3, the steps pass 4 and fail at 6, and the halvings give 5.25. `dir`
// must have unit length for the result to be a distance.
float NavSurface::distanceToEdge(Vec2 from, Vec2 dir, float maxDist) const {
    if (!isDrivable(from)) return 0;
    float step = cellSize_;
    for (float t = step;; t += step) {
        float probe = std::min(t, maxDist);
        if (!isDrivable(from + dir * probe)) {
            float lo = probe - step, hi = probe;  // drivable at lo, not at hi
            for (int k = 0; k < 3; ++k) {
                float mid = (lo + hi) * 0.5f;
                (isDrivable(from + dir * mid) ? lo : hi) = mid;
            }
            // When maxDist is less than one cell, lo starts below zero.
            return std::max(0.0f, lo);
        }
        if (probe >= maxDist) return maxDist;
    }
}

// Searches square rings outward from p's cell and compares true distances to cell centres. A
// negative inRegion accepts any region; -1 comes back when no ring holds a match.
int NavSurface::nearestRoutableCell(Vec2 p, int maxRing, int inRegion) const {
    if (empty()) return -1;
    // A point off the grid starts from the closest border cell.
    int pcx = std::clamp(static_cast<int>(std::floor((p.x - origin_.x) / cellSize_)), 0, width_ - 1);
    int pcz = std::clamp(static_cast<int>(std::floor((p.y - origin_.y) / cellSize_)), 0, depth_ - 1);
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    auto consider = [&](int cx, int cz) {
        if (!inGrid(cx, cz)) return;
        int c = cellIndex(cx, cz);
        if (region_[c] < 0 || (inRegion >= 0 && region_[c] != inRegion)) return;
        Vec2 d = cellCenter(c) - p;
        float d2 = dot2(d, d);
        if (d2 < bestD) bestD = d2, best = c;
    };
    int rings = std::min(maxRing, std::max(width_, depth_));
    for (int r = 0; r <= rings; ++r) {
        // Cells of ring r are at least (r - 1) cells from p: nothing nearer can follow.
        if (best >= 0 && (r - 1) * cellSize_ > std::sqrt(bestD)) break;
        if (r == 0) {
            consider(pcx, pcz);
            continue;
        }
        // The two rows include the ring's corners and the two columns below leave them out, so
        // each cell is considered once.
        for (int k = -r; k <= r; ++k) {
            consider(pcx + k, pcz - r);
            consider(pcx + k, pcz + r);
        }
        for (int k = -r + 1; k <= r - 1; ++k) {
            consider(pcx - r, pcz + k);
            consider(pcx + r, pcz + k);
        }
    }
    return best;
}

// Walks the cells the segment crosses, in order, and fails at the first one that is not passable.
// Both ends must lie on the grid. The slacks are world distances from a and b within which the
// edge margin is ignored.
bool NavSurface::hasLineOfSight(Vec2 a, Vec2 b, float slackA, float slackB) const {
    int cell = cellAt(a), end = cellAt(b);
    if (cell < 0 || end < 0) return false;
    Vec2 ga = (a - origin_) * (1.0f / cellSize_), gb = (b - origin_) * (1.0f / cellSize_);
    Vec2 dir = gb - ga;
    float len = (b - a).length();
    int cx = cellX(cell), cz = cellZ(cell);
    int sx = dir.x > 0 ? 1 : -1, sz = dir.y > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::max();
    // Position along the segment runs from 0 to 1: tdx is the share needed to cross one column and
    // tmx the next column crossing. From x 1.25 with dir.x 2, tdx is 0.5 and tmx is (2 - 1.25) *
    // 0.5 = 0.375.
    float tdx = dir.x != 0 ? std::abs(1.0f / dir.x) : inf;
    float tdz = dir.y != 0 ? std::abs(1.0f / dir.y) : inf;
    float tmx = dir.x != 0 ? (sx > 0 ? (cx + 1 - ga.x) : (ga.x - cx)) * tdx : inf;
    float tmz = dir.y != 0 ? (sz > 0 ? (cz + 1 - ga.y) : (ga.y - cz)) * tdz : inf;

    auto passable = [&](int x, int z, float tIn, float tOut) {
        if (!inGrid(x, z)) return false;
        int c = cellIndex(x, z);
        if (routable_[c]) return true;
        // The cell counts as near an end if the segment enters it within slackA of a or leaves it
        // within slackB of b. Even then an area must touch it.
        bool nearEnd = tIn * len <= slackA || (1 - tOut) * len <= slackB;
        return nearEnd && cover_[c] != 0;
    };
    float tIn = 0;
    // A straight segment crosses fewer borders than width plus depth, so the count only bounds the
    // walk if rounding makes it miss the end cell.
    for (int guard = width_ + depth_ + 2; guard > 0; --guard) {
        float tOut = std::min({tmx, tmz, 1.0f});
        if (!passable(cx, cz, tIn, tOut)) return false;
        if (cellIndex(cx, cz) == end || tOut >= 1.0f) return true;
        if (std::abs(tmx - tmz) < 1e-6f) {
            // Through a corner: both side cells must be open, as no move may cut a corner.
            if (!passable(cx + sx, cz, tmx, tmx) || !passable(cx, cz + sz, tmx, tmx)) return false;
            cx += sx, cz += sz;
            tIn = tmx;
            tmx += tdx, tmz += tdz;
        } else if (tmx < tmz) {
            cx += sx;
            tIn = tmx;
            tmx += tdx;
        } else {
            cz += sz;
            tIn = tmz;
            tmz += tdz;
        }
    }
    return true;
}

}  // namespace ft
