// The town's own layout: where things start.
#include <gtest/gtest.h>

#include "content/TownPlan.h"

namespace {

// A spot's trigger (2.5) and a passenger's capsule (1.2) meet closer than this.
constexpr float kTouch = 3.7f;

TEST(TownPlan, NoStartingPassengerStandsOnAWaitingSpot) {
    content::TownPlan plan = content::makeTownPlan();
    ASSERT_FALSE(plan.crowd.empty());
    for (ft::Vec3 p : plan.crowd)
        for (const content::WaitingSpot& w : plan.spots)
            EXPECT_GT(std::hypot(p.x - w.position.x, p.z - w.position.z), kTouch + 1)
                << "passenger at " << p.x << ", " << p.z << " starts on the spot at " << w.position.x << ", "
                << w.position.z;
}

}  // namespace
