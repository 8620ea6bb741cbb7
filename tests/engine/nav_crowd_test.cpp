#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/nav/NavCrowd.h"

using namespace ft;

namespace {

CrowdMember standing(Vec2 at) {
    CrowdMember m;
    m.position = at;
    m.heading = {0, 1};
    m.radius = 5;
    return m;
}

}  // namespace

TEST(NavCrowdTest, NearestKeepsTheClosestOnesWhereverFoundAndEquallyNearOnesByIndex) {
    NavCrowd crowd;
    crowd.add(standing({0, 0}));                                              // the one asking
    for (int k = 0; k < 30; ++k) crowd.add(standing({-29.0f + 2 * k, -25}));  // far, found first
    // Twelve exactly 10 away, the lower indices on the side searched last; then eight 5 away.
    std::vector<Vec2> ten = {{0, 10},  {6, 8},  {-6, 8},  {8, 6},  {-8, 6},  {10, 0},
                             {-10, 0}, {8, -6}, {-8, -6}, {6, -8}, {-6, -8}, {0, -10}};
    for (Vec2 p : ten) crowd.add(standing(p));
    for (Vec2 p : {Vec2{5, 0}, Vec2{0, -5}, Vec2{3, 4}, Vec2{-4, -3}, Vec2{-5, 0}, Vec2{0, 5}, Vec2{4, -3}, Vec2{-3, 4}})
        crowd.add(standing(p));
    crowd.build();
    ASSERT_EQ(NavCrowd::kMaxNeighbours, 16);

    NavCrowd::Neighbours near;
    const int count = crowd.nearest({0, 0}, 50, 0, near);
    std::vector<int> got;
    for (int i = 0; i < count; ++i) got.push_back(near[i].index);
    // The eight 5 away, then the first eight of the twelve 10 away (indices 31 to 42).
    EXPECT_EQ(got, (std::vector<int>{43, 44, 45, 46, 47, 48, 49, 50, 31, 32, 33, 34, 35, 36, 37, 38}));
    EXPECT_FLOAT_EQ(near[0].distance2, 25);
    EXPECT_FLOAT_EQ(near[15].distance2, 100);

    // Outside the crowd's own bounds, and within a small radius only.
    EXPECT_EQ(crowd.nearest({0, -40}, 20, -1, near), 14);  // x from -13 to 13 on the far row
    EXPECT_EQ(near[0].index, 15);                          // (-1, -25), with (1, -25) as near but indexed after it
    EXPECT_EQ(near[1].index, 16);
    EXPECT_EQ(crowd.nearest({0, 0}, 4.9f, 0, near), 0);
}

TEST(NavCrowdTest, AnAgentAmongManyFartherOnesStillBrakesForTheOneAhead) {
    NavCrowd crowd;
    CrowdMember self = standing({0, 0});
    self.moving = true;
    self.speed = self.maxSpeed = 15;
    crowd.add(self);
    // Forty others on a ring 38 away, added first, and the one standing in the way added last.
    for (int k = 0; k < 40; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / 40;
        crowd.add(standing({38 * std::cos(a), 38 * std::sin(a)}));
    }
    crowd.add(standing({0, 12}));
    crowd.build();
    Avoidance a = crowd.advise(self, {0, 4}, {0, 1}, 0, 60);
    EXPECT_LT(a.clearAhead, 2);
    EXPECT_LT(a.speedLimit, 13);
}
