/*
 * Plays a passenger's ride frame by frame, from the hire to the payment, along with the cases that
 * refuse it or cut it short. A passenger stops at a spot, whose collider is off while the spot is
 * held; the car's ChangeMode books it, and it walks over, becomes an inactive child of the car and
 * gives the car a drop location. Near that location it gets out, pays into the wallet and walks to
 * a doorway, where a newcomer replaces it. These steps hang on simulated time, so the tests wait
 * with run or runUntil and must act inside the right window.
 */
#include "RideFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Animator.h"

using fixture::CarMode;
using fixture::Choice;
using fixture::Mode;
using fixture::RideFixture;

namespace {

// Leaves out the height, because a boarding passenger takes the car's place on the ground but
// keeps its own height.
ft::Vec3 flat(ft::Vec3 v) { return {v.x, 0, v.z}; }

// The face can appear under either name, so finding one of them is enough.
bool anyHappyFace(ft::Scene& s) { return s.find("Happy") || s.find("Star"); }

}  // namespace

TEST_F(RideFixture, HireOfAPassengerWhoIsNotWaitingChangesNothing) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& walker = spawnPassenger();
    run(1);
    // The refusal must come before anything is switched off: a hire turns off the spline walk and
    // the collider, and a walker that lost them without a car would be stranded.
    EXPECT_FALSE(walker.HireMode(car.object()));
    EXPECT_FALSE(car.rider);
    EXPECT_TRUE(walker.m_splineController->enabled());
    EXPECT_TRUE(walker.object().get<ft::CapsuleCollider>()->enabled());
    // Two more seconds, to show that the refused call left no delayed shrinking or boarding
    // behind.
    run(2);
    EXPECT_EQ(walker.m_crtMode, Mode::WalkMode);
    EXPECT_TRUE(walker.object().activeSelf());
    EXPECT_EQ(walker.object().parent(), nullptr);
    EXPECT_FALSE(anyHappyFace(*scene));
}

TEST_F(RideFixture, HiredPassengerWalksToWhereTheCarStoodAndBoardsIt) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& p = waitingPassenger();
    float height = p.object().position().y;
    car.ChangeMode(p.object());
    double hired = now();
    // The walk ends at this point, which is taken at the hire and not read from the car later.
    ft::Vec3 stood = car.object().position();

    // All of this holds as soon as ChangeMode returns, before a frame runs. The pending ResetMode
    // has to be cancelled too, or the give-up would strike during the walk to the car.
    EXPECT_EQ(car.carMode, CarMode::Booked);
    EXPECT_EQ(car.rider.get(), &p.object());
    EXPECT_FALSE(p.m_splineController->enabled());
    EXPECT_FALSE(p.targetArrow->enabled());
    EXPECT_FALSE(p.object().get<ft::CapsuleCollider>()->enabled());
    EXPECT_FALSE(p.isInvoking("ResetMode"));

    // Panel and ring shrink, the spot frees, a happy face shows and the walk to the car begins.
    run(0.35f);
    EXPECT_FALSE(p.infoPanel->activeSelf());
    EXPECT_TRUE(spotCollider().enabled());
    EXPECT_TRUE(anyHappyFace(*scene));
    EXPECT_FLOAT_EQ(p.m_animator->getFloat("MoveSpeed"), 0.3f);

    // Going inactive is the sign of boarding, 1.6 s after the hire.
    ASSERT_TRUE(runUntil([&] { return !p.object().activeSelf(); }, 2));
    EXPECT_NEAR(now() - hired, 1.6, 3 * fixture::kDt);
    EXPECT_EQ(p.object().parent(), &car.object());
    EXPECT_NEAR(ft::distance(flat(p.object().position()), flat(stood)), 0, 1e-3);
    EXPECT_FLOAT_EQ(p.object().position().y, height);

    // Boarded: the car has its drop location and shows it.
    ft::SceneObject& drop = dropOf(car);
    EXPECT_TRUE(drop.activeSelf());
    EXPECT_TRUE(car.infoPanel->activeSelf());
    EXPECT_EQ(car.locationName->text, gc->places().dropNames[car.crtDistanceNumber]);
    EXPECT_EQ(car.locationIcon->sprite, gc->places().dropIcons[car.crtDistanceNumber]);
    EXPECT_EQ(drop.get<ft::OffscreenMarker>()->icon, gc->places().dropIcons[car.crtDistanceNumber]);
    EXPECT_TRUE(runUntil([&] { return agentOn(car) && pathOn(car); }, 0.4f));
}

