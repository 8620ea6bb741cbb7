// Cars come into the town at reset points no car stands on, one at a time.
#include "RideFixture.h"
#include "engine/physics/Physics.h"

using fixture::RideFixture;
using fixture::Stage;

namespace {

// Checks that bought, restored and repaired cars enter at free reset points without wrecking one
// another. Tests either keep the stage's own reset points or replace them through buildWithResets,
// then step the scene and compare the cars present, those waiting in carEntry and the wrecks.
class EntryTest : public RideFixture {
protected:
    // The stage with reset points every 60 units along the road, on the far lane.
    void buildWithResets(const Stage& stage = {}) {
        build(stage, [](ft::Scene& s, game::GameController& g) {
            g.places().resetPoints.clear();
            // Ten points, from x = -270 to 270.
            for (int i = 0; i < 10; ++i)
                g.places().resetPoints.emplace_back(point(s, "Reset", {-270.0f + 60 * i, 0, -6}));
        });
    }
    std::vector<game::carController*> cars() { return all<game::carController>(); }
    int wrecks() {
        int n = 0;
        for (auto* c : cars()) n += !c->inPlay();
        // A removed wreck is no longer among the cars but sits in the repair queue, so both are
        // added up.
        return n + static_cast<int>(gc->fleet().repairQueue().size());
    }
    static void park(game::carController& c, ft::Vec3 at) {
        c._agent->setEnabled(false);
        c.object().setPosition(at);
    }
};

TEST_F(EntryTest, ABoughtCarWaitsUntilItsResetPointIsFree) {
    build({1, 0, 0});
    startFleet();
    game::carController& first = *cars()[0];
    ft::Vec3 reset = gc->places().resetPoints[0]->position();
    park(first, reset);
    step();
    gc->AddTaxi();
    run(1);
    // The purchase counts at once, although the car itself still has to wait.
    EXPECT_EQ(gc->wallet().taxi.level, 2);
    EXPECT_EQ(cars().size(), 1u) << "the new car came in on top of the one standing there";
    EXPECT_EQ(gc->carEntry().waiting(), 1u);
    EXPECT_TRUE(first.inPlay());

    park(first, {120, 0, 0});
    ASSERT_GE(stepUntil([&] { return cars().size() == 2; }, 30), 0);
    EXPECT_EQ(wrecks(), 0);
    EXPECT_LT(ft::distance(cars()[1]->object().position(), reset), 2);
}

TEST_F(EntryTest, ARestoredFleetEntersOverAFewSecondsWithoutAWreck) {
    // Saved before the build, so that the fleet is restored from it.
    prefs().setInt("tLevel", 8);
    buildWithResets();
    step(2);
    EXPECT_LT(cars().size(), 4u) << "the whole fleet came in at once";
    run(3);
    ASSERT_EQ(cars().size(), 8u);
    EXPECT_EQ(wrecks(), 0);
}

TEST_F(EntryTest, ARepairedCarComesInAtItsResetPointNotAtTheController) {
    buildWithResets();
    step();
    gc->object().setPosition({20, 0, 6});
    game::carController& standing = spawnCar(1);
    step();
    // Occupies the controller's position, so a repaired car appearing there would collide with
    // this one.
    park(standing, gc->object().position());
    gc->fleet().stageRepairs({0});
    gc->AddRePairableCars(0);
    run(1);
    ASSERT_EQ(cars().size(), 2u);
    for (auto* c : cars()) EXPECT_TRUE(c->inPlay()) << "the repaired car was a body at the controller for a frame";
}

TEST_F(EntryTest, ABigRestoredFleetNeverPilesUpInOnePlace) {
    prefs().setInt("tLevel", 150);
    buildWithResets();
    auto* physics = scene->system<ft::Physics>();
    size_t most = 0;
    for (int k = 0; k < 120; ++k) {
        step();
        // The peak over all steps is kept, as a pile-up could be gone by the last one. With all
        // 150 cars in one place there would be 150 * 149 / 2 = 11175 pairs.
        most = std::max(most, physics->stats().contacts);
    }
    EXPECT_LE(cars().size(), 20u);
    EXPECT_LT(most, 200u) << "cars overlap: open pairs grow with the square of the fleet";
}

}  // namespace
