/*
 * Follows passengers through their life in town: sliding in, walking a route, stopping at a spot,
 * showing a wish and fare, then being hired or giving up and walking on until they leave. The
 * fixture builds the scene and steps time, and the tests then check the passenger's mode, panel,
 * arrow and route follower. The spot's collider is the state passengers share: it is disabled
 * while one holds the spot and enabled when the spot is free. A test that needs several waiting
 * passengers must therefore free the spot between them.
 */
#include <set>

#include "RideFixture.h"
#include "engine/ui/Image.h"
#include "engine/view/Animator.h"
#include "engine/ui/Text.h"

using fixture::Choice;
using fixture::Mode;
using fixture::RideFixture;

namespace {

// Sends a waiting passenger on and lets its spot free up again, so the next one can stop there.
void clearSpot(game::OPController& p, ft::SphereCollider& spot) {
    // Destroying the passenger here skips the giving up that would free the spot, so the collider
    // is enabled by hand.
    p.object().scene().destroy(p.object());
    spot.setEnabled(true);
}

}  // namespace

TEST_F(RideFixture, WalkerPassesASpotAnotherPassengerHolds) {
    build();
    game::OPController& first = waitingPassenger();
    EXPECT_FALSE(spotCollider().enabled());
    EXPECT_EQ(first.lookAtObject.get(), &spot());

    game::OPController& second = spawnPassenger();
    run(1);
    // At a free spot, four passes would most likely stop the walker at least once; they end
    // before the first passenger may give up.
    for (int pass = 0; pass < 4; ++pass) {
        // Checked before each pass, since a free spot would make the crossing prove nothing.
        ASSERT_TRUE(first.isWaiting());
        EXPECT_TRUE(crossSpot(second)) << "pass " << pass;
    }
    EXPECT_EQ(second.m_crtMode, Mode::WalkMode);
    EXPECT_FALSE(second.isWaiting());
}

// The walk animation reads these two parameters; a passenger that never sets them slides about
// in its idle pose.
TEST_F(RideFixture, AnimatorWalksAtHalfTheSpeedOnTheGroundAndStandsStillAtTheSpot) {
    build();
    game::OPController& p = spawnPassenger();
    run(1);  // landed
    ft::Animator& anim = *p.object().get<ft::Animator>();
    EXPECT_TRUE(anim.getBool("Grounded"));
    // The parameter is half of m_Speed while walking and must drop to exactly 0 at the spot.
    EXPECT_FLOAT_EQ(anim.getFloat("MoveSpeed"), p.m_Speed * 0.5f);
    ASSERT_TRUE(stopAtSpot(p));
    EXPECT_EQ(anim.getFloat("MoveSpeed"), 0);
    EXPECT_TRUE(anim.getBool("Grounded"));
}

TEST_F(RideFixture, WishAndFareFollowTheUnlockLevel) {
    struct Expect {
        Choice choice;
        const char* icon;
        const char* label;
    };
    // By the number drawn: 0 and 1 both ask for a taxi.
    const Expect byNumber[] = {{Choice::Taxi, "taxi", "$100"},
                               {Choice::Taxi, "taxi", "$100"},
                               {Choice::Van, "van", "$250"},
                               {Choice::Bus, "bus", "$2000"}};
    // Indexed by the drawn number, like byNumber. The van's 250 is set in the loop below; the
    // other prices stay as build() leaves them.
    const float fares[] = {100, 100, 250, 2000};
    struct Row {
        int level;
        std::set<int> numbers;  // every number the level can draw
    };
    for (const Row& row : {Row{0, {0}}, Row{2, {0, 1}}, Row{3, {0, 1, 2}}, Row{4, {0, 1, 2, 3}}}) {
        build();
        gc->start_price_dubeXL = 250;
        gc->wallet().unlockLevel = row.level;
        std::set<int> seen;
        // Six draws per possible number make it unlikely that one never turns up. At level 4 that
        // is 24 draws, and with even odds a given number is missed about once in a thousand runs.
        for (int draw = 0; draw < 6 * static_cast<int>(row.numbers.size()); ++draw) {
            game::OPController& p = waitingPassenger();
            int n = p.crt_car_number;
            ASSERT_TRUE(row.numbers.count(n)) << "level " << row.level << " drew " << n;
            seen.insert(n);
            EXPECT_EQ(p.wantedClass, byNumber[n].choice) << n;
            EXPECT_EQ(p.car_icone->sprite, byNumber[n].icon) << n;
            EXPECT_EQ(p.priceTxt->text, byNumber[n].label) << n;
            EXPECT_EQ(p.currentMoneyAmount, fares[n]) << n;
            // The next waitingPassenger() needs a free spot to stop at.
            clearSpot(p, spotCollider());
        }
        EXPECT_EQ(seen, row.numbers) << "level " << row.level;
        scene->unload();
    }
}

