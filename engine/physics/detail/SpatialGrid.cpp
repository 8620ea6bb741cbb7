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
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        Cells c = cellsOf(boxes[i]);
        cells_[i] = c;
        if (isLarge(c)) large_.push_back(static_cast<uint32_t>(i));
        total += cellCount(c);
    }
    cellEntries_ = total;
    pairItems_.clear();
    for (size_t i = 0; i < n; ++i)
        if (pairs(static_cast<uint32_t>(i))) pairItems_.push_back(static_cast<uint32_t>(i));
    fillPairBuckets();
}

// The bucket count comes from every item, pairable or not, so pairs come in the same order
// whichever items take part.
void SpatialGrid::fillPairBuckets() {
    uint32_t buckets = bucketCountFor(cellEntries_);
    bucketMask_ = buckets - 1;
    rayIndexBuilt_ = false;
    // Buckets keep their memory from build to build, also those past a count that shrank, so a
    // steady world allocates nothing, even one whose bucket count goes back and forth.
    if (pairBuckets_.size() < buckets) pairBuckets_.resize(buckets);
    for (uint32_t b = 0; b < buckets; ++b) pairBuckets_[b].clear();
    crowded_.clear();
    crowdedAt_.assign(buckets, kNotCrowded);
    for (uint32_t i = 0; i < cells_.size(); ++i) {
        const Cells& c = cells_[i];
        if (isLarge(c) || !pairs(i)) continue;
        forEachBucketOf(c, [&](uint32_t b) { pairBuckets_[b].push_back(i); });  // ascending
    }
    for (uint32_t b = 0; b < buckets; ++b)
        if (pairBuckets_[b].size() >= 2) {
            crowdedAt_[b] = static_cast<uint32_t>(crowded_.size());
            crowded_.push_back(b);
        }
}

void SpatialGrid::enterPairBuckets(uint32_t i, const Cells& c) {
    forEachBucketOf(c, [&](uint32_t b) {
        auto& bucket = pairBuckets_[b];
        bucket.insert(std::upper_bound(bucket.begin(), bucket.end(), i), i);
        if (bucket.size() == 2) {
            crowdedAt_[b] = static_cast<uint32_t>(crowded_.size());
            crowded_.push_back(b);
        }
    });
}

void SpatialGrid::leavePairBuckets(uint32_t i, const Cells& c) {
    forEachBucketOf(c, [&](uint32_t b) {
        auto& bucket = pairBuckets_[b];
        auto at = std::lower_bound(bucket.begin(), bucket.end(), i);
        if (at == bucket.end() || *at != i) return;
        bucket.erase(at);
        if (bucket.size() == 1) {  // no longer crowded: the last crowded bucket takes its place
            uint32_t place = crowdedAt_[b];
            crowded_[place] = crowded_.back();
            crowdedAt_[crowded_[place]] = place;
            crowded_.pop_back();
            crowdedAt_[b] = kNotCrowded;
        }
    });
}

void SpatialGrid::update(uint32_t i) {
    if (!boxes_ || i >= cells_.size()) return;
    Cells now = cellsOf((*boxes_)[i]);
    Cells& was = cells_[i];
    rayIndexBuilt_ = false;  // the ray index holds the union of the boxes
    if (now.x0 == was.x0 && now.z0 == was.z0 && now.x1 == was.x1 && now.z1 == was.z1) return;
    bool wasLarge = isLarge(was), nowLarge = isLarge(now);
    if (!wasLarge && pairs(i)) leavePairBuckets(i, was);
    if (wasLarge != nowLarge) {
        if (nowLarge) large_.insert(std::upper_bound(large_.begin(), large_.end(), i), i);
        else large_.erase(std::lower_bound(large_.begin(), large_.end(), i));
    }
    cellEntries_ = cellEntries_ - cellCount(was) + cellCount(now);
    was = now;
    // While the bucket count stays, the item goes into its new buckets now; otherwise every item
    // is bucketed again at finishUpdates.
    if (!nowLarge && pairs(i) && bucketCountFor(cellEntries_) - 1 == bucketMask_) enterPairBuckets(i, now);
    else if (!nowLarge && pairs(i)) rebucket_ = true;
}

void SpatialGrid::finishUpdates() {
    if (rebucket_ || bucketCountFor(cellEntries_) - 1 != bucketMask_) fillPairBuckets();
    rebucket_ = false;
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

void SpatialGrid::ensureRayIndex() const {
    if (rayIndexBuilt_) return;
    rayIndexBuilt_ = true;
    const auto& boxes = *boxes_;
    const size_t n = cells_.size();
    const uint32_t buckets = bucketMask_ + 1;
    gx0_ = gz0_ = 0;
    gx1_ = gz1_ = -1;
    bool first = true;
    bucketStart_.assign(buckets + 1, 0);
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        const Cells& c = cells_[i];
        if (isLarge(c)) continue;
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
        forEachBucketOf(c, [&](uint32_t b) { ++bucketStart_[b + 1], ++total; });
    }
    // Counting sort of (bucket, item) entries.
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    entries_.resize(total);
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const Cells& c = cells_[i];
        if (isLarge(c)) continue;
        forEachBucketOf(c, [&](uint32_t b) { entries_[fill_[b]++] = static_cast<uint32_t>(i); });
    }
}

}  // namespace ft
