/*
 * Sorts boxes into hashed x/z cells so that overlap and ray queries look only at nearby items. A
 * build turns each box into a cell range, sets aside those covering too many cells, sizes the
 * bucket table from the total and fills the pair index at once. The ray index waits for the first
 * query that needs it and reuses the same cell ranges and bucket mask. Since buckets are hashed,
 * distant cells may share one, so a bucket yields candidates that the queries still test box
 * against box.
 */
#include "engine/physics/detail/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {
// Far enough that no town reaches it, near enough that cell arithmetic cannot overflow.
constexpr float kCellLimit = 1 << 28;
}  // namespace

void SpatialGrid::setCellSize(float size) {
    // The negated test also turns away NaN; a rejected size leaves the previous one in force.
    if (!(size > 0) || !std::isfinite(size)) return;
    cellSize_ = size;
    invCell_ = 1.0f / size;
}

int32_t SpatialGrid::cellOf(float v) const {
    float c = v * invCell_;
    if (!(c > -kCellLimit)) return -static_cast<int32_t>(kCellLimit);  // also NaN
    if (c > kCellLimit) return static_cast<int32_t>(kCellLimit);
    auto i = static_cast<int32_t>(c);  // floor without a library call
    // The cast truncates toward zero, so negative fractions need one less: -1.5 gives -1, then -2,
    // while -2.0 stays -2.
    return i - (c < static_cast<float>(i));
}

