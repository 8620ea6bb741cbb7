#pragma once
// Broadphase: a spatial hash of ground cells (x/z columns, unbounded in height; the town is flat).
// Built from a list of boxes in linear time; after that, a box that moved is moved in the index on
// its own (update), and costs something only when it changes cells. Pair finding costs what the
// nearby pairs cost; a ray walks only the cells under it (a 2D DDA).
//
// Boxes that would cover more than kMaxCellsPerItem cells (a ground plane, a town-sized trigger)
// are kept aside in a short list and tested against everything, so they do not flood the cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/Shapes.h"

namespace ft {

class SpatialGrid {
public:
    static constexpr int kMaxCellsPerItem = 64;

    // Edge of a cell in world units (> 0). Takes effect at the next build.
    void setCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Indexes items 0..n-1 by these boxes. The vector must stay alive and unchanged until the
    // next build: pair and ray queries read it. Items marked 0 in `pairable` (when given, one
    // entry per box, also kept alive) take no part in forEachPair; rays still meet them.
    void build(const std::vector<Aabb>& boxes, const std::vector<uint8_t>* pairable = nullptr);
    // Item i's box in that vector has changed: it moves to its new cells. After the changed items
    // are updated, finishUpdates() leaves the index as a build over the boxes as they are now
    // would (the same buckets, the same entries in the same order), so queries answer alike.
    void update(uint32_t i);
    void finishUpdates();
    size_t itemCount() const { return boxes_ ? boxes_->size() : 0; }
    size_t largeCount() const { return large_.size(); }
    size_t cellEntryCount() const { return cellEntries_; }  // cells covered by the items that sit in cells

    // Where forEachPair would report the pair of items i and j with these boxes, were they in a
    // grid of `cellEntries` cell entries in all: pairs found in several grids are put in the order
    // one grid over all of them would give. Compares in that order; meaningful for reported pairs.
    struct PairOrder {
        uint64_t major = 0, minor = 0;
        auto operator<=>(const PairOrder&) const = default;
    };
    PairOrder pairOrder(uint32_t i, const Aabb& a, uint32_t j, const Aabb& b, size_t cellEntries) const;

    // Calls f(i, j), i < j, once for every pair of items whose boxes overlap.
    template <class F>
    void forEachPair(F&& f) const;

    // Calls f(i) once for every item whose box overlaps `box` until f returns true, and returns
    // whether it did. pairableOnly: only items that take part in pairs, found through the pair
    // index of the last build; otherwise every item, through the ray index.
    template <class F>
    bool anyOverlapping(const Aabb& box, bool pairableOnly, F&& f) const;

    // Walks the items whose boxes the ray meets, nearest cells first, until no closer hit can
    // come. hit(i, best) tests item i exactly and returns its hit distance if it is at most
    // `best`; items are offered at most once. `direction` must be unit length. Returns the nearest distance found.
    template <class F>
    std::optional<float> raycast(Vec3 origin, Vec3 direction, float maxDistance, F&& hit) const;

private:
    struct Cells {
        int32_t x0, z0, x1, z1;  // inclusive; x0 > x1 marks a large item
    };
    int32_t cellOf(float v) const;
    static uint32_t hashCell(int32_t cx, int32_t cz);
    uint32_t bucketOf(int32_t cx, int32_t cz) const { return hashCell(cx, cz) & bucketMask_; }
    static uint32_t bucketCountFor(size_t cellEntries);
    Cells cellsOf(const Aabb& b) const;
    static bool isLarge(const Cells& c) { return c.x0 > c.x1; }
    static size_t cellCount(const Cells& c) {
        return isLarge(c) ? 0 : size_t(c.x1 - c.x0 + 1) * size_t(c.z1 - c.z0 + 1);
    }
    bool pairs(uint32_t i) const { return !pairable_ || (*pairable_)[i]; }
    template <class F>
    void forEachBucketOf(const Cells& c, F&& f) const {  // f(bucket) once per cell
        for (int32_t z = c.z0; z <= c.z1; ++z)
            for (int32_t x = c.x0; x <= c.x1; ++x) f(bucketOf(x, z));
    }
    // The pair index: each pairable item that sits in cells, in the bucket of each of its cells.
    void fillPairBuckets();
    void enterPairBuckets(uint32_t i, const Cells& c);
    void leavePairBuckets(uint32_t i, const Cells& c);
    void ensureRayIndex() const;
    void newQuery() const;
    template <class F>
    bool offer(uint32_t i, Vec3 origin, Vec3 inv, float& best, F& hit) const;

