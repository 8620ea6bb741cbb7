#pragma once
// Keeps what is drawn over the town off the HUD. Lays out off-screen markers on the screen's edge. Each marker starts where markerPlacement()
// put it, on a rectangle inset by `margin`, and slides along that rectangle to the nearest place
// where it covers none of the keep-out rects (the HUD's buttons and panels). Markers that may not
// merge are placed first and the others keep clear of them; mergeable markers that would then
// overlap become one marker that stands for all of them, with their count.
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace ft {

struct EdgeMarker {
    Vec2 position;  // on the inset rectangle, pixels from the bottom-left
    float angle = 0;
    int key = 0;  // what the marker shows (its icon); merged markers keep a key all members share
    bool mergeable = true;
};

struct PlacedMarker {
    Vec2 position;
    float angle = 0;
    int lead = 0;   // index of the input marker it was placed for (for a merged one, its middle member)
    int count = 1;  // input markers it stands for
    int key = 0;    // the members' common key, or -1 when they differ
};

struct MarkerLayout {
    float width = 0, height = 0;  // the screen, pixels
    float margin = 60;            // the inset rectangle's distance from the screen's edge
    float size = 80;              // a marker's diameter, pixels; markers closer than this overlap
};

// Placed markers, non-mergeable ones first in input order, then the merged groups along the edge.
// A marker that finds no free place on the whole edge is left where it was.
std::vector<PlacedMarker> layOutMarkers(const std::vector<EdgeMarker>& markers, const std::vector<Rect>& keepOut,
                                        const MarkerLayout& layout);

// How far a panel in the town (`panel`, pixels) moves, straight up, down, left or right, to cover
// none of the keep-out rects and stay on a screen of `size` pixels: the shortest such move; none
// when it covers none already, or when no such move would clear them all.
Vec2 clearingMove(const Rect& panel, const std::vector<Rect>& keepOut, Vec2 size);

}  // namespace ft
