#include "engine/view/MarkerLayout.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

// The inset rectangle walked anticlockwise from its bottom-left corner: s in [0, length).
struct Loop {
    float x0, y0, w, h;

    float length() const { return 2 * (w + h); }
    float wrap(float s) const {
        float L = length();
        s = std::fmod(s, L);
        return s < 0 ? s + L : s;
    }
    Vec2 at(float s) const {
        s = wrap(s);
        if (s < w) return {x0 + s, y0};
        s -= w;
        if (s < h) return {x0 + w, y0 + s};
        s -= h;
        if (s < w) return {x0 + w - s, y0 + h};
        s -= w;
        return {x0, y0 + h - s};
    }
    // The loop coordinate of a point on (or near) the rectangle: its nearest side decides.
    float of(Vec2 p) const {
        float dBottom = std::abs(p.y - y0), dRight = std::abs(p.x - (x0 + w)), dTop = std::abs(p.y - (y0 + h)),
              dLeft = std::abs(p.x - x0);
        float best = std::min({dBottom, dRight, dTop, dLeft});
        if (best == dBottom) return std::clamp(p.x - x0, 0.0f, w);
        if (best == dRight) return w + std::clamp(p.y - y0, 0.0f, h);
        if (best == dTop) return w + h + std::clamp(x0 + w - p.x, 0.0f, w);
        return wrap(2 * w + h + std::clamp(y0 + h - p.y, 0.0f, h));
    }
    float distance(float a, float b) const {
        float d = std::abs(wrap(a) - wrap(b));
        return std::min(d, length() - d);
    }
};

struct Span {
    float from, to;  // loop coordinates, from <= to, within [0, length]
};

// Where on the loop a point lies inside `r`: one span per side the rect crosses.
void blockRect(const Loop& loop, const Rect& r, std::vector<Span>& out) {
    float rx0 = r.x, rx1 = r.x + r.width, ry0 = r.y, ry1 = r.y + r.height;
    auto along = [&](float lo, float hi, float base, float sideFrom, float sideTo, bool reversed) {
        // The side runs over [sideFrom, sideTo] in screen units; lo..hi is the rect's cover of it.
        float a = std::max(lo, sideFrom), b = std::min(hi, sideTo);
        if (a > b) return;
        float sa = reversed ? sideTo - b : a - sideFrom, sb = reversed ? sideTo - a : b - sideFrom;
        out.push_back({base + sa, base + sb});
    };
    float X0 = loop.x0, Y0 = loop.y0, X1 = loop.x0 + loop.w, Y1 = loop.y0 + loop.h;
    if (ry0 <= Y0 && Y0 <= ry1) along(rx0, rx1, 0, X0, X1, false);
    if (rx0 <= X1 && X1 <= rx1) along(ry0, ry1, loop.w, Y0, Y1, false);
    if (ry0 <= Y1 && Y1 <= ry1) along(rx0, rx1, loop.w + loop.h, X0, X1, true);
    if (rx0 <= X0 && X0 <= rx1) along(ry0, ry1, 2 * loop.w + loop.h, Y0, Y1, true);
}

void blockAround(const Loop& loop, float s, float half, std::vector<Span>& out) {
    float a = s - half, b = s + half, L = loop.length();
    if (a < 0) {
        out.push_back({a + L, L});
        a = 0;
    }
    if (b > L) {
        out.push_back({0, b - L});
        b = L;
    }
    out.push_back({a, b});
}

bool isFree(const std::vector<Span>& blocked, float s) {
    for (const Span& b : blocked)
        if (s >= b.from && s <= b.to) return false;
    return true;
}

// The free loop coordinate nearest to s: s itself, or the nearest place just past the end of a
// blocked span that no other span covers. Nothing free: s.
float nearestFree(const Loop& loop, const std::vector<Span>& blocked, float s) {
    constexpr float kPast = 0.5f;  // pixels: spans that touch leave no room between them
    if (isFree(blocked, s)) return s;
    float best = s, bestDistance = INFINITY;
    for (const Span& b : blocked)
        for (float end : {b.from - kPast, b.to + kPast}) {
            float e = loop.wrap(end);
            if (!isFree(blocked, e)) continue;
            float d = loop.distance(e, s);
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
    return best;
}

}  // namespace

