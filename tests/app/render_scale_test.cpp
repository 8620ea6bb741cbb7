/*
 * Feeds made-up frame times to the render scale and checks the ratio it settles on, without a
 * window or a real clock.
 */
#include <gtest/gtest.h>

#include "app/RenderScale.h"

namespace {

// Simulated time adds up to forSeconds, so 3 s at 1/20 is about 60 frames. The scale is passed by
// reference, and successive calls continue one run.
float play(app::RenderScale& s, float frameSeconds, float forSeconds) {
    for (float t = 0; t < forSeconds; t += frameSeconds) s.frame(frameSeconds);
    return s.ratio();
}

TEST(RenderScale, StartsAtTheDeviceRatioUpToTheCap) {
    EXPECT_FLOAT_EQ(app::RenderScale(3, 2).ratio(), 2);
    EXPECT_FLOAT_EQ(app::RenderScale(1.5f, 2).ratio(), 1.5f);
    EXPECT_FLOAT_EQ(app::RenderScale::fixed(3).ratio(), 3);
}

TEST(RenderScale, SlowFramesLowerTheRatioAndSpareTimeRaisesItNoHigherThanWasSlow) {
    app::RenderScale s(3, 2);
    float low = play(s, 1.0f / 20, 3);
    EXPECT_LT(low, 1.2f);
    EXPECT_GE(low, app::RenderScale::kFloor);
    low = play(s, 1.0f / 60, 1);  // the average takes a moment to see the faster frames
    float back = play(s, 1.0f / 60, 30);
    EXPECT_GT(back, low);
    EXPECT_LT(back, 2);  // 2 was too slow once
    // Another 30 s must change nothing: the ratio has settled instead of probing the slow value
    // again.
    EXPECT_FLOAT_EQ(play(s, 1.0f / 60, 30), back);
}

TEST(RenderScale, AFixedRatioNeverMovesAndOneStallIsNotASlowPage) {
    app::RenderScale fixed = app::RenderScale::fixed(3);
    EXPECT_FLOAT_EQ(play(fixed, 1.0f / 10, 5), 3);
    app::RenderScale s(2, 2);
    play(s, 1.0f / 60, 2);
    s.frame(5);  // the tab came back from the background
    EXPECT_FLOAT_EQ(play(s, 1.0f / 60, 2), 2);
}

}  // namespace
