/*
 * Builds small drivable surfaces and checks point queries and routes on them. Each test fills a
 * NavSurfaceDesc, by hand or from the town helpers, builds a NavSurface from it and, for routes,
 * puts a NavPathfinder on top; the surface is declared first, so it outlives the finder. Routes
 * are judged mostly by what must hold for them (status, ends, length, staying on the surface)
 * rather than by a full list of points. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSurface.h"
#include "tests/engine/nav_town.h"

using namespace ft;

namespace {

// Every point of every leg lies on the surface (checked each half unit).
::testing::AssertionResult staysOnSurface(const NavSurface& s, const NavPath& path) {
    // Written as `i + 1 < size` because `size() - 1` would wrap on an empty path. A path of no
    // points or one point passes, so callers check status or emptiness themselves.
    for (size_t i = 0; i + 1 < path.points.size(); ++i) {
        Vec2 a = ground(path.points[i]), b = ground(path.points[i + 1]);
        // At least 1, so a leg of zero length does not divide by zero below. A leg of 10 gives 21
        // steps of about 0.48, and `k <= steps` includes both ends.
        int steps = static_cast<int>((b - a).length() / 0.5f) + 1;
        for (int k = 0; k <= steps; ++k) {
            Vec2 p = a + (b - a) * (float(k) / steps);
            if (!s.isDrivable(p))
                return ::testing::AssertionFailure() << "leg " << i << " leaves the surface at " << p.x << ", " << p.y;
        }
    }
    return ::testing::AssertionSuccess();
}

NavSurface lShape() {
    // A road east along z in [0, 20], then north along x in [80, 100]; the inside corner is at (80, 20).
    NavSurfaceDesc d;
    // The two areas share the square x 80..100, z 0..20; that overlap is what links the roads.
    d.areas = {NavArea::rect(0, 0, 100, 20), NavArea::rect(80, 0, 100, 100)};
    return NavSurface::build(d);
}

}  // namespace

TEST(NavSurface, DrivableIsTheUnionOfTheAreasIncludingTurnedBoxes) {
    NavSurfaceDesc d;
    // The box measures 20 and 5 from its centre, not across. (110, -10) and (110, 10) are both
    // 14.1 from that centre but only the first lies along the long axis, so the two cases pin down
    // the sense of the turn.
    d.areas = {NavArea::rect(0, 0, 50, 10), NavArea::box({100, 0}, 20, 5, 45)};
    NavSurface s = NavSurface::build(d);
    struct Case {
        Vec2 p;
        bool drivable;
    } cases[] = {
        {{25, 5}, true},    {{0.1f, 0.1f}, true}, {{25, 10.5f}, false}, {{-0.1f, 5}, false}, {{100, 0}, true},
        {{110, -10}, true}, {{110, 10}, false},   {{60, 5}, false},     {{1e9f, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(s.isDrivable(c.p), c.drivable) << c.p.x << ", " << c.p.y;
}

TEST(NavSurface, NearestPointClampsOffSurfacePointsToTheClosestEdge) {
    NavSurface s = lShape();
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{50, 7, 30}, {50, 0, 20}},  // beside the first road, y dropped to the ground
        {{50, 0, 10}, {50, 0, 10}},  // already drivable
        {{60, 0, 60}, {80, 0, 60}},  // nearer the second road
        {{-30, 0, -40}, {0, 0, 0}},  // beyond a corner
    };
    // (60, 60) is 40 from the first road and 20 from the second, so the answer must compare areas,
    // not stop at the first.
    for (const Case& c : cases) {
        Vec3 got = s.nearestPoint(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-3f);
        EXPECT_EQ(got.y, 0.0f);
        EXPECT_NEAR(got.z, c.out.z, 1e-3f);
    }
}

TEST(NavSurface, BadDescriptionIsReportedAndTheRestIsBuilt) {
    NavSurfaceDesc d;
    // The reports number areas by their place in this list, including those left out. In the last
    // polygon the point (22, 2) is a dent, which makes it not convex.
    d.areas = {NavArea::rect(0, 0, 10, 10), NavArea::polygon({{0, 0}, {1, 1}}),
               NavArea::polygon({{20, 0}, {30, 0}, {22, 2}, {30, 10}, {20, 10}})};
    d.cellSize = -1;
    std::string report;
    NavSurface s = NavSurface::build(d, &report);
    EXPECT_NE(report.find("cell size -1 is not > 0; 2 used"), std::string::npos) << report;
    EXPECT_NE(report.find("area 1 fewer than 3 points; left out"), std::string::npos) << report;
    EXPECT_NE(report.find("area 2 not convex; left out"), std::string::npos) << report;
    EXPECT_EQ(s.areas().size(), 1u);
    EXPECT_TRUE(s.isDrivable(Vec2{5, 5}));
    EXPECT_FLOAT_EQ(s.cellSize(), 2.0f);

    // A surface without areas is still usable: points are off it, and a route query answers None
    // rather than Unreachable.
    NavSurface none = NavSurface::build({}, &report);
    EXPECT_NE(report.find("no drivable areas"), std::string::npos);
    EXPECT_FALSE(none.isDrivable(Vec2{0, 0}));
    NavPathfinder finder(none);
    EXPECT_EQ(finder.findPath({0, 0, 0}, {5, 0, 5}).status, NavPathStatus::None);
}

TEST(NavPathfinder, RouteRoundTheInsideCornerOfAnLShape) {
    NavSurface s = lShape();
    NavPathfinder finder(s);
    NavPath path = finder.findPath({10, 0, 10}, {90, 0, 90});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_TRUE(staysOnSurface(s, path));
    EXPECT_EQ(path.points.front(), (Vec3{10, 0, 10}));
    EXPECT_EQ(path.points.back(), (Vec3{90, 0, 90}));
    // String pulling leaves one bend, near the inside corner, instead of a staircase of cells.
    ASSERT_EQ(path.points.size(), 3u) << path.points[1].x << ", " << path.points[1].z;
    EXPECT_LT(distance(path.points[1], {80, 0, 20}), 3.0f);
    // Each half is sqrt(70² + 10²), about 70.7, so the sum is about 141.4. The tolerance lets the
    // bend stand a little off the corner.
    float straight = distance({10, 0, 10}, {80, 0, 20}) + distance({80, 0, 20}, {90, 0, 90});
    EXPECT_NEAR(path.length(), straight, 2.0f);
}

TEST(NavPathfinder, RouteAroundABlockOfATownGrid) {
    NavSurfaceDesc d = navtown::grid(200, 100, 24);
    // The helper sets a lane offset of 6 here; zero takes lane keeping out, so the length bounds
    // below measure the shortest way alone.
    d.laneOffset = 0;
    NavSurface s = NavSurface::build(d);
    NavPathfinder finder(s);
    // From the middle of the road south of block (0..100, 0..100) to the middle of the road north of
    // it: straight through the block is 100; round it, by the shorter side, about 200.
    NavPath path = finder.findPath({50, 0, 0}, {50, 0, 100});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_TRUE(staysOnSurface(s, path));
    // Cutting both corners at (12, 12) and (12, 88) exactly gives about 39.8 + 76 + 39.8 = 155.7,
    // the least possible; following the road centres gives 50 + 100 + 50 = 200.
    EXPECT_GT(path.length(), 150.0f);
    EXPECT_LT(path.length(), 200.0f);
    for (const Vec3& p : path.points) {
        if (p.z > 12 && p.z < 88) {
            EXPECT_TRUE(p.x < 12 || p.x > 88) << "through the block at " << p.x << ", " << p.z;
        }
    }
    // The route keeps the edge margin away from the block's corners.
    for (size_t i = 1; i + 1 < path.points.size(); ++i) {
        Vec3 p = path.points[i];
        float toCorner = std::min(
            {distance(p, {12, 0, 12}), distance(p, {12, 0, 88}), distance(p, {88, 0, 12}), distance(p, {88, 0, 88})});
        // The margin of the grid is 3; half a unit of slack is allowed.
        EXPECT_GT(toCorner, 2.5f);
    }
}

TEST(NavPathfinder, UnreachableTargetEndsAtTheNearestReachablePoint) {
    NavSurfaceDesc d;
    d.areas = {NavArea::rect(0, 0, 100, 20), NavArea::rect(0, 60, 100, 80)};  // two roads, no link
    NavSurface s = NavSurface::build(d);
    NavPathfinder finder(s);
    NavPath path = finder.findPath({10, 0, 10}, {90, 0, 70});
    EXPECT_EQ(path.status, NavPathStatus::Unreachable);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(staysOnSurface(s, path));
    // The point of the first road closest to the goal is (90, 20), and the route may stop a little
    // inside that edge.
    EXPECT_NEAR(path.points.back().x, 90, 2);
    EXPECT_NEAR(path.points.back().z, 19, 2);
}

TEST(NavPathfinder, SearchBudgetGivesPartialRoutesThatGoOnFromTheirEnds) {
    NavSurface s = NavSurface::build(navtown::grid(600, 100, 24));
    // Crossing the town takes far more than 40 cells of 2 units, so the early queries run out of
    // budget.
    NavPathfinder finder(s, {.maxExpandedCells = 40});
    const Vec3 goal{600, 0, 600};
    Vec3 at{0, 0, 0};
    int queries = 0;
    NavPath leg;
    do {
        leg = finder.findPath(at, goal);
        ASSERT_TRUE(leg.status == NavPathStatus::Partial || leg.status == NavPathStatus::Complete);
        EXPECT_TRUE(staysOnSurface(s, leg));
        // Each leg must end strictly nearer the goal, or resuming from its end could go back and
        // forth for ever.
        EXPECT_LT(distance(leg.points.back(), goal), distance(at, goal)) << "no progress on query " << queries;
        at = leg.points.back();
    } while (leg.status == NavPathStatus::Partial && ++queries < 100);
    EXPECT_EQ(leg.status, NavPathStatus::Complete);
    // Only partial legs are counted, so this asks for at least two before the complete one.
    EXPECT_GT(queries, 1);
    EXPECT_EQ(at, goal);
}

TEST(NavPathfinder, RoutesAlongARoadKeepToTheRightHandLane) {
    NavSurface s = NavSurface::build(navtown::road(300, 24));  // lane offset 6
    NavPathfinder finder(s);
    // Facing +x the right-hand side is -z (facing +z it is +x, as Quat::lookRotation has it).
    struct Case {
        // `fromZ` serves both ends. The last two cases start and end on the wrong side of the
        // road, so the route has to cross to its lane and back.
        float fromX, toX, fromZ, laneZ;
    } cases[] = {{10, 290, 0, -6}, {290, 10, 0, 6}, {10, 290, 8, -6}, {290, 10, -8, 6}};
    for (const Case& c : cases) {
        NavPath path = finder.findPath({c.fromX, 0, c.fromZ}, {c.toX, 0, c.fromZ});
        ASSERT_EQ(path.status, NavPathStatus::Complete);
        EXPECT_TRUE(staysOnSurface(s, path));
        EXPECT_EQ(path.points.front(), (Vec3{c.fromX, 0, c.fromZ}));
        EXPECT_EQ(path.points.back(), (Vec3{c.toX, 0, c.fromZ}));
        int inLane = 0;
        // The first and last 40 units are left out, since there the route moves between its ends
        // and the lane.
        for (const Vec3& p : path.points)
            if (p.x > 50 && p.x < 250) {
                EXPECT_NEAR(p.z, c.laneZ, 0.6f) << "from " << c.fromX << " at x " << p.x;
                ++inLane;
            }
        // Without this count, a route with no points in the middle stretch would pass unchecked.
        EXPECT_GT(inLane, 5);
    }
}
