// Earnings while away: the formula and its cap, and what a start pays for the time since the
// last save (a missing, a set-back or a future time pays nothing; nothing is paid twice).
#include <cctype>
#include <cmath>
#include <optional>

#include "GameFixture.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Text.h"
#include "game/progress/AwayEarnings.h"
#include "game/progress/AwayRateText.h"
#include "game/progress/WelcomeBack.h"

namespace {

constexpr double kNow = 1'800'000'000;  // a January 2027 morning
constexpr double kHour = 3600;

TEST(AwayPayment, FollowsTheFormulaAndStopsAtTheCap) {
    struct Case {
        double seconds;
        int rate;
        double paid;
    } cases[] = {
        {8 * kHour, 4, std::floor(4 * 28800 * 4 / 4000.0)},     // 115: a night buys one $100 car
        {8 * kHour, 41, std::floor(41 * 28800 * 41 / 4000.0)},  // 12103 against a next car of 8430
        {600, 11, std::floor(11 * 600 * 11 / 4000.0)},
        {12 * kHour, 4, 172},
        {72 * kHour, 4, 172},  // three days pay what twelve hours do
        {59.9, 400, 0},        // under a minute: nothing
        {60, 4, 0},            // a minute at four: $0.24, floored
        {8 * kHour, 0, 0},     // no income, nothing while away
        {-kHour, 4, 0},
        {std::nan(""), 4, 0},
        {1e300, 4001, std::floor(4001 * 43200 * 0.5)},  // the share stops at one half
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::awayPayment(c.seconds, c.rate), c.paid) << c.seconds << " s at " << c.rate;
}

TEST(AwayRate, TheLineUnderTheReadOutSaysWhatAnHourAwayPays) {
    EXPECT_EQ(game::awayRateText(4), "while away: $14 an hour");      // not the read-out's $4 a second
    EXPECT_EQ(game::awayRateText(41), "while away: $1.51K an hour");  // 41 * 3600 * 41 / 4000
    EXPECT_EQ(game::awayRateText(1), "while away: $0 an hour");
}

TEST(AwayTime, ReadsAsMinutesHoursOrDays) {
    EXPECT_EQ(game::awayTimeText(61), "1 min");
    EXPECT_EQ(game::awayTimeText(8 * kHour + 12 * 60 + 30), "8 h 12 min");
    EXPECT_EQ(game::awayTimeText(3 * 24 * kHour + 4 * kHour), "3 d 4 h");
}

class AwayFixture : public fixture::GameFixture {
protected:
    game::WelcomeBack* welcome = nullptr;
    ft::Text* amount = nullptr;

    // The default fleet (L = 4) with $500 saved at `savedAt` (none: no key), started at kNow.
    void start(std::optional<double> savedAt, double money = 500) {
        prefs().setFloat("totalMoney", money);
        if (savedAt) prefs().setFloat(game::kSavedAtKey, *savedAt);
        services.emplace<ft::WallClock>(kNow);
        build({1, 1, 1}, [&](ft::Scene& s, game::GameController&) {
            auto& panel = s.create("WelcomeBackPanel");
            auto& line = s.create("Amount", &panel);
            amount = &line.add<ft::Text>();
            panel.setActive(false);
            welcome = &s.create("Welcome").add<game::WelcomeBack>();
            welcome->panel = panel;
            welcome->amountLine = *amount;
        });
        step(2);
    }
    double saved(const char* key) { return prefs().getFloat(key, -1); }
};

TEST_F(AwayFixture, ANightAwayPaysOnceAndSavesTheTimeWithTheBalance) {
    start(kNow - 8 * kHour);
    EXPECT_EQ(welcome->lastPay().paid, 115);
    EXPECT_EQ(welcome->lastPay().seconds, 8 * kHour);
    EXPECT_EQ(gc->wallet().balance(), 615);
    EXPECT_EQ(saved("totalMoney"), 615);
    EXPECT_EQ(saved(game::kSavedAtKey), kNow);
    EXPECT_TRUE(welcome->panel->activeSelf());
    EXPECT_EQ(amount->text, "+$115");
    // Coming back again at once pays nothing more.
    welcome->comeBack();
    EXPECT_EQ(gc->wallet().balance(), 615);
    run(10);
    EXPECT_FALSE(welcome->panel->activeSelf());  // it closes by itself
}

struct NoPay {
    const char* what;
    std::optional<double> savedAt;
};

class AwayNoPay : public AwayFixture, public ::testing::WithParamInterface<NoPay> {};

TEST_P(AwayNoPay, PaysNothingAndWritesNothing) {
    start(GetParam().savedAt);
    EXPECT_EQ(gc->wallet().balance(), 500);
    EXPECT_EQ(welcome->lastPay().paid, 0);
    EXPECT_FALSE(welcome->panel->activeSelf());
    // The save is left as it was (so its backup stays the save before it) until the balance is
    // saved next, which records the time.
    EXPECT_EQ(saved(game::kSavedAtKey), GetParam().savedAt.value_or(-1));
    gc->AddMoney(20);
    EXPECT_EQ(saved(game::kSavedAtKey), kNow);
}

INSTANTIATE_TEST_SUITE_P(Away, AwayNoPay,
                         ::testing::Values(NoPay{"no saved time", std::nullopt},
                                           NoPay{"a clock set back an hour", kNow + kHour},
                                           NoPay{"a time years ahead", kNow * 2}, NoPay{"the clamped 0", 0.0}),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(AwayFixture, EverySaveOfTheBalanceRecordsTheTime) {
    start(std::nullopt);
    services.find<ft::WallClock>()->advance(90);
    gc->AddMoney(20);
    EXPECT_EQ(saved(game::kSavedAtKey), kNow + 90);
    EXPECT_EQ(saved("totalMoney"), 520);
}

// The page: hidden, the game saves the time; shown more than a minute later, it pays that time.
TEST_F(AwayFixture, APageShownAgainAfterAMinutePaysTheTimeItWasHidden) {
    start(std::nullopt);
    auto& clock = *services.find<ft::WallClock>();
    welcome->leave();
    clock.advance(40);  // a short look elsewhere
    welcome->comeBack();
    EXPECT_EQ(gc->wallet().balance(), 500);
    welcome->leave();
    clock.advance(2 * kHour);
    welcome->comeBack();
    EXPECT_EQ(welcome->lastPay().paid, std::floor(4 * 7200 * 4 / 4000.0));
    EXPECT_EQ(gc->wallet().balance(), 500 + 28);
    EXPECT_EQ(saved("totalMoney"), 528);
    EXPECT_TRUE(welcome->panel->activeSelf());
}

}  // namespace