TEST_F(RideFixture, PassengerHiredWhileItsPanelStillShrinksFromAGiveUpStillBoards) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& p = waitingPassenger();
    // Calling ResetMode directly starts the give-up without the long wait; 0.1 s later the panel
    // is still shrinking and the passenger can still be hired.
    p.ResetMode();
    run(0.1f);
    car.ChangeMode(p.object());
    EXPECT_EQ(car.carMode, CarMode::Booked);
    ASSERT_TRUE(runUntil([&] { return !p.object().activeSelf(); }, 2));
    EXPECT_EQ(p.object().parent(), &car.object());
    // The interrupted give-up must not switch the spline walk back on once the passenger is in the
    // car.
    EXPECT_FALSE(p.m_splineController->enabled());
}

TEST_F(RideFixture, SpotLeftByAPassengerHiredDuringItsGiveUpStaysWithTheNextOneThere) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& first = waitingPassenger();
    // Spawned ahead of time, so that it is already on its way and can reach the spot before the
    // first passenger's give-up would release it.
    game::OPController& next = spawnPassenger();
    run(1);
    first.ResetMode();
    double gaveUp = now();
    step();
    car.ChangeMode(first.object());
    ASSERT_TRUE(runUntil([&] { return spotCollider().enabled(); }, 1)) << "the boarding frees the spot";
    ASSERT_TRUE(stopAtSpot(next));
    // Guards the test itself: if the next passenger stopped later than this, the old release would
    // already have passed and the checks below would prove nothing.
    ASSERT_LT(now() - gaveUp, 3.5) << "the next passenger must stop before the give-up's own release";
    // Long enough to go past the moment of the first passenger's delayed release, which must now
    // leave the spot alone.
    run(4);
    EXPECT_TRUE(next.isWaiting());
    EXPECT_FALSE(spotCollider().enabled()) << "the spot is held by the next passenger";
}

// The whole ride to payment, for the smallest and the largest number a passenger can draw.
TEST_F(RideFixture, DeliveredPassengerPaysTheFareWithCoinsAndIsReplaced) {
    // Number 0 pays with 3 coins and number 3 with 12. The fares carry a fraction to show that
    // only whole units are paid: 100.7 gives 100, and 2000.9 gives 2000, written as +$2K.
    struct Row {
        int level, carNumber;
        Choice wish;
        int number, coins;
        float fare;
        const char* pop;
    };
    for (const Row& row :
         {Row{0, 0, Choice::Taxi, 0, 3, 100.7f, "+$100"}, Row{4, 2, Choice::Bus, 3, 12, 2000.9f, "+$2K"}}) {
        SCOPED_TRACE(row.coins);
        build();
        step();
        gc->wallet().unlockLevel = row.level;
        // Both prices get the row's fare, so the payment does not depend on which of them applies.
        gc->start_price_dubeX = gc->start_price_dubeXXL = row.fare;
        game::OPController* p = &waitingPassenger();
        // The wanted class is drawn at random, so passengers are replaced until one wants the
        // row's class, with 30 tries as the bound. A destroyed passenger does not free its spot,
        // so the collider is turned on by hand; otherwise the next one could not stop there.
        for (int tries = 0; tries < 30 && p->wantedClass != row.wish; ++tries) {
            scene->destroy(p->object());
            spotCollider().setEnabled(true);
            p = &waitingPassenger();
        }
        ASSERT_EQ(p->crt_car_number, row.number);
        game::carController& car = spawnCar(row.carNumber);
        step();
        hire(car, *p);

        // p dangles once the passenger is destroyed at the doorway; this reference turns empty
        // instead and is the one to ask from then on.
        ft::Ref<ft::SceneObject> passenger(p->object());
        ft::Vec3 doorway = dropOf(car).child(2)->position();
        float money = gc->wallet().balance();
        placeNearDrop(car);
        ASSERT_TRUE(runUntil([&] { return p->object().activeSelf(); }, 1));
        double out = now();
        EXPECT_EQ(p->object().parent(), nullptr);

        // Paid 0.4 to 2 s after getting out: the fare's whole units, saved at once, while the
        // passenger is still on its way.
        ASSERT_TRUE(runUntil([&] { return gc->wallet().balance() != money; }, 2.1f));
        EXPECT_GE(now() - out, 0.4 - fixture::kDt);
        EXPECT_LE(now() - out, 2 + fixture::kDt);
        EXPECT_EQ(gc->wallet().balance(), money + std::floor(row.fare));
        EXPECT_EQ(prefs().getFloat("totalMoney", -1), gc->wallet().balance());
        EXPECT_TRUE(passenger);
        // The fare written over the passenger as it pays, gone before the coins land.
        ft::SceneObject* pop = scene->find("FarePop");
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->get<ft::Text>()->text, row.pop);
        EXPECT_GT(pop->position().y, p->object().position().y);
        ft::Ref<ft::SceneObject> popRef(*pop);

        // Each coin flies to a height of 60 to 90, stands there 0.3 s and is gone.
        std::vector<ft::SceneObject*> coins = scene->findAll("Coin");
        ASSERT_EQ(coins.size(), static_cast<size_t>(row.coins));
        double paid = now();
        // gone stays at -1 while the coin exists, and settled is the last time its height changed.
        // It starts at the moment of payment, in case the coin never moves.
        struct Flight {
            ft::Ref<ft::SceneObject> coin;
            float y = 0;
            double settled = 0, gone = -1;
        };
        std::vector<Flight> flights;
        for (auto* c : coins) flights.push_back({c, c->position().y, paid});
        // The longest flight is 3 s and the stand 0.3 s, so by 3.5 s every coin must be gone.
        while (now() - paid < 3.5) {
            step();
            for (Flight& f : flights) {
                if (f.gone >= 0) continue;
                // Tested before the position is read, since the step just run may have destroyed
                // the coin.
                if (!f.coin) {
                    f.gone = now();
                    continue;
                }
                float y = f.coin->position().y;
                if (y != f.y) f.settled = now();
                f.y = y;
            }
        }
        EXPECT_FALSE(popRef);
        for (const Flight& f : flights) {
            EXPECT_GE(f.y, 60);
            EXPECT_LE(f.y, 90);
            ASSERT_GE(f.gone, 0);
            EXPECT_GE(f.gone - paid, 0.7 + 0.3 - fixture::kDt);
            EXPECT_LE(f.gone - paid, 3 + 0.3 + fixture::kDt);
            EXPECT_NEAR(f.gone - f.settled, 0.3, 2 * fixture::kDt);
        }

        // After its 7 s walk to the doorway it is gone, and a newcomer takes its place.
        ft::Vec3 last;
        // The position is noted each frame because it cannot be asked for afterwards. At least 0.4
        // + 3.5 s have passed since the passenger got out, so about 3.1 s of the 7 remain at most
        // and 4 is enough.
        ASSERT_TRUE(runUntil(
            [&] {
                if (passenger) last = passenger->position();
                return !passenger;
            },
            4));
        EXPECT_NEAR(now() - out, 7, 2 * fixture::kDt);
        EXPECT_NEAR(ft::distance(last, doorway), 0, 1e-3);
        auto people = all<game::OPController>();
        // Exactly one passenger: the old one has gone and the newcomer still stands at the
        // controller's position, where it was spawned.
        ASSERT_EQ(people.size(), 1u);
        EXPECT_EQ(people[0]->object().position(), gc->object().position());
        // The next row builds its own scene and must not find this one's passengers or coins.
        scene->unload();
    }
}

