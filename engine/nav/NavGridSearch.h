#pragma once
// Shortest routes between two cells of a surface's routing grid: A* over 8-connected moves that
// never cut a corner, with jump point pruning. Among routes of equal cost it follows one, so it
// finds the same shortest cost as plain A* while putting a small fraction of the cells on its heap.
// Straight runs are looked up in tables made once per surface (the distance from each cell to the
// next place a route could turn, in each of the four straight directions).
#include <cstdint>
#include <vector>

#include "engine/nav/NavSurface.h"

namespace ft {

struct NavSearchLimits {
    int maxExpandedCells = 200000;  // > 0: cells one query may look at before it answers Partial
    float heuristicWeight = 1.0f;   // >= 1: above 1 trades route length for less search
};

class NavGridSearch {
public:
    explicit NavGridSearch(const NavSurface& surface);

    struct Result {
        int reached = -1;        // the goal, or the cell nearest it when the budget ran out
        bool budgetOut = false;  // the budget ran out first
        int work = 0;            // cells looked at
    };
    // Both cells routable and in one region. `route` gets the turning cells from start to reached.
    Result run(int startCell, int goalCell, const NavSearchLimits& limits, std::vector<int>& route);

private:
    struct HeapItem {
        float f, h;
        int32_t cell;
    };
    struct Node {
        float g = 0;
        int32_t parent = -1;
        uint32_t opened = 0, closed = 0;  // stamps of the query that opened / closed the cell
    };
    // Next jump point from cell c at (cx, cz) in a straight direction (0 +x, 1 -x, 2 +z, 3 -z) or
    // diagonally; -1 when there is none.
    int jumpStraight(int c, int cx, int cz, int dir) const;
    int jumpDiagonal(int c, int cx, int cz, int dx, int dz) const;
    float octile(int ax, int az, int bx, int bz) const;

    const NavSurface& surface_;
    int width_;
    // Per direction and cell: +k when the cell k steps on is a jump point, -k when it is a wall
    // (k - 1 open steps), kFar when the run goes on beyond what the table holds.
    std::vector<int16_t> runs_[4];
    std::vector<Node> nodes_;
    std::vector<HeapItem> heap_;
    uint32_t stamp_ = 0;
    // The query in progress.
    int goal_ = -1, goalX_ = 0, goalZ_ = 0;
    mutable int work_ = 0;
};

}  // namespace ft
