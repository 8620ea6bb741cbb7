#include "engine/nav/NavGridSearch.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr int16_t kFar = 32767;  // run table: no stop within the next kFarSteps cells
constexpr int kFarSteps = 16384;

// std heaps keep the largest on top: "less" means "expand later". Ties go to the cell nearer
// the goal, which keeps the search from flooding equal-cost fronts; then to the lower cell, so the
// order is total and every standard library's heap expands the same cells in the same order.
struct ExpandLater {
    template <class Item>
    bool operator()(const Item& a, const Item& b) const {
        if (a.f != b.f) return a.f > b.f;
        if (a.h != b.h) return a.h > b.h;
        return a.cell > b.cell;
    }
};

constexpr int kDirX[4] = {1, -1, 0, 0};
constexpr int kDirZ[4] = {0, 0, 1, -1};

}  // namespace

NavGridSearch::NavGridSearch(const NavSurface& surface) : surface_(surface), width_(surface.width()) {
    nodes_.assign(surface.cellCount(), Node{});
    const uint8_t* open = surface.routableCells();
    const int w = width_, d = surface.depth();
    for (int dir = 0; dir < 4; ++dir) {
        std::vector<int16_t>& run = runs_[dir];
        run.assign(surface.cellCount(), -1);
        const int dx = kDirX[dir], dz = kDirZ[dir];
        const int step = dz * w + dx, side = dx != 0 ? w : 1;
        // A cell entered straight is a jump point when a side cell is open there but closed just
        // behind: a route to that side cell can only turn here.
        auto forced = [&](int n) {
            return (open[n + side] && !open[n - step + side]) || (open[n - side] && !open[n - step - side]);
        };
        // Sweep against the direction, so the next cell's run is known before this one's.
        for (int zi = 0; zi < d; ++zi)
            for (int xi = 0; xi < w; ++xi) {
                int x = dx > 0 ? w - 1 - xi : xi, z = dz > 0 ? d - 1 - zi : zi;
                int c = z * w + x;
                if (!open[c]) continue;  // routable cells never lie on the grid's border
                int n = c + step;
                if (!open[n]) run[c] = -1;
                else if (forced(n)) run[c] = 1;
                else if (run[n] == kFar || std::abs(run[n]) + 1 > kFarSteps) run[c] = kFar;
                else run[c] = static_cast<int16_t>(run[n] > 0 ? run[n] + 1 : run[n] - 1);
            }
    }
}

float NavGridSearch::octile(int ax, int az, int bx, int bz) const {
    int dx = std::abs(ax - bx), dz = std::abs(az - bz);
    return surface_.cellSize() * (std::max(dx, dz) + (kSqrt2 - 1) * std::min(dx, dz));
}

int NavGridSearch::jumpStraight(int c, int cx, int cz, int dir) const {
    const int dx = kDirX[dir], dz = kDirZ[dir], step = dz * width_ + dx;
    for (;;) {
        ++work_;
        int r = runs_[dir][c];
        int span = r == kFar ? kFarSteps : (r > 0 ? r : -r - 1);  // open cells ahead before the stop
        int ahead = dx != 0 ? (goalZ_ == cz ? (goalX_ - cx) * dx : 0) : (goalX_ == cx ? (goalZ_ - cz) * dz : 0);
        if (ahead > 0 && ahead <= span) return goal_;
        if (r != kFar) return r > 0 ? c + r * step : -1;
        c += kFarSteps * step;
        cx += kFarSteps * dx;
        cz += kFarSteps * dz;
    }
}

int NavGridSearch::jumpDiagonal(int c, int cx, int cz, int dx, int dz) const {
    const uint8_t* open = surface_.routableCells();
    const int dirX = dx > 0 ? 0 : 1, dirZ = dz > 0 ? 2 : 3;
    for (;;) {
        if (!open[c + dx] || !open[c + dz * width_]) return -1;  // no corner is cut
        c += dz * width_ + dx;
        cx += dx;
        cz += dz;
        ++work_;
        if (!open[c]) return -1;
        if (c == goal_) return c;
        if (jumpStraight(c, cx, cz, dirX) >= 0 || jumpStraight(c, cx, cz, dirZ) >= 0) return c;
    }
}

