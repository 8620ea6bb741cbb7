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

// Frame seconds of a page that spends `fixed` on the game and `perMegapixel` on each million
// pixels of a 390x844 screen drawn at the ratio.
std::function<float(float)> pageCosting(float fixed, float perMegapixel) {
    return [=](float ratio) { return fixed + perMegapixel * 390 * 844 * ratio * ratio / 1e6f; };
}

// A page slowed by its pixels (a busy start, a big screen) steps down to its lowest step; once its
// frames are fast at every ratio it climbs back to the top, one step at a time.
TEST(RenderScale, SlowFramesThatFewerPixelsSpeedUpStepDownToTheFloorAndFastFramesClimbBackToTheTop) {
    app::RenderScale s(3, 2);
    play(s, pageCosting(0.025f, 0.2f), 10);
    EXPECT_LT(s.ratio(), 0.53f);
    Played back = play(
        s, [](float) { return 1.0f / 60; }, 20);
    EXPECT_GT(s.ratio(), s.lowest());
    play(
        s, [](float) { return 1.0f / 60; }, 20);
    EXPECT_FLOAT_EQ(s.ratio(), 2);
    EXPECT_GT(back.changes, 0);
}

// Made small on a busy machine, the page runs a little under the fast pace (54 fps) but is not
// slow: it does not stay blurred at the floor, it goes one step up and holds there.
TEST(RenderScale, APageAtTheFloorThatIsNotSlowLeavesIt) {
    app::RenderScale s(3, 2);
    play(s, pageCosting(0.025f, 0.2f), 30, [&] { return s.ratio() == s.lowest(); });
    ASSERT_FLOAT_EQ(s.ratio(), s.lowest());
    play(
        s, [](float) { return 1.0f / 54; }, 20);
    EXPECT_GT(s.ratio(), s.lowest());
    EXPECT_LT(s.ratio(), 2);
}

// Slow whatever it draws (the game or the browser takes the time): after trying fewer pixels the
// page goes back to the top and stays there, but for a short look below once its figures are old.
// The same when it turns slow in that way only after it has stepped down.
TEST(RenderScale, APageThatFewerPixelsDoNotSpeedUpGoesBackToTheTop) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "slow from the start" : "slowed by the game after the pixels");
        app::RenderScale s(3, 2);
        if (!first) {
            play(s, pageCosting(0.01f, 0.2f), 10);
            ASSERT_LT(s.ratio(), 0.53f);
        }
        play(
            s, [](float) { return 1.0f / 30; }, 30);
        EXPECT_FLOAT_EQ(s.ratio(), 2);
        float below = 0, total = 0;
        play(
            s,
            [&](float ratio) {
                if (ratio < 2) below += 1.0f / 30;
                total += 1.0f / 30;
                return 1.0f / 30;
            },
            3 * app::RenderScale::kRemember);
        EXPECT_LT(below / total, 0.06f);  // a look of about two seconds a minute
        EXPECT_FLOAT_EQ(s.ratio(), 2);
    }
}

// A page slow at every ratio but less so with fewer pixels keeps stepping down to where it is
// fastest; a turned phone (another size) makes it look again from where it stands.
TEST(RenderScale, APageSlowAtEveryRatioStaysWhereItIsFastestAndLooksAgainAtAnotherSize) {
    app::RenderScale s(3, 2);
    play(s, pageCosting(0.02f, 0.2f), 20);
    EXPECT_FLOAT_EQ(s.ratio(), s.lowest());
    s.forget();
    Played again = play(s, pageCosting(0.02f, 0.2f), 20);
    EXPECT_FLOAT_EQ(s.ratio(), s.lowest());
    EXPECT_LE(again.changes, 2);
}

// A page fast at 1.28 (60 fps) and slow at 1.6 and above: it settles on 1.28, and its tries at 1.6
// come ever more rarely instead of flickering between the two.
TEST(RenderScale, APageOnTheEdgeSettlesOnTheLowerStepAndTriesTheUpperOneEverMoreRarely) {
    app::RenderScale s(2, 2);
    auto page = pageCosting(0.008f, 0.016f);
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

// Its tries have come to wait a minute; made small (forget), fast frames climb after the short wait.
TEST(RenderScale, ANewSizeForgetsTheLongWaitOfFailedClimbs) {
    app::RenderScale s(2, 2);
    play(s, pageCosting(0.008f, 0.016f), 180);
    ASSERT_NEAR(s.ratio(), 1.28f, 0.01f);
    s.forget();
    play(
        s, [](float) { return 1.0f / 60; }, 2 * app::RenderScale::kFastWait);
    EXPECT_FLOAT_EQ(s.ratio(), 2);
}

// After many failed tries the page waits long for the next; once one holds (the screen has fewer
// cars now) the next step up comes after the usual short wait.
TEST(RenderScale, AStepUpThatHoldsLetsTheNextComeAfterTheShortWait) {
    app::RenderScale s(2, 2);
    bool crowded = true;
    auto costly = pageCosting(0.008f, 0.016f);
    auto page = [&](float ratio) { return crowded ? costly(ratio) : 1.0f / 60; };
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