TEST_F(RideFixture, FareLabelIsTheFareAsStoredNotShortened) {
    for (auto [fare, label] : {std::pair{2000.0f, "$2000"}, {1500000.0f, "$1500000"}, {12.5f, "$12.5"}}) {
        build();
        // Level 0 can draw only number 0, a taxi, so start_price_dubeX is certain to be the fare
        // on the label.
        gc->wallet().unlockLevel = 0;
        gc->start_price_dubeX = fare;
        game::OPController& p = waitingPassenger();
        EXPECT_EQ(p.priceTxt->text, label);
        scene->unload();
    }
}

TEST_F(RideFixture, WithoutACarThePassengerGivesUpTwentyToThirtySecondsAfterItsPanelShows) {
    build();
    std::set<int> waits;
    for (int i = 0; i < 3; ++i) {
        game::OPController& p = waitingPassenger();
        double shown = now();
        // The arrow going off marks the moment of giving up. The limit of 31 s leaves a second
        // beyond the longest wait.
        ASSERT_TRUE(runUntil([&] { return !p.targetArrow->enabled(); }, 31));
        double waited = now() - shown;
        EXPECT_GE(waited, 20 - fixture::kDt);
        EXPECT_LE(waited, 30 + fixture::kDt);
        // Kept in tenths of a second, so 23.47 s is stored as 234 and tiny timing differences do
        // not count as different waits.
        waits.insert(static_cast<int>(waited * 10));
        clearSpot(p, spotCollider());
    }
    EXPECT_GT(waits.size(), 1u) << "the wait is drawn anew for every passenger";
}

TEST_F(RideFixture, GivingUpFreesTheSpotAfterThreePointSevenSecondsAndTheWalkerNeverStopsAgain) {
    build();
    game::OPController& p = waitingPassenger();
    double began = now();
    p.ResetMode();
    EXPECT_FALSE(p.targetArrow->enabled());
    // The timed call must be cancelled as well, or the passenger would give up a second time while
    // walking on.
    EXPECT_FALSE(p.isInvoking("ResetMode"));

    // The panel shrinks for 0.3 s, then the passenger walks on under a sad face.
    ASSERT_TRUE(runUntil([&] { return !p.infoPanel->activeSelf(); }, 1));
    EXPECT_NEAR(now() - began, 0.3, 2 * fixture::kDt);
    ft::SceneObject* sad = scene->find("Sad");
    ASSERT_NE(sad, nullptr);
    EXPECT_FLOAT_EQ(sad->position().y, 15);
    EXPECT_FLOAT_EQ(sad->localScale().x, 10.7f);
    EXPECT_TRUE(p.m_splineController->enabled());
    EXPECT_EQ(p.m_splineController->speed, p.m_Speed);
    // It walks on still in CarMode, not WalkMode, so the mode alone does not tell whether a
    // passenger is standing; isWaiting() and the follower have to be checked too.
    EXPECT_EQ(p.m_crtMode, Mode::CarMode);

    ASSERT_TRUE(runUntil([&] { return spotCollider().enabled(); }, 4));
    EXPECT_NEAR(now() - began, 3.7, 2 * fixture::kDt);

    // The spot is free again by now, so these passes show that the passenger itself refuses to
    // stop.
    for (int pass = 0; pass < 6; ++pass) EXPECT_TRUE(crossSpot(p)) << "pass " << pass;
    EXPECT_FALSE(p.targetArrow->enabled());
    EXPECT_FALSE(p.infoPanel->activeSelf());
}

