// The money formatter, the money counter, the income read-out and the flying coin.
#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/MoneyView.h"
#include "game/core/IncomeRateText.h"
#include "game/core/TotalMoneyScripts.h"

using fixture::GameFixture;
using game::CurrentMoneyText;

namespace {

TEST(MoneyFormat, ShortensWithTheLargestUnitChosenBeforeRounding) {
    // 999999 is still under a million, so it is divided by a thousand and only then rounded:
    // 999.999 becomes 1000K, not 1M. Negative amounts keep all their digits, however large they
    // are.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {999999999, "1000M"},
        {1000000000, "1B"},
        {1000000000000LL, "1T"},
        {999999999999999LL, "1000T"},
        {-5, "-5"},
        {-123456789, "-123456789"},
    };
    for (auto [money, text] : cases) EXPECT_EQ(CurrentMoneyText::GetMoneyFormatted(money), text) << money;
}

// Both pointers belong to the scene that SetUp builds; the tests only read the text that the two
// components write into them.
class ReadoutTest : public GameFixture {
protected:
    ft::Text* money = nullptr;
    ft::Text* income = nullptr;

    void SetUp() override {
        build({1, 1, 1}, [&](ft::Scene& s, game::GameController&) {
            auto& m = s.create("Money");
            money = &m.add<ft::Text>();
            m.add<game::TotalMoneyScripts>();
            auto& i = s.create("Income");
            income = &i.add<ft::Text>();
            i.add<game::IncomeRateText>();
        });
        // One frame runs first, so that a test begins with both read-outs already started.
        step();
    }
};

TEST_F(ReadoutTest, MoneyCounterTruncatesAndShortensEveryFrame) {
    // Fractions are cut, not rounded: 0.5 reads $0, and 1234.9 becomes 1234 and then $1.23K. The
    // rows rise, fall and rise again, so both directions are covered.
    for (auto [total, text] : {std::pair{999.9f, "$999"}, {1234.9f, "$1.23K"}, {0.5f, "$0"}, {2.5e6f, "$2.5M"}}) {
        gc->wallet().setBalance(total);
        // A rise takes kCountSeconds to count up; the extra 0.05 s puts the reading after its end.
        run(game::TotalMoneyScripts::kCountSeconds + 0.05f);
        EXPECT_EQ(money->text, text);
    }
}

TEST_F(ReadoutTest, MoneyEarnedCountsUpAndMoneySpentShowsAtOnce) {
    gc->wallet().setBalance(30);
    step();
    gc->wallet().setBalance(50);  // a fare of 20
    std::vector<std::string> seen;
    // One simulated second, keeping a reading only when it differs from the one before, so the
    // size of seen is the number of changes on screen.
    for (double start = scene->time().time; scene->time().time - start < 1;) {
        step();
        if (seen.empty() || seen.back() != money->text) seen.push_back(money->text);
    }
    EXPECT_GT(seen.size(), 5u);  // through the dollars in between
    // The first reading is still in the thirties, so the count sets out from the old balance and
    // does not jump ahead.
    EXPECT_EQ(seen.front().substr(0, 2), "$3");
    EXPECT_EQ(seen.back(), "$50");
    gc->wallet().setBalance(10);  // a purchase
    step();
    EXPECT_EQ(money->text, "$10");
}

TEST_F(ReadoutTest, IncomeIsTheFleetSizeRaisedWithTheSpeedUp) {
    // The four levels are added up to the fleet size: 1 + 2 + 3 + 4 = 10, and a scale of 1.5
    // multiplies it by 1.5 + 0.5 = 2, hence $20. A sum of zero or less, such as -2 + 1 = -1,
    // leaves a single space instead of a figure.
    struct Case {
        int p, t, v, b;
        float scale;
        const char* text;
    } cases[] = {
        {1, 1, 1, 1, 1.0f, "$4 /SEC "},  {1, 1, 1, 1, 1.1f, "$4 /SEC "},  // at 1.1 the speed-up does not count yet
        {1, 1, 1, 1, 2.1f, "$10 /SEC "},                                  // floor(2.6 * 4)
        {1, 2, 3, 4, 1.5f, "$20 /SEC "},                                  // floor(2.0 * 10)
        {0, 0, 0, 0, 2.1f, " "},         {-2, 1, 0, 0, 1.0f, " "},       {600, 300, 100, 0, 1.0f, "$1K /SEC "},
    };
    gc->setEnabled(false);  // the speed-up holds still instead of decaying
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gc->wallet().people.level = c.p;
        gc->wallet().taxi.level = c.t;
        gc->wallet().van.level = c.v;
        gc->wallet().bus.level = c.b;
        gc->currentScale = c.scale;
        step();
        EXPECT_EQ(income->text, c.text);
    }
}

TEST_F(ReadoutTest, CoinRisesToAFixedBandOfHeightsAndGoes) {
    for (float startY : {-50.0f, 0.0f, 500.0f}) {
        SCOPED_TRACE(startY);
        ft::SceneObject& coin = scene->spawn(gc->moneyPrefabs, {10, startY, 10});
        // The reference turns empty when the coin is destroyed, while the plain reference beside
        // it would dangle; so ref is tested after each step, before the coin is read.
        ft::Ref<ft::SceneObject> ref(coin);
        coin.get<game::MoneyView>()->PopUp();
        // PopUp sets the scale to zero within the call, so the coin does not flash at full size
        // for a frame.
        EXPECT_EQ(coin.localScale(), ft::Vec3{});
        ft::Vec3 last = coin.position();
        double start = scene->time().time, arrived = 0;
        float biggest = 0;
        while (ref && scene->time().time - start < 4) {
            step();
            if (!ref) break;
            biggest = std::max(biggest, coin.localScale().x);
            // Holds the time of the last frame that moved the coin, which is the landing once the
            // coin has gone.
            if (coin.position() != last) arrived = scene->time().time;
            last = coin.position();
        }
        ASSERT_FALSE(ref);
        // The same band holds for starts at -50, 0 and 500: the height is a fixed target and not
        // an offset from the start.
        EXPECT_GE(last.y, 60);
        EXPECT_LE(last.y, 90);
        EXPECT_GE(last.x, 3);
        EXPECT_LE(last.x, 17.2f);
        EXPECT_GT(biggest, 2.5f);                                            // grows on the way up
        EXPECT_NEAR(scene->time().time - arrived, 0.3, 1.5 * fixture::kDt);  // gone 0.3 s after landing
    }
}

}  // namespace
