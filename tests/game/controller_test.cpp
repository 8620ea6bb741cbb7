/*
 * Checks the controller's bookkeeping: balance, prices, unlock level, the values kept in the
 * preferences and the events it logs. Stored values have to be set before build, and a step has to
 * follow it, because the controller restores its wallet as it starts. Purchases and fares are then
 * made by calling the controller directly, and results are read from the wallet, the preferences
 * and the event log.
 */
#include "GameFixture.h"
#include "engine/services/EventLog.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;
using fixture::Stage;

namespace {

// Sorted, so the comparisons don't depend on the order in which the cars were spawned.
std::vector<int> carNumbers(std::vector<game::carController*> cars) {
    std::vector<int> n;
    for (auto* c : cars) n.push_back(c->currentCarNumber);
    std::sort(n.begin(), n.end());
    return n;
}

// Flattens each event into one string, the name followed by |key=value for each value, so a whole
// log can be compared at once. An event without values is just its name.
std::vector<std::string> eventNames(const ft::EventLog& log) {
    std::vector<std::string> out;
    for (auto& e : log.events()) {
        std::string v = e.name;
        for (auto& [k, val] : e.values) v += "|" + k + "=" + val;
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST_F(GameFixture, FirstRunStartsWithThirtyAndOneCarOfEachClass) {
    build({1, 1, 1});
    step();
    EXPECT_TRUE(enterFleet(3));
    EXPECT_EQ(gc->wallet().balance(), 30);
    EXPECT_EQ(carNumbers(all<game::carController>()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gc->wallet().unlockLevel, 4);
    EXPECT_EQ(gc->wallet().taxi.price, 100);
    EXPECT_EQ(gc->wallet().people.price, 100);
    EXPECT_EQ(gc->wallet().people.level, 1);
    EXPECT_EQ(eventNames(events()), (std::vector<std::string>{"Game Play Scene", "af_integration_success",
                                                              "af_event_start|af_event_start=Game Play Scene"}));
    EXPECT_EQ(events().events()[0].status, ft::ProgressionStatus::Start);
}

// The key pPrice feeds both the taxi price and the people price. The stored tLevel of 2 takes
// precedence over the single taxi passed to build, which makes four cars.
TEST_F(GameFixture, RestartAfterATaxiPurchaseRestoresBothPricesFromOneKey) {
    prefs().setFloat("pPrice", 240);
    prefs().setInt("tLevel", 2);
    build({1, 1, 1});
    step();
    EXPECT_TRUE(enterFleet(4));
    EXPECT_EQ(gc->wallet().taxi.price, 240);
    EXPECT_EQ(gc->wallet().people.price, 240);
    EXPECT_EQ(carNumbers(all<game::carController>()), (std::vector<int>{0, 0, 1, 2}));
}

// A stored zero is treated like a missing value and gives the starting 30, while any other amount,
// even 0.5, comes back unrounded.
TEST_F(GameFixture, StoredMoneyOfZeroRestoresAsThirty) {
    for (auto [stored, restored] : {std::pair{0.0f, 30.0f}, {0.5f, 0.5f}, {1234.0f, 1234.0f}}) {
        // Set again for each case, because unloading the scene saves the current balance under the
        // same key.
        prefs().setFloat("totalMoney", stored);
        build();
        step();
        EXPECT_EQ(gc->wallet().balance(), restored) << stored;
        scene->unload();
    }
}

// A van without a taxi leaves the unlock level at 0: owning a later class does not make up for a
// missing earlier step.
TEST_F(GameFixture, UnlockChainDoesNotSkipAStep) {
    build({0, 1, 0});
    step();
    EXPECT_EQ(carNumbers(all<game::carController>()), (std::vector<int>{1}));
    EXPECT_EQ(gc->wallet().unlockLevel, 0);
}

TEST_F(GameFixture, AddMoneyAddsTheFloorAndSavesAtOnce) {
    build();
    step();
    // Only whole dollars count: 30 + floor(2.9) = 32. The -1 default in the reads below would
    // reveal a key that was never written.
    gc->AddMoney(2.9f);
    EXPECT_EQ(gc->wallet().balance(), 32);
    EXPECT_EQ(prefs().getFloat("totalMoney", -1), 32);
    gc->AddMoney(3);
    EXPECT_EQ(prefs().getFloat("totalMoney", -1), 35);
}

TEST_F(GameFixture, MoneyIsSavedWhenTheControllerIsDisabled) {
    build();
    step();
    gc->wallet().setBalance(77);
    scene->unload();
    EXPECT_EQ(prefs().getFloat("totalMoney", -1), 77);
}

TEST_F(GameFixture, SpeedUpIsAppliedAndDecaysToJustBelowOnePointZeroOne) {
    build();
    step();
    gc->currentScale = 2.1f;
    step();
    EXPECT_FLOAT_EQ(services.get<ft::TimeScale>().value, 2.1f);
    float lastDt = 0;
    // From 2.1 down to 1.01 is 1.09, which at 0.3 a second takes about 3.6 s, so the loop runs
    // well past the end of the decay.
    for (int i = 0; i < 600; ++i) {
        step();
        lastDt = scene->deltaTime();
    }
    EXPECT_LE(gc->currentScale, 1.01f);
    // The decay stops in the first frame at or below 1.01, so the scale can undershoot by no more
    // than one frame's decrease of 0.3 * lastDt.
    EXPECT_GT(gc->currentScale, 1.01f - 0.3f * lastDt);
}

TEST_F(GameFixture, SecondControllerLeavesInstanceButStillRestoresAndSpawns) {
    game::GameController* second = nullptr;
    build({1, 0, 0}, [&](ft::Scene& s, game::GameController& first) {
        auto& other = s.create("Second").add<game::GameController>();
        // The second controller needs a car template of its own to spawn from, so it borrows the
        // first one's. Its levels ask for a single taxi.
        other.fleet().carTemplate = first.fleet().carTemplate;
        other.wallet().taxi.level = 1;
        other.wallet().van.level = other.wallet().bus.level = 0;
        second = &other;
    });
    step();
    EXPECT_TRUE(enterFleet(2));
    EXPECT_EQ(game::GameController::Instance.get(), gc);
    EXPECT_EQ(second->wallet().balance(), 30);
    EXPECT_EQ(all<game::carController>().size(), 2u);
    // Each controller logs the three events of a normal start, so the second one does not hold
    // back its own.
    EXPECT_EQ(events().events().size(), 6u);
}

TEST_F(GameFixture, TaxiPurchaseFromTheDefaults) {
    build({1, 1, 1});
    step();
    gc->wallet().setBalance(130);
    gc->AddTaxi();
    // The price before the purchase is what gets paid: 130 - 100 = 30. Only then does the price
    // rise to 240.
    EXPECT_EQ(gc->wallet().balance(), 30);
    EXPECT_EQ(gc->wallet().taxi.level, 2);
    EXPECT_EQ(gc->wallet().taxi.price, 240);
    EXPECT_EQ(prefs().getFloat("pPrice", 0), 240);
    EXPECT_EQ(prefs().getInt("tLevel", 0), 2);
    // Saved with the purchase, so a crash now cannot pair the new fleet with the old money.
    EXPECT_EQ(prefs().getFloat("totalMoney", 0), 30);
    auto names = eventNames(events());
    // A purchase appends two events, the unlock and then the af_purchase, so they are read from
    // the end of the log, behind those of the start.
    EXPECT_EQ(names[names.size() - 2], "Unlock Taxi 2");
    EXPECT_EQ(names.back(), "af_purchase|af_purchase=Upgrade Taxi 2");
    EXPECT_EQ(events().events()[names.size() - 2].status, ft::ProgressionStatus::Undefined);
    EXPECT_TRUE(enterFleet(4));
}

TEST_F(GameFixture, PriceTableOfEachClass) {
    struct Row {
        void (game::GameController::*buy)();
        game::Wallet::Stock game::Wallet::*stock;
        std::vector<double> prices;  // after the purchases bringing the counter to 2..7
    };
    // Each step adds a fixed amount times the new counter: 70 for taxis, 90 for vans, 140 for
    // buses. For a taxi, 240 + 70 * 3 = 450 and 450 + 70 * 4 = 730.
    const Row rows[] = {
        {&game::GameController::AddTaxi, &game::Wallet::taxi, {240, 450, 730, 1080, 1500, 1990}},
        {&game::GameController::AddVans, &game::Wallet::van, {280, 550, 910, 1360, 1900, 2530}},
        {&game::GameController::AddBus, &game::Wallet::bus, {380, 800, 1360, 2060, 2900, 3880}},
    };
    for (const Row& r : rows) {
        build({1, 1, 1});
        step();
        for (double expected : r.prices) {
            (gc->*r.buy)();
            EXPECT_EQ((gc->wallet().*r.stock).price, expected);
        }
        scene->unload();
    }
}

// At a large balance every purchase still costs its price and every fare still counts to the
// dollar; a 32-bit float gave purchases under about $33M away at $1e15.
TEST_F(GameFixture, LargeBalancesPayEachPriceAndEachFareExactly) {
    // 16777216 is 2^24, above which a 32-bit float no longer holds every whole number. The last
    // value lies just below 2^53, the same limit for a double.
    for (double start : {1e15, 16777216.0, 9007199254740000.0}) {
        SCOPED_TRACE(start);
        build({1, 1, 1});
        step();
        gc->wallet().setBalance(start);
        double paid = 0;
        for (int i = 0; i < 10; ++i) {
            // The price is read before each purchase, since AddTaxi raises it.
            paid += gc->wallet().taxi.price;
            gc->AddTaxi();
        }
        EXPECT_EQ(gc->wallet().balance(), start - paid);
        // The fare is cut to 20 before it is added, as the balance near 2^53 has no room for the
        // fraction.
        gc->AddMoney(20.7);
        EXPECT_EQ(gc->wallet().balance(), start - paid + 20);
        EXPECT_EQ(prefs().getFloat("totalMoney", 0), start - paid + 20);
        scene->unload();
    }
}

TEST_F(GameFixture, PurchasesMoveTheUnlockLevelOnlyFromTheStepBefore) {
    build();
    step();
    // The level is set by hand to isolate the rule: a purchase moves it only from the level
    // directly before its own. Vans lift 2 to 3 but leave 0 alone, and a bus leaves 2 alone.
    gc->wallet().unlockLevel = 0;
    gc->AddVans();
    EXPECT_EQ(gc->wallet().unlockLevel, 0);
    gc->wallet().unlockLevel = 2;
    gc->AddBus();
    EXPECT_EQ(gc->wallet().unlockLevel, 2);
    gc->AddVans();
    EXPECT_EQ(gc->wallet().unlockLevel, 3);
    gc->wallet().unlockLevel = 4;
    gc->AddTaxi();
    EXPECT_EQ(gc->wallet().unlockLevel, 4);
}

TEST_F(GameFixture, PeoplePurchasesSpawnPassengersAndChangeNoPriceOrCounter) {
    build();
    step();
    // Counted after the first step, so people already in the scene are not mistaken for bought
    // ones.
    size_t before = scene->components<game::OPController>().size();
    for (int i = 0; i < 3; ++i) gc->AddOPChatracter();
    step();
    EXPECT_EQ(scene->components<game::OPController>().size(), before + 3);
    EXPECT_EQ(gc->wallet().people.price, 100);
    EXPECT_EQ(gc->wallet().people.level, 1);
    // Buying people writes nothing under the price key it shares with taxis, so a later start
    // would not restore a changed taxi price.
    EXPECT_FALSE(prefs().hasKey("pPrice"));
}