TEST_F(RideFixture, GivingUpWhileWalkingChangesNothing) {
    build();
    game::OPController& walker = spawnPassenger();
    run(1);
    // In WalkMode there is no wait to end, so the call must leave the follower running and the
    // passenger able to stop later.
    walker.ResetMode();
    EXPECT_TRUE(walker.m_splineController->enabled());
    EXPECT_TRUE(stopAtSpot(walker)) << "a walker told to give up still stops later";
}

TEST_F(RideFixture, StopDuringTheLastMomentsOfTheArrivalStillShowsThePanel) {
    build();
    // A newcomer placed level with the spot slides in sideways and reaches it just before it lands.
    for (int attempt = 0; attempt < 20; ++attempt) {
        game::OPController& p = spawnPassenger();
        step();
        // One step has already run since the spawn, so the start is set back by that step.
        double started = now() - fixture::kDt;
        p.m_splineController->setPosition(0.5f);
        double stopped = -1;
        // Half a step of slack keeps rounding from ending the loop a frame before 0.7 s.
        while (now() - started < 0.7 + fixture::kDt / 2) {
            step();
            if (stopped < 0 && p.m_crtMode == Mode::CarMode) stopped = now() - started;
        }
        // This newcomer did not stop while arriving, so it is removed and another one tried.
        if (stopped < 0) {
            scene->destroy(p.object());
            step();
            continue;
        }
        EXPECT_GT(stopped, 0.4);
        EXPECT_LT(stopped, 0.7);
        run(1);
        EXPECT_TRUE(p.isWaiting());
        EXPECT_TRUE(p.infoPanel->activeSelf());
        EXPECT_FALSE(p.priceTxt->text.empty());
        return;
    }
    FAIL() << "no newcomer stopped during its arrival";
}

TEST_F(RideFixture, SomeoneWhoGaveUpLeavesTheTownLaterAndANewPassengerComes) {
    build();
    game::OPController& p = waitingPassenger();
    // The reference turns false once the passenger is destroyed, so it can still be tested after
    // the raw pointer has become useless.
    ft::Ref<game::OPController> gaveUp(&p);
    size_t before = all<game::OPController>().size();
    p.ResetMode();
    // Brackets the departure between 44 and 46 s after giving up.
    run(44);
    EXPECT_TRUE(gaveUp);
    run(2);
    EXPECT_FALSE(gaveUp);
    // The count was taken with the leaver still present, so an equal count means someone has
    // replaced it.
    EXPECT_EQ(all<game::OPController>().size(), before);
}

TEST_F(RideFixture, APassengerHiredWhileGivingUpDoesNotLeaveFromTheCar) {
    build();
    game::carController& car = spawnCar(0);
    startFleet();
    game::OPController& p = waitingPassenger();
    // Fixes the wish, so the hire does not depend on which number was drawn.
    p.wantedClass = Choice::Taxi;
    ft::Ref<game::OPController> rider(&p);
    p.ResetMode();
    step(3);  // the panel is still shrinking, so the hire still takes
    hire(car, p);
    // Runs past the 44 to 46 s after which someone who gave up leaves, so a departure left pending
    // would destroy the rider inside the car.
    run(50);
    ASSERT_TRUE(rider);
    // A rider is hidden and parented to the car, not destroyed.
    EXPECT_FALSE(rider->object().activeSelf());
    EXPECT_EQ(rider->object().parent(), &car.object());
}

TEST_F(RideFixture, APassengerThatStopsBeforeItHasARouteKeepsItsSpotAndWaits) {
    build();
    game::OPController* p = stoppedOnArrival(spot().position());
    ASSERT_NE(p, nullptr);
    // The landing must not put the passenger on a route and start it walking, which would leave
    // the spot with nobody at it.
    run(2);  // past the landing
    EXPECT_EQ(p->m_crtMode, Mode::CarMode);
    EXPECT_FALSE(p->m_splineController->enabled());
    EXPECT_TRUE(p->isWaiting());
    EXPECT_FALSE(spotCollider().enabled());
    EXPECT_LT(ft::distance(p->object().position(), spot().position()), 3);
}