uint32_t SpatialGrid::hashCell(int32_t cx, int32_t cz) {
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ (static_cast<uint32_t>(cz) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// About one bucket per entry keeps buckets short.
uint32_t SpatialGrid::bucketCountFor(size_t cellEntries) {
    // Kept a power of two so that count - 1 works as a bit mask: 100 entries give 128 buckets and
    // mask 127.
    uint32_t buckets = 64;
    while (buckets < cellEntries) buckets <<= 1;
    return buckets;
}

SpatialGrid::Cells SpatialGrid::cellsOf(const Aabb& b) const {
    Cells c{cellOf(b.min.x), cellOf(b.min.z), cellOf(b.max.x), cellOf(b.max.z)};
    // Widened first, because clamped cells can span 2^29 per axis and the product would overflow
    // 32 bits. A box over 8 x 8 cells still fits the limit of 64; 9 x 8 makes it large.
    int64_t count = (int64_t(c.x1) - c.x0 + 1) * (int64_t(c.z1) - c.z0 + 1);
    if (count > kMaxCellsPerItem) c.x0 = c.x1 + 1;
    return c;
}

void SpatialGrid::newQuery() const {
    if (seen_.size() != itemCount()) seen_.assign(itemCount(), 0);
    // Stamps from earlier queries go stale by themselves, so they are cleared only when the
    // counter wraps. Zero is skipped because it marks an item not yet offered.
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
}

void SpatialGrid::build(const std::vector<Aabb>& boxes, const std::vector<uint8_t>* pairable) {
    boxes_ = &boxes;
    pairable_ = pairable;
    size_t n = boxes.size();
    cells_.resize(n);
    large_.clear();
    gx0_ = gz0_ = 0;
    // An inverted range means no item sits in cells; raycast then stops after the large items.
    gx1_ = gz1_ = -1;
    bool first = true;
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        Cells c = cellsOf(boxes[i]);
        cells_[i] = c;
        if (c.x0 > c.x1) {
            large_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        total += size_t(c.x1 - c.x0 + 1) * size_t(c.z1 - c.z0 + 1);
        if (first) {
            gridBounds_ = boxes[i];
            gx0_ = c.x0, gz0_ = c.z0, gx1_ = c.x1, gz1_ = c.z1;
            first = false;
        } else {
            gridBounds_.min = {std::min(gridBounds_.min.x, boxes[i].min.x), std::min(gridBounds_.min.y, boxes[i].min.y),
                               std::min(gridBounds_.min.z, boxes[i].min.z)};
            gridBounds_.max = {std::max(gridBounds_.max.x, boxes[i].max.x), std::max(gridBounds_.max.y, boxes[i].max.y),
                               std::max(gridBounds_.max.z, boxes[i].max.z)};
            gx0_ = std::min(gx0_, c.x0), gz0_ = std::min(gz0_, c.z0);
            gx1_ = std::max(gx1_, c.x1), gz1_ = std::max(gz1_, c.z1);
        }
    }

    // Counting sort of (bucket, item) entries. The bucket count comes from every item, pairable
    // or not, so pairs come in the same order whichever items take part.
    cellEntries_ = total;
    uint32_t buckets = bucketCountFor(total);
    bucketMask_ = buckets - 1;
    rayIndexBuilt_ = false;
    // Needs cells_ and bucketMask_ from this build.
    fillBuckets(pairStart_, pairEntries_, true);
    pairBuckets_.clear();
    for (uint32_t b = 0; b < buckets; ++b)
        if (pairStart_[b + 1] - pairStart_[b] >= 2) pairBuckets_.push_back(b);
    pairItems_.clear();
    for (size_t i = 0; i < n; ++i)
        if (!pairable_ || (*pairable_)[i]) pairItems_.push_back(static_cast<uint32_t>(i));
}

SpatialGrid::PairOrder SpatialGrid::pairOrder(uint32_t i, const Aabb& a, uint32_t j, const Aabb& b,
                                              size_t cellEntries) const {
    const Aabb* lo = &a;
    const Aabb* hi = &b;
    if (i > j) std::swap(i, j), std::swap(lo, hi);
    auto large = [this](const Aabb& box) {
        Cells c = cellsOf(box);
        return c.x0 > c.x1;
    };
    bool largeI = large(*lo), largeJ = large(*hi);
    if (largeI || largeJ) {  // after every cell pair, at the turn of the first large item, then by the other
        uint32_t turn = largeI ? i : j, other = largeI ? j : i;
        // Bit 32 puts these pairs behind every bucket number, which fits in 32 bits.
        return {(uint64_t(1) << 32) | turn, other};
    }
    // In the bucket of the cell where the overlap starts, then by item.
    uint32_t mask = bucketCountFor(cellEntries) - 1;
    uint32_t bucket = hashCell(cellOf(std::max(lo->min.x, hi->min.x)), cellOf(std::max(lo->min.z, hi->min.z))) & mask;
    return {bucket, (uint64_t(i) << 32) | j};
}

void SpatialGrid::fillBuckets(std::vector<uint32_t>& start, std::vector<uint32_t>& entries, bool pairsOnly) const {
    const size_t n = cells_.size();
    const uint32_t buckets = bucketMask_ + 1;
    auto included = [&](size_t i) { return !pairsOnly || !pairable_ || (*pairable_)[i]; };
    start.assign(buckets + 1, 0);
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!included(i)) continue;
        const Cells& c = cells_[i];
        // A large item's inverted x range makes this loop run zero times, so it gets no entries.
        for (int32_t z = c.z0; z <= c.z1; ++z)
            for (int32_t x = c.x0; x <= c.x1; ++x) ++start[bucketOf(x, z) + 1], ++total;
    }
    // Running sums turn counts into offsets: counts 2, 0, 3 become starts 0, 2, 2, 5.
    for (uint32_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
    entries.resize(total);
    fill_.assign(start.begin(), start.end() - 1);
    // Going through items in ascending order keeps each bucket sorted and an item's repeated
    // entries adjacent, which forEachPair relies on to skip duplicates.
    for (size_t i = 0; i < n; ++i) {
        if (!included(i)) continue;
        const Cells& c = cells_[i];
        for (int32_t z = c.z0; z <= c.z1; ++z)
            for (int32_t x = c.x0; x <= c.x1; ++x) entries[fill_[bucketOf(x, z)]++] = static_cast<uint32_t>(i);
    }
}

void SpatialGrid::ensureRayIndex() const {
    if (rayIndexBuilt_) return;
    fillBuckets(bucketStart_, entries_, false);
    rayIndexBuilt_ = true;
}

}  // namespace ft
