// The town's own layout: where things start.
#include <gtest/gtest.h>

#include "content/TownPlan.h"

namespace {

// A spot's trigger (2.5) and a passenger's capsule (1.2) meet closer than this.
constexpr float kTouch = 3.7f;

// Heights are ignored: the gap is measured in x and z only and must exceed 4.7, one unit more than
// touching distance.
TEST(TownPlan, NoStartingPassengerStandsOnAWaitingSpot) {
    content::TownPlan plan = content::makeTownPlan();
    // With an empty crowd the loops below would check nothing and the test would pass, so stop
    // here.
    ASSERT_FALSE(plan.crowd.empty());
    for (ft::Vec3 p : plan.crowd)
        for (const content::WaitingSpot& w : plan.spots)
            EXPECT_GT(std::hypot(p.x - w.position.x, p.z - w.position.z), kTouch + 1)
                << "passenger at " << p.x << ", " << p.z << " starts on the spot at " << w.position.x << ", "
                << w.position.z;
}

}  // namespace

namespace {

// Edges count as road, so a point exactly on minX or maxZ passes; y is not looked at.
bool onARoad(const content::TownPlan& plan, ft::Vec3 p) {
    for (const content::Rect& r : plan.roads)
        if (p.x >= r.minX && p.x <= r.maxX && p.z >= r.minZ && p.z <= r.maxZ) return true;
    return false;
}

TEST(TownPlan, ResetPointsAreManyOnTheRoadsAndApart) {
    content::TownPlan plan = content::makeTownPlan();
    EXPECT_GE(plan.resets.size(), 48u) << "room for a large fleet to come in";
    for (size_t i = 0; i < plan.resets.size(); ++i) {
        ft::Vec3 a = plan.resets[i];
        EXPECT_TRUE(onARoad(plan, a)) << a.x << ", " << a.z;
        // Starting at i + 1 visits each pair once and keeps a point from being compared with
        // itself, where the distance of 0 would fail.
        for (size_t j = i + 1; j < plan.resets.size(); ++j)
            EXPECT_GE(ft::distance(a, plan.resets[j]), 20) << i << " and " << j;
        for (ft::Vec3 park : plan.parking)
            EXPECT_GE(ft::distance(a, park), 20) << "reset " << i << " at a parking point";
    }
}

}  // namespace