NavGridSearch::Result NavGridSearch::run(int startCell, int goalCell, const NavSearchLimits& limits,
                                         std::vector<int>& route) {
    if (++stamp_ == 0) {  // stamps wrapped: forget every old mark once
        for (Node& n : nodes_) n.opened = n.closed = 0;
        stamp_ = 1;
    }
    const float weight = std::max(1.0f, limits.heuristicWeight);
    const int budget = std::max(1, limits.maxExpandedCells);
    const int w = width_;
    const uint8_t* open = surface_.routableCells();
    goal_ = goalCell;
    goalX_ = goalCell % w;
    goalZ_ = goalCell / w;
    work_ = 0;

    heap_.clear();
    Node& first = nodes_[startCell];
    first.g = 0;
    first.parent = -1;
    first.opened = stamp_;
    float h0 = octile(startCell % w, startCell / w, goalX_, goalZ_);
    heap_.push_back({h0 * weight, h0, startCell});
    Result result;
    result.reached = startCell;
    float bestH = h0;

    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), ExpandLater{});
        HeapItem item = heap_.back();
        heap_.pop_back();
        const int c = item.cell;
        Node& node = nodes_[c];
        if (node.closed == stamp_) continue;  // a stale copy: the cell was reached cheaper
        node.closed = stamp_;
        ++work_;
        if (c == goalCell) {
            result.reached = c;
            break;
        }
        if (work_ >= budget) {
            result.budgetOut = true;
            break;
        }
        const int cx = c % w, cz = c / w;
        auto reach = [&](int to) {
            if (to < 0) return;
            Node& next = nodes_[to];
            if (next.closed == stamp_) return;
            int tx = to % w, tz = to / w;
            float ng = node.g + octile(cx, cz, tx, tz);
            if (next.opened == stamp_ && ng >= next.g) return;
            next.opened = stamp_;
            next.g = ng;
            next.parent = c;
            float h = octile(tx, tz, goalX_, goalZ_);
            // The nearest cell found so far, expanded or not: its route is known, and a search cut
            // short by the budget ends there.
            if (h < bestH) bestH = h, result.reached = to;
            heap_.push_back({ng + h * weight, h, to});
            std::push_heap(heap_.begin(), heap_.end(), ExpandLater{});
        };
        auto go = [&](int dx, int dz) {
            if (dx == 0 || dz == 0) reach(jumpStraight(c, cx, cz, dx > 0 ? 0 : dx < 0 ? 1 : dz > 0 ? 2 : 3));
            else reach(jumpDiagonal(c, cx, cz, dx, dz));
        };
        if (node.parent < 0) {
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dz != 0) go(dx, dz);
            continue;
        }
        // Only the directions a shortest route through here can take, given how it came.
        const int px = node.parent % w, pz = node.parent / w;
        const int dx = (cx > px) - (cx < px), dz = (cz > pz) - (cz < pz);
        if (dx != 0 && dz != 0) {
            go(dx, 0);
            go(0, dz);
            go(dx, dz);
        } else if (dx != 0) {
            go(dx, 0);
            for (int s : {1, -1})
                if (open[c + s * w] && !open[c - dx + s * w]) {
                    go(0, s);
                    go(dx, s);
                }
        } else {
            go(0, dz);
            for (int s : {1, -1})
                if (open[c + s] && !open[c - dz * w + s]) {
                    go(s, 0);
                    go(s, dz);
                }
        }
    }
    result.work = work_;
    route.clear();
    for (int c = result.reached; c >= 0; c = nodes_[c].parent) route.push_back(c);
    std::reverse(route.begin(), route.end());
    return result;
}

}  // namespace ft