    float cellSize_ = 16.0f;
    float invCell_ = 1.0f / 16.0f;
    const std::vector<Aabb>* boxes_ = nullptr;
    const std::vector<uint8_t>* pairable_ = nullptr;
    std::vector<Cells> cells_;
    std::vector<uint32_t> large_;  // ascending
    // Pairs use the pairable items only, kept up to date item by item; rays use every item,
    // indexed on the first ray after a change (most steps cast none).
    std::vector<std::vector<uint32_t>> pairBuckets_;  // per bucket: item indices, ascending (one per cell)
    std::vector<uint32_t> crowded_;                   // buckets holding two entries or more
    std::vector<uint32_t> crowdedAt_;                 // per bucket: its place in crowded_, or kNotCrowded
    static constexpr uint32_t kNotCrowded = ~0u;
    std::vector<uint32_t> pairItems_;  // the pairable items, ascending
    mutable std::vector<uint32_t> bucketStart_, entries_;
    mutable bool rayIndexBuilt_ = false;
    mutable std::vector<uint32_t> fill_;  // scratch for filling buckets
    uint32_t bucketMask_ = 0;
    size_t cellEntries_ = 0;
    bool rebucket_ = false;  // an update met a new bucket count: finishUpdates buckets every item again
    // Union of the boxes that sit in cells, and their cells: made with the ray index.
    mutable Aabb gridBounds_{};
    mutable int32_t gx0_ = 0, gz0_ = 0, gx1_ = -1, gz1_ = -1;
    mutable std::vector<uint32_t> seen_;  // per item: the last query that offered it
    mutable uint32_t query_ = 0;
};

template <class F>
void SpatialGrid::forEachPair(F&& f) const {
    if (!boxes_) return;
    const auto& boxes = *boxes_;
    for (uint32_t b : crowded_) {
        const std::vector<uint32_t>& bucket = pairBuckets_[b];
        const size_t end = bucket.size();
        for (size_t p = 0; p < end; ++p) {
            uint32_t i = bucket[p];
            if (p > 0 && bucket[p - 1] == i) continue;  // same item, another of its cells
            const Aabb& bi = boxes[i];
            for (size_t q = p + 1; q < end; ++q) {
                uint32_t j = bucket[q];
                if (j == i || bucket[q - 1] == j) continue;
                const Aabb& bj = boxes[j];
                if (!bi.overlaps(bj)) continue;
                // Report the pair only from the bucket of the cell where their overlap starts.
                int32_t cx = cellOf(std::max(bi.min.x, bj.min.x)), cz = cellOf(std::max(bi.min.z, bj.min.z));
                if (bucketOf(cx, cz) != b) continue;
                f(i, j);
            }
        }
    }
    for (size_t a = 0; a < large_.size(); ++a) {
        uint32_t l = large_[a];
        if (!pairs(l)) continue;
        for (uint32_t k : pairItems_) {
            if (k == l) continue;
            bool kLarge = isLarge(cells_[k]);
            if (kLarge && k < l) continue;  // that pair was reported from k's turn
            if (!boxes[l].overlaps(boxes[k])) continue;
            if (l < k) f(l, k);
            else f(k, l);
        }
    }
}

template <class F>
bool SpatialGrid::offer(uint32_t i, Vec3 origin, Vec3 inv, float& best, F& hit) const {
    if (seen_[i] == query_) return false;
    seen_[i] = query_;
    if (!rayAabb((*boxes_)[i], origin, inv, 0, best)) return false;
    std::optional<float> t = hit(i, best);
    if (!t || *t > best) return false;
    best = *t;
    return true;
}

template <class F>
bool SpatialGrid::anyOverlapping(const Aabb& box, bool pairableOnly, F&& f) const {
    if (!boxes_ || boxes_->empty()) return false;
    if (!pairableOnly) ensureRayIndex();
    auto included = [&](uint32_t i) { return !pairableOnly || pairs(i); };
    newQuery();
    const auto& boxes = *boxes_;
    auto visit = [&](uint32_t i) {
        if (seen_[i] == query_ || !included(i)) return false;
        seen_[i] = query_;
        return boxes[i].overlaps(box) && f(i);
    };
    for (uint32_t l : large_)
        if (visit(l)) return true;
    Cells c = cellsOf(box);
    if (c.x0 > c.x1) {  // as large as the large items: every item is a candidate
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (visit(i)) return true;
        return false;
    }
    for (int32_t z = c.z0; z <= c.z1; ++z)
        for (int32_t x = c.x0; x <= c.x1; ++x) {
            uint32_t b = bucketOf(x, z);
            if (pairableOnly) {
                for (uint32_t i : pairBuckets_[b])
                    if (visit(i)) return true;
            } else {
                for (uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e)
                    if (visit(entries_[e])) return true;
            }
        }
    return false;
}

template <class F>
std::optional<float> SpatialGrid::raycast(Vec3 origin, Vec3 d, float maxDistance, F&& hit) const {
    if (!boxes_ || boxes_->empty() || !(maxDistance >= 0)) return std::nullopt;
    ensureRayIndex();
    newQuery();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 inv{d.x != 0 ? 1 / d.x : inf, d.y != 0 ? 1 / d.y : inf, d.z != 0 ? 1 / d.z : inf};
    float best = maxDistance;
    bool any = false;
    for (uint32_t l : large_) any |= offer(l, origin, inv, best, hit);
    if (gx0_ > gx1_) return any ? std::optional<float>(best) : std::nullopt;

    // Clip the ray to the union of the boxes in cells, then step from cell to cell along x/z.
    std::optional<float> enter = rayAabb(gridBounds_, origin, inv, 0, best);
    if (!enter) return any ? std::optional<float>(best) : std::nullopt;
    float tExit = best;
    const float o[3] = {origin.x, origin.y, origin.z}, id[3] = {inv.x, inv.y, inv.z};
    const float lo[3] = {gridBounds_.min.x, gridBounds_.min.y, gridBounds_.min.z};
    const float hi[3] = {gridBounds_.max.x, gridBounds_.max.y, gridBounds_.max.z};
    for (int ax = 0; ax < 3; ++ax)
        if (!std::isinf(id[ax]))
            tExit = std::min(tExit, std::max((lo[ax] - o[ax]) * id[ax], (hi[ax] - o[ax]) * id[ax]));

    Vec3 p = origin + d * *enter;
    int32_t cx = std::clamp(cellOf(p.x), gx0_, gx1_), cz = std::clamp(cellOf(p.z), gz0_, gz1_);
    int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
    auto firstCross = [&](int32_t c, float org, float dir, float idir) {
        if (dir == 0) return inf;
        float edge = (dir > 0 ? float(c + 1) : float(c)) * cellSize_;
        return std::max((edge - org) * idir, *enter);
    };
    float tx = firstCross(cx, origin.x, d.x, inv.x), tz = firstCross(cz, origin.z, d.z, inv.z);
    float dx = d.x != 0 ? cellSize_ * std::fabs(inv.x) : inf;
    float dz = d.z != 0 ? cellSize_ * std::fabs(inv.z) : inf;
    for (;;) {
        uint32_t b = bucketOf(cx, cz);
        for (uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e)
            any |= offer(entries_[e], origin, inv, best, hit);
        float next = std::min(tx, tz);
        if (next > best || next > tExit) break;
        if (tx < tz) {
            cx += stepX;
            tx += dx;
        } else {
            cz += stepZ;
            tz += dz;
        }
        if (cx < gx0_ || cx > gx1_ || cz < gz0_ || cz > gz1_) break;
    }
    return any ? std::optional<float>(best) : std::nullopt;
}

}  // namespace ft
