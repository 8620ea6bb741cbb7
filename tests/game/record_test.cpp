// The town's record: what it counts and when, the chart's ring of minutes and its bound, and
// what a save brings back.
#include "GameFixture.h"
#include "game/progress/Goals.h"
#include "game/progress/RecordKeeper.h"

namespace {

using game::MinuteRing;

TEST(MinuteRing, HoldsTheLastHourOldestFirstAndNeverMore) {
    MinuteRing ring;
    // Two hours of play, minute m bringing in m dollars.
    for (int m = 0; m < 120; ++m) {
        // Half a minute into minute m, so that no fare falls on the edge between two minutes.
        ring.advanceTo(m * 60 + 30);
        ring.add(m);
    }
    // Index 59 is the minute now running and index 0 the one 59 minutes earlier. With minute 119
    // running, slot i therefore holds minute 60 + i.
    const auto hour = ring.lastHour();
    ASSERT_EQ(hour.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(hour[i], 60 + i) << i;
    // Minutes with no fare read 0; a gap longer than the hour empties every slot.
    ring.advanceTo(121 * 60);
    // Minute 121 now runs at index 59 and minute 120 was skipped at 58, which moves the 119
    // dollars of minute 119 to index 57.
    EXPECT_EQ(ring.lastHour()[59], 0);
    EXPECT_EQ(ring.lastHour()[57], 119);
    ring.advanceTo(400 * 60);
    for (double v : ring.lastHour()) EXPECT_EQ(v, 0);
    // Ten seconds would be minute 0; the ring ignores it and stays at minute 400.
    ring.advanceTo(10);  // time does not go back
    EXPECT_EQ(ring.minute(), 400);
}

TEST(MinuteRing, BeforeAnHourOfPlayTheEarlierMinutesAreEmpty) {
    MinuteRing ring;
    ring.add(20);
    // 61 seconds is minute 1, so the 20 earned in minute 0 moves one place down, to index 58.
    ring.advanceTo(61);
    ring.add(45);
    const auto hour = ring.lastHour();
    EXPECT_EQ(hour[58], 20);
    EXPECT_EQ(hour[59], 45);
    for (int i = 0; i < 58; ++i) EXPECT_EQ(hour[i], 0);
}

TEST(TownRecord, CountsFaresAndComesBackFromItsSave) {
    game::TownRecord record;
    record.countFare(20);
    record.countFare(90);
    record.countFare(45);
    record.countCarBought();
    record.countCrashes(2);
    record.countRepairs(1);
    // 150 seconds of play lead into minute 2. The first three fares, 20 + 90 + 45 = 155, stay in
    // minute 0 and the 5 that follows goes to minute 2, making 160 in all.
    record.play(150);
    record.countFare(5);
    const game::RecordCounts& c = record.counts();
    EXPECT_EQ(c.rides, 4);
    EXPECT_EQ(c.earned, 160);
    EXPECT_EQ(c.bestFare, 90);
    EXPECT_EQ(c.played, 150);

    ft::Preferences prefs;
    record.save(prefs);
    // A second record that starts empty, so what it shows can only have come from the store.
    game::TownRecord back;
    back.restore(prefs);
    EXPECT_EQ(back.counts().rides, 4);
    EXPECT_EQ(back.counts().bestFare, 90);
    EXPECT_EQ(back.counts().crashes, 2);
    EXPECT_EQ(back.counts().repairs, 1);
    EXPECT_EQ(back.counts().carsBought, 1);
    EXPECT_EQ(back.perMinute().lastHour(), record.perMinute().lastHour());
    EXPECT_EQ(back.perMinute().lastHour()[57], 155);  // minute 0
    EXPECT_EQ(back.perMinute().lastHour()[58], 0);
    EXPECT_EQ(back.perMinute().lastHour()[59], 5);  // minute 2, now running
    EXPECT_EQ(prefs.getFloat("earnedMinute0", -1), 155);
    EXPECT_EQ(prefs.getFloat("earnedMinute2", -1), 5);
}

TEST(TownRecord, ASaveFromBeforeTheRecordCountsTheCarsBoughtFromTheFleet) {
    ft::Preferences prefs;
    prefs.setInt("tLevel", 4);
    prefs.setInt("vLevel", 3);
    prefs.setInt("rides", 12);  // the goals' count
    game::TownRecord record;
    record.restore(prefs);
    // Levels 4 and 3 give 3 + 2 = 5, as the first level of each kind is not a purchase. The rides
    // come from the goals' key, and time played has no older source, so it starts at 0.
    EXPECT_EQ(record.counts().carsBought, 5);
    EXPECT_EQ(record.counts().rides, 12);
    EXPECT_EQ(record.counts().played, 0);
}

class RecordFixture : public fixture::GameFixture {
protected:
    game::RecordKeeper* keeper = nullptr;
    game::GoalChain* chain = nullptr;
    // Called by each test instead of from SetUp, so that a test can fill the preferences before
    // the keeper and the goals come to life and read them.
    void start() {
        build({1, 1, 1}, [&](ft::Scene& s, game::GameController&) {
            keeper = &s.create("Record").add<game::RecordKeeper>();
            chain = &s.create("Goals").add<game::GoalChain>();
        });
        step(2);
    }
    // Returns a reference to the live counts, so every call sees the present values.
    const game::RecordCounts& counts() { return keeper->record().counts(); }
};

TEST_F(RecordFixture, AFareIsCountedOnceAndSavedInTheWriteThatSavesItsMoney) {
    start();
    gc->AddMoney(20.7);
    // Before any frame: the count is already in the store beside the money.
    EXPECT_EQ(prefs().getInt("rides", -1), 1);
    // The record takes whole dollars, 20 out of 20.7, the same amount that reaches the wallet.
    EXPECT_EQ(prefs().getFloat("earned", -1), 20);
    EXPECT_EQ(prefs().getFloat("bestFare", -1), 20);
    step(3);  // the first goal pays its reward, which is not a fare
    EXPECT_EQ(chain->index(), 1);
    EXPECT_EQ(counts().rides, 1);
    EXPECT_EQ(counts().earned, 20);
    EXPECT_EQ(chain->counts().rides, 1);
    // 30 is the balance before the fare. The reward raises the balance but not rides or earned,
    // which is how the two kinds of income are told apart.
    EXPECT_EQ(gc->wallet().balance(), 30 + 20 + game::goalAt(0).reward);
}

TEST_F(RecordFixture, PurchasesCrashesAndRepairsAreCountedAsTheyHappen) {
    start();
    gc->wallet().setBalance(1000);
    gc->AddTaxi();
    // A purchase is counted and stored inside AddTaxi, with no frame in between; the wrecks below
    // are only queued and need a step.
    EXPECT_EQ(counts().carsBought, 1);
    EXPECT_EQ(prefs().getInt("carsBought", -1), 1);
    gc->fleet().queueWreck(0);
    gc->fleet().queueWreck(1);
    step();
    EXPECT_EQ(counts().crashes, 2);
    // The repair is added and cleared before a frame runs. A count taken from what the list holds
    // at the next frame would miss it.
    gc->AddRePairableCars(0);
    gc->fleet().clearRepairs();  // the panel closes in the same frame
    step();
    EXPECT_EQ(counts().repairs, 1);
    EXPECT_EQ(prefs().getInt("crashes", -1), 2);
    EXPECT_EQ(prefs().getInt("repairs", -1), 1);
}

TEST_F(RecordFixture, TimePlayedStandsStillBehindThePauseAndIsSavedOnTheMinute) {
    start();
    // The frames run by start have already added some time, so the test measures from here.
    const double at = counts().played;
    run(30);
    EXPECT_NEAR(counts().played - at, 30, 0.02);
    scene->setPaused(true);
    run(30);
    EXPECT_NEAR(counts().played - at, 30, 0.02);
    scene->setPaused(false);
    // 30 seconds have been played but the store still has less, because time is written on the
    // full minute and not every frame. The next 31 seconds pass 60 and bring that write.
    EXPECT_LT(prefs().getFloat("played", 0), 30);
    run(31);
    EXPECT_GE(prefs().getFloat("played", 0), 60);
}

TEST_F(RecordFixture, ASavedRecordComesBackAndGoesOnCounting) {
    prefs().setInt("rides", 7);
    prefs().setFloat("bestFare", 90);
    // 7250 seconds is minute 120, with 10 seconds left before the next one, so the frames run by
    // start do not leave it. The stored minutes go round after 60, and 120 falls on key 0 again.
    prefs().setFloat("played", 3600 * 2 + 50);
    prefs().setFloat("earnedMinute0", 120);  // minute 120, the one now running
    start();
    EXPECT_EQ(counts().rides, 7);
    EXPECT_EQ(keeper->record().perMinute().lastHour()[59], 120);
    // 45 is below the best fare of 90, which stays, and joins the 120 already in the running
    // minute: 165.
    gc->AddMoney(45);
    EXPECT_EQ(counts().bestFare, 90);
    EXPECT_EQ(prefs().getFloat("earnedMinute0", -1), 165);
    EXPECT_EQ(prefs().getInt("rides", -1), 8);
}

}  // namespace
