#include <gtest/gtest.h>

#include <functional>

#include "app/RenderScale.h"

namespace {

// Frames of a page whose frame time depends on the ratio drawn, for `forSeconds` or until `until`
// holds: the seconds played and the number of ratio changes.
struct Played {
    float seconds = 0;
    int changes = 0;
};

Played play(
    app::RenderScale& s, const std::function<float(float ratio)>& frameSeconds, float forSeconds,
    const std::function<bool()>& until = [] { return false; }) {
    Played run;
    while (run.seconds < forSeconds && !until()) {
        float dt = frameSeconds(s.ratio());
        run.seconds += dt;
        run.changes += s.frame(dt);
    }
    return run;
}

TEST(RenderScale, StartsAtTheDeviceRatioUpToTheCapOnALadderDownToTheFloor) {
    struct Case {
        float device, cap, start, lowest;
    } cases[] = {{3, 2, 2, app::RenderScale::kFloor},
                 {1.5f, 2, 1.5f, app::RenderScale::kFloor},
                 {0.4f, 2, app::RenderScale::kFloor, app::RenderScale::kFloor}};
    for (const Case& c : cases) {
        app::RenderScale s(c.device, c.cap);
        EXPECT_FLOAT_EQ(s.ratio(), c.start) << c.device;
        EXPECT_FLOAT_EQ(s.lowest(), c.lowest) << c.device;
    }
    EXPECT_FLOAT_EQ(app::RenderScale::fixed(3).ratio(), 3);
    EXPECT_FLOAT_EQ(app::RenderScale::fixed(3).lowest(), 3);
}

// The start-up: seconds of slow frames (scene building, shaders compiling) take the page down to
// its lowest step; a page fast at every ratio then climbs back to the top, one step at a time.
TEST(RenderScale, SlowFramesStepDownToTheFloorAndFastFramesClimbBackToTheTop) {
    app::RenderScale s(3, 2);
    play(
        s, [](float) { return 1.0f / 12; }, 8);
    EXPECT_FLOAT_EQ(s.ratio(), s.lowest());
    Played back = play(
        s, [](float) { return 1.0f / 60; }, 20);
    EXPECT_GT(s.ratio(), s.lowest());
    play(
        s, [](float) { return 1.0f / 60; }, 20);
    EXPECT_FLOAT_EQ(s.ratio(), 2);
    EXPECT_GT(back.changes, 0);
}

// A page fast at 1.28 and slow at 1.6 and above: it settles on 1.28, and its tries at 1.6 come ever
// more rarely instead of flickering between the two.
TEST(RenderScale, APageOnTheEdgeSettlesOnTheLowerStepAndTriesTheUpperOneEverMoreRarely) {
    app::RenderScale s(2, 2);
    auto page = [](float ratio) { return ratio < 1.3f ? 1.0f / 60 : 1.0f / 40; };
    play(s, page, 30);
    EXPECT_NEAR(s.ratio(), 1.28f, 0.01f);
    // Each try costs at most a second or so of slow frames; by now a try comes at most once a minute.
    float slow = 0, total = 0;
    for (int i = 0; i < 3; ++i) {
        Played r = play(
            s,
            [&](float ratio) {
                float dt = page(ratio);
                if (ratio > 1.3f) slow += dt;
                total += dt;
                return dt;
            },
            60);
        EXPECT_LE(r.changes, 2) << "minute " << i;
    }
    EXPECT_LT(slow / total, 0.05f);
    EXPECT_NEAR(s.ratio(), 1.28f, 0.01f);
}

// After many failed tries the page waits long for the next; once one holds (the screen has fewer
// cars now) the next step up comes after the usual short wait.
TEST(RenderScale, AStepUpThatHoldsLetsTheNextComeAfterTheShortWait) {
    app::RenderScale s(2, 2);
    bool crowded = true;
    auto page = [&](float ratio) { return crowded && ratio > 1.3f ? 1.0f / 40 : 1.0f / 60; };
    play(s, page, 60);
    ASSERT_NEAR(s.ratio(), 1.28f, 0.01f);
    crowded = false;
    play(s, page, 2 * app::RenderScale::kLongestWait, [&] { return s.ratio() > 1.3f; });
    ASSERT_NEAR(s.ratio(), 1.6f, 0.01f);
    Played toTop = play(s, page, 60, [&] { return s.ratio() == 2; });
    EXPECT_FLOAT_EQ(s.ratio(), 2);
    EXPECT_LT(toTop.seconds, 2 * app::RenderScale::kFastWait + 2);
}

TEST(RenderScale, AFixedRatioNeverMovesAndOneStallIsNotASlowPage) {
    app::RenderScale fixed = app::RenderScale::fixed(3);
    play(
        fixed, [](float) { return 1.0f / 10; }, 5);
    EXPECT_FLOAT_EQ(fixed.ratio(), 3);
    app::RenderScale s(2, 2);
    play(
        s, [](float) { return 1.0f / 60; }, 2);
    s.frame(5);  // the tab came back from the background
    play(
        s, [](float) { return 1.0f / 60; }, 2);
    EXPECT_FLOAT_EQ(s.ratio(), 2);
}

}  // namespace