std::vector<PlacedMarker> layOutMarkers(const std::vector<EdgeMarker>& markers, const std::vector<Rect>& keepOut,
                                        const MarkerLayout& layout) {
    std::vector<PlacedMarker> placed;
    if (markers.empty()) return placed;
    Loop loop{layout.margin, layout.margin, std::max(layout.width - 2 * layout.margin, 1.0f),
              std::max(layout.height - 2 * layout.margin, 1.0f)};
    // A marker's disc must clear the rect: grow each rect by its radius and a little air.
    float grow = layout.size * 0.55f;
    std::vector<Span> blocked;
    for (const Rect& r : keepOut)
        blockRect(loop, {r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow}, blocked);

    for (size_t i = 0; i < markers.size(); ++i) {
        const EdgeMarker& m = markers[i];
        if (m.mergeable) continue;
        float s = nearestFree(loop, blocked, loop.of(m.position));
        placed.push_back({loop.at(s), m.angle, static_cast<int>(i), 1, m.key});
        blockAround(loop, s, layout.size * 1.3f, blocked);  // a diamond is larger than a disc
    }

    struct Slot {
        float s;
        int index;
    };
    std::vector<Slot> slots;
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i].mergeable)
            slots.push_back({nearestFree(loop, blocked, loop.of(markers[i].position)), static_cast<int>(i)});
    if (slots.empty()) return placed;
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.s < b.s; });

    // Groups are runs of markers each closer than a marker's size to the next. Start after a gap
    // wide enough to part two groups, so a group that crosses the loop's start stays whole.
    size_t n = slots.size(), start = 0;
    for (size_t i = 0; i < n; ++i) {
        float gap = loop.wrap(slots[(i + 1) % n].s - slots[i].s);
        if (n == 1 || gap >= layout.size) {
            start = (i + 1) % n;
            break;
        }
    }
    std::vector<Slot> group;
    auto flush = [&] {
        if (group.empty()) return;
        const Slot& middle = group[group.size() / 2];
        const EdgeMarker& m = markers[static_cast<size_t>(middle.index)];
        int key = m.key;
        for (const Slot& g : group)
            if (markers[static_cast<size_t>(g.index)].key != key) key = -1;
        placed.push_back({loop.at(middle.s), m.angle, middle.index, static_cast<int>(group.size()), key});
        group.clear();
    };
    for (size_t k = 0; k < n; ++k) {
        const Slot& slot = slots[(start + k) % n];
        if (!group.empty() && loop.wrap(slot.s - group.back().s) >= layout.size) flush();
        group.push_back(slot);
    }
    flush();
    return placed;
}

Vec2 clearingMove(const Rect& panel, const std::vector<Rect>& keepOut, Vec2 size) {
    auto clearAt = [&](Vec2 move) {
        const Rect moved{panel.x + move.x, panel.y + move.y, panel.width, panel.height};
        if (moved.x < 0 || moved.y < 0 || moved.x + moved.width > size.x || moved.y + moved.height > size.y)
            return false;
        for (const Rect& k : keepOut)
            if (moved.overlaps(k)) return false;
        return true;
    };
    bool blocked = false;
    for (const Rect& k : keepOut) blocked = blocked || panel.overlaps(k);
    if (!blocked) return {};
    // Just past an edge of a rect in the panel's rows or columns.
    constexpr float kGap = 0.5f;
    std::vector<Vec2> moves;
    for (const Rect& k : keepOut) {
        if (panel.x < k.x + k.width && k.x < panel.x + panel.width) {
            moves.push_back({0, k.y + k.height + kGap - panel.y});
            moves.push_back({0, k.y - kGap - (panel.y + panel.height)});
        }
        if (panel.y < k.y + k.height && k.y < panel.y + panel.height) {
            moves.push_back({k.x + k.width + kGap - panel.x, 0});
            moves.push_back({k.x - kGap - (panel.x + panel.width), 0});
        }
    }
    std::sort(moves.begin(), moves.end(),
              [](Vec2 a, Vec2 b) { return std::abs(a.x) + std::abs(a.y) < std::abs(b.x) + std::abs(b.y); });
    for (Vec2 move : moves)
        if (clearAt(move)) return move;
    return {};
}

}  // namespace ft
