// The chain of goals: its shape, what it counts, and a reward paid once and saved with the
// chain's place.
#include "GameFixture.h"
#include "game/progress/Goals.h"

namespace {

// Checks the goals as plain data through goalAt, then the running GoalChain in a scene with a
// RecordKeeper. Fares go in through AddMoney, and a few steps later the chain's index, counts and
// saved values are compared.
TEST(Goals, TwentyFixedThenRoundsWithGrowingTargetsAndRewards) {
    EXPECT_EQ(game::goalAt(0).text, "Take your first fare");
    EXPECT_EQ(game::goalAt(1).text, "Own 4 cars");
    EXPECT_EQ(game::goalAt(4).text, "Earn $1K in fares");
    // Goals 20 to 23 are each compared with the one four places on, so a round is four goals long.
    for (int i = 20; i < 24; ++i) {
        const game::Goal now = game::goalAt(i), next = game::goalAt(i + 4);
        EXPECT_EQ(now.kind, next.kind) << i;
        EXPECT_GT(next.target, now.target) << i;
        EXPECT_GT(next.reward, now.reward) << i;
    }
}

class GoalFixture : public fixture::GameFixture {
protected:
    game::GoalChain* chain = nullptr;
    // Called by each test rather than from SetUp, so that saved values can be put in place before
    // the build.
    void start() {
        build({1, 1, 1}, [&](ft::Scene& s, game::GameController&) {
            s.create("Record").add<game::RecordKeeper>();
            chain = &s.create("Goals").add<game::GoalChain>();
        });
        step(2);
    }
};

TEST_F(GoalFixture, TheFirstFarePaysItsRewardOnceAndTheChainMovesOn) {
    start();
    ASSERT_EQ(chain->index(), 0);
    const double before = gc->wallet().balance();
    gc->AddMoney(20);  // a fare
    step(3);
    EXPECT_EQ(chain->index(), 1);
    EXPECT_EQ(chain->counts().rides, 1);  // the reward is not a fare
    EXPECT_EQ(chain->counts().earned, 20);
    EXPECT_EQ(gc->wallet().balance(), before + 20 + game::goalAt(0).reward);
    // The default of -1 tells a missing key from a saved value.
    EXPECT_EQ(prefs().getInt("goal", -1), 1);
    EXPECT_EQ(prefs().getInt("rides", -1), 1);
    EXPECT_EQ(prefs().getFloat("totalMoney", -1), gc->wallet().balance());
}

TEST_F(GoalFixture, ASavedPlaceAndCountsComeBack) {
    prefs().setInt("goal", 2);
    prefs().setInt("rides", 9);
    prefs().setFloat("earned", 300);
    start();
    EXPECT_EQ(chain->index(), 2);  // "Take 10 fares", one to go
    // The tenth ride, 9 + 1, completes the goal, and earned becomes 300 + 45 without the reward.
    gc->AddMoney(45);
    step(2);
    EXPECT_EQ(chain->index(), 3);
    EXPECT_EQ(chain->counts().earned, 345);
}

}  // namespace
