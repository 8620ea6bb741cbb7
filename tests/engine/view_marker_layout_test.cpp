// Off-screen markers laid out on the edge: off the HUD's rects, merged when they crowd; panels in
// the town moved clear of the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/view/MarkerLayout.h"

namespace ft {
namespace {

constexpr MarkerLayout kScreen{.width = 800, .height = 600, .margin = 40, .size = 60};

// The marker's disc, as a square, against a rect.
bool covers(Vec2 c, const Rect& r, float size) {
    float h = size / 2;
    return c.x + h > r.x && c.x - h < r.x + r.width && c.y + h > r.y && c.y - h < r.y + r.height;
}

TEST(MarkerLayout, MarkersSlideOffEveryRectAlongTheEdge) {
    // A bottom bar of buttons, a panel at the top centre, a button in the top-right corner.
    std::vector<Rect> hud = {{100, 0, 600, 120}, {300, 520, 200, 80}, {700, 500, 100, 100}};
    std::vector<EdgeMarker> markers;
    for (float x = 50; x <= 760; x += 130) {
        markers.push_back({{x, 40}, -1.5f, 1, true});
        markers.push_back({{x, 560}, 1.5f, 1, true});
    }
    markers.push_back({{760, 560}, 0.8f, 1, false});  // right in the blocked corner
    auto placed = layOutMarkers(markers, hud, kScreen);
    int standsFor = 0;
    for (const PlacedMarker& p : placed) standsFor += p.count;
    EXPECT_EQ(standsFor, static_cast<int>(markers.size()));
    for (const PlacedMarker& p : placed)
        for (const Rect& r : hud)
            EXPECT_FALSE(covers(p.position, r, kScreen.size))
                << p.position.x << "," << p.position.y << " count " << p.count;
}

TEST(MarkerLayout, AMarkerWithNoRectInTheWayStaysPut) {
    auto placed = layOutMarkers({{{400, 40}, -1.57f, 3, true}}, {{0, 300, 50, 50}}, kScreen);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FLOAT_EQ(placed[0].position.x, 400);
    EXPECT_FLOAT_EQ(placed[0].position.y, 40);
    EXPECT_EQ(placed[0].count, 1);
}

struct CrowdCase {
    const char* name;
    std::vector<EdgeMarker> markers;
    std::vector<std::pair<int, int>> placed;  // count and key of each placed marker, in any order
};

class MarkerCrowds : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(MarkerCrowds, OverlappingMarkersMergeIntoOneWithTheirCount) {
    const CrowdCase& c = GetParam();
    auto placed = layOutMarkers(c.markers, {}, kScreen);
    std::vector<std::pair<int, int>> got;
    for (const PlacedMarker& p : placed) got.emplace_back(p.count, p.key);
    std::vector<std::pair<int, int>> want = c.placed;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // What is left never overlaps.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_GE((placed[i].position - placed[j].position).length(), kScreen.size - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Edge, MarkerCrowds,
    ::testing::Values(
        CrowdCase{
            "ThreeOfOneKind", {{{300, 40}, 0, 2, true}, {{330, 40}, 0, 2, true}, {{350, 40}, 0, 2, true}}, {{3, 2}}},
        CrowdCase{"MixedKindsLoseTheirKey", {{{300, 40}, 0, 1, true}, {{340, 40}, 0, 2, true}}, {{2, -1}}},
        CrowdCase{"FarApartStayApart", {{{200, 40}, 0, 1, true}, {{500, 40}, 0, 2, true}}, {{1, 1}, {1, 2}}},
        // Either side of the loop's start, the bottom-left corner.
        CrowdCase{"ACrowdAcrossTheCorner", {{{40, 60}, 0, 4, true}, {{60, 40}, 0, 4, true}}, {{2, 4}}},
        CrowdCase{"TheDropOffNeverMerges",
                  {{{400, 40}, 0, 9, false}, {{410, 40}, 0, 1, true}, {{420, 40}, 0, 1, true}},
                  {{1, 9}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft

TEST(ClearingMove, APanelMovesTheShortestWayThatClearsEveryRectAndStaysOnScreen) {
    // A screen 400 x 400 with a band along the top (y 340..400), one along the bottom (0..80) and a
    // column on the right (x 330..400).
    const std::vector<ft::Rect> hud = {{0, 340, 300, 60}, {0, 0, 300, 80}, {330, 0, 70, 400}};
    struct Case {
        const char* what;
        ft::Rect panel;
        ft::Vec2 move;
    } cases[] = {
        {"clear already", {10, 200, 60, 30}, {}},
        {"under the top band: down below it", {10, 330, 60, 30}, {0, -20.5f}},
        {"mostly above the bottom band's edge: up", {10, 70, 60, 30}, {0, 10.5f}},
        {"under the column: left of it", {340, 200, 40, 30}, {-50.5f, 0}},
        {"no room between the bands", {10, 60, 60, 300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ft::Vec2 move = ft::clearingMove(c.panel, hud, {400, 400});
        EXPECT_NEAR(move.x, c.move.x, 1e-4f);
        EXPECT_NEAR(move.y, c.move.y, 1e-4f);
    }
    // Off the bottom edge is no way out: up past the band instead.
    EXPECT_NEAR(ft::clearingMove({10, 5, 60, 30}, {{0, 0, 300, 40}}, {400, 400}).y, 35.5f, 1e-4f);
}