TEST_F(RideFixture, APassengerWhoGivesUpBeforeItLandsNeverStopsAgain) {
    build();
    game::OPController* p = stoppedOnArrival(spot().position());
    ASSERT_NE(p, nullptr);
    // The limit lies just under the 0.7 s arrival, so the passenger gives up while still sliding
    // in and without a route.
    ASSERT_TRUE(runUntil([&] { return p->isWaiting(); }, 0.69f)) << "the panel shows before the landing";
    p->ResetMode();
    run(5);  // landed, walked on, and the spot is free again
    EXPECT_EQ(p->m_crtMode, Mode::CarMode);
    ASSERT_TRUE(p->m_splineController->hasSpline()) << "it walks on along a route";
    for (int pass = 0; pass < 6; ++pass) EXPECT_TRUE(crossSpot(*p)) << "pass " << pass;
    EXPECT_FALSE(p->infoPanel->activeSelf());
}

TEST_F(RideFixture, WalkingOnStartsFromWhereThePassengerStands) {
    // A second spot across the slide-in of a newcomer placed level with it, far off its route.
    build({}, [](ft::Scene& s, game::GameController&) {
        auto& far = point(s, "Far Spot", {0, 0.3f, -20});
        far.setLayer(7);
        far.add<ft::SphereCollider>(2.5f).setTrigger(true);
        point(s, "Faces", {0, 0, -10}, &far);
    });
    ft::SceneObject& far = *scene->find("Far Spot");
    game::OPController* p = nullptr;
    for (int attempt = 0; attempt < 30 && !p; ++attempt) {
        game::OPController& q = spawnPassenger();
        step();
        q.m_splineController->setPosition(0.5f);
        run(0.8f);
        // Only a stop at the far spot counts; the town's usual spot could have caught the newcomer
        // instead.
        if (q.lookAtObject.get() == &far) p = &q;
        else scene->destroy(q.object());
    }
    ASSERT_NE(p, nullptr) << "no newcomer stopped at the far spot";
    ASSERT_TRUE(runUntil([&] { return p->isWaiting(); }, 2));
    ft::Vec3 stood = p->object().position();
    p->ResetMode();
    ASSERT_TRUE(runUntil([&] { return p->m_splineController->enabled(); }, 1));
    float longest = 0;
    ft::Vec3 last = stood;
    for (int k = 0; k < 120; ++k) {
        step();
        // Keeps the longest move made in a single step. The far spot is at z -20 and the route
        // near z 16, so snapping back onto the route would show as a step of about 36, far over
        // the limit of 2.
        longest = std::max(longest, ft::distance(last, p->object().position()));
        last = p->object().position();
    }
    EXPECT_LT(longest, 2) << "a passenger walking on jumped";
    EXPECT_LT(std::fabs(p->object().position().z - 16), 1) << "it is back on its route";
}

TEST_F(RideFixture, SomeoneLeavingTheTownFreesItsSpotAndShrinksAwayInView) {
    build();
    game::OPController* p = stoppedOnArrival(spot().position());
    ASSERT_NE(p, nullptr);
    ft::Ref<game::OPController> leaver(p);
    bool shrank = false;
    // Nobody hires this passenger, so it waits 20 to 30 s and leaves up to 46 s after that, about
    // 76 s in all and within the limit of 90.
    ASSERT_TRUE(runUntil(
        [&] {
            // The reference is tested first because the passenger may already be gone. A scale
            // strictly between 0 and 0.9 has to be seen on some step, which a sudden removal would
            // never show.
            if (leaver && leaver->object().localScale().x < 0.9f && leaver->object().localScale().x > 0) shrank = true;
            return !leaver;
        },
        90));
    EXPECT_TRUE(shrank) << "it vanished in view";
    EXPECT_TRUE(spotCollider().enabled());
}