TEST_F(RideFixture, ACarWreckedWhileItsPassengerWalksToItTakesNobodyAndNoDropLocation) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& p = waitingPassenger();
    ft::Ref<game::OPController> rider(&p);
    car.ChangeMode(p.object());
    run(1.5f);  // the walk to the car ends at 1.6 s
    // Not yet a child of the car, so the crash falls within the last 0.1 s of the walk, just
    // before boarding.
    ASSERT_FALSE(p.object().parent());
    ft::SceneObject& other = point(*scene, "Other Car", car.object().position());  // a body on the car layer
    other.setLayer(6);
    other.add<ft::RigidBody>();
    other.add<ft::BoxCollider>(ft::Vec3{4, 4, 8});
    ASSERT_TRUE(runUntil([&] { return !car.inPlay(); }, 0.2f));
    // Every one of the 240 frames is checked, so a drop location that shows only briefly is caught
    // as well.
    for (int k = 0; k < 4 * 60; ++k) {
        step();
        for (auto& d : gc->places().drops) ASSERT_FALSE(d->activeSelf()) << "frame " << k;
    }
    // The passenger is removed too, and is not left standing beside the wreck.
    EXPECT_FALSE(rider);
}

TEST_F(RideFixture, AWreckedCarIsOfferedNobody) {
    build({1, 0, 0});
    startFleet();
    game::carController& car = *all<game::carController>()[0];
    game::OPController& p = waitingPassenger();
    car.object().child(0)->setActive(false);  // as the crash leaves it
    car.ChangeMode(p.object());
    // The offer is turned down before either side changes, so the passenger goes on waiting and
    // another car can still take it.
    EXPECT_FALSE(car.rider);
    EXPECT_NE(car.carMode, CarMode::Booked);
    EXPECT_TRUE(p.isWaiting());
}
