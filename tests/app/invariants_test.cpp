// The checker the soak runs after every frame: quiet while the game plays itself, and loud for
// each rule once the rule is broken by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/harness/Invariants.h"
#include "app/Session.h"
#include "engine/scene/Scene.h"
#include "game/core/GameController.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace {

namespace fs = std::filesystem;

// Opens a fresh headless session that plays itself from a fixed seed. The tests play it to a
// running town, break one rule by hand and then call the checker directly, mostly without a frame
// in between, so the game has no chance to repair the damage first.
class InvariantsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so SetUp clears it before use.
    fs::path dir = fs::temp_directory_path() / ("faretown-invariants-" + std::to_string(::getpid()));
    // Declared before session, which is given both streams by reference: members are destroyed in
    // reverse order, so the streams outlive it.
    std::ostringstream out, err;
    std::unique_ptr<app::Session> session;

    void SetUp() override {
        fs::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 11;
        o.dataDir = dir.string();
        session = std::make_unique<app::Session>(o, out, err);
        std::string error;
        ASSERT_TRUE(session->open(error)) << error;
    }
    void TearDown() override {
        // The session has to be gone before its data directory is removed.
        session.reset();
        fs::remove_all(dir);
    }

    ft::Scene& scene() { return *session->runtime().scene(); }
    // Valid only once the controller has started, so the tests call playTo before they use it.
    game::GameController& gc() { return *game::GameController::Instance; }

    // Plays until the town's controller has started, checking every frame on the way.
    void playTo(app::InvariantChecker& checker, int frames) {
        // Frames are a sixtieth of a second, so a count of 120 is two seconds of play.
        for (int f = 0; f < frames; ++f) {
            session->frame(1.0f / 60);
            ASSERT_EQ(checker.afterFrame(session->runtime()), "") << "frame " << f;
        }
    }
};

TEST_F(InvariantsTest, QuietWhileTheGamePlaysItself) {
    app::InvariantChecker checker;
    playTo(checker, 60 * 40);
    // Shows that the quiet came from real checks: of 2400 frames more than 2280 must have been
    // examined, which leaves just under two seconds for the start.
    EXPECT_GT(checker.framesChecked(), 60 * 38);
    EXPECT_GT(checker.mostObjects(), 100u);
}

TEST_F(InvariantsTest, MoneyBelowZeroOrNotANumber) {
    app::InvariantChecker checker;
    playTo(checker, 120);
    gc().wallet().setBalance(-100);
    EXPECT_EQ(checker.afterFrame(session->runtime()), "totalMoney is -100.000000");
    // NaN compares false with every number, so a test for below zero alone would miss it. Its
    // printed form differs between platforms, so only the start of the message is matched.
    gc().wallet().setBalance(NAN);
    EXPECT_NE(checker.afterFrame(session->runtime()).find("totalMoney is"), std::string::npos);
}

TEST_F(InvariantsTest, ADropLocationLitWithoutACarryingCarTwoFramesRunning) {
    app::InvariantChecker checker;
    playTo(checker, 120);
    // No frame runs between the two checks below, so the scene is the same for both. The differing
    // answers come from what the checker remembers of its previous call.
    gc().places().drops[2]->setActive(true);
    EXPECT_EQ(checker.afterFrame(session->runtime()), "");  // the frame it lights, before any panel grows
    EXPECT_EQ(checker.afterFrame(session->runtime()),
              "drop location 2 is active with 0 cars carrying a passenger to it");
}

TEST_F(InvariantsTest, ARepairPanelThatDoesNotFollowTheQueue) {
    app::InvariantChecker checker;
    playTo(checker, 120);
    gc().fleet().queueWreck(1);
    EXPECT_EQ(checker.afterFrame(session->runtime()), "");  // the panel follows in the next frame
    EXPECT_EQ(checker.afterFrame(session->runtime()), "the repair panel is hidden with 1 cars waiting for repair");
    // Sets the stage to 2 while the queue still holds one car. This mismatch is reported at the
    // first check, without a frame of grace.
    gc().fleet().stageRepairs(gc().fleet().repairQueue(), 2);
    EXPECT_EQ(checker.afterFrame(session->runtime()), "crt_repair_car_Number is 2 with 1 cars in rapirAbleCars");
}

TEST_F(InvariantsTest, ACarOutsideTheTownOrNowhere) {
    app::InvariantChecker checker;
    playTo(checker, 120);
    ft::SceneObject& car = scene().components<game::carController>().front()->object();
    // Checked straight after the move, before a frame could drive the car elsewhere.
    car.setPosition({5000, 0, 0});
    EXPECT_NE(checker.afterFrame(session->runtime()).find(car.name + " is outside the town"), std::string::npos);
    car.setPosition({NAN, 0, 0});
    EXPECT_NE(checker.afterFrame(session->runtime()).find(car.name + " is at (nan"), std::string::npos);
}

TEST_F(InvariantsTest, AWishShownPastTheGiveUpTime) {
    app::InvariantLimits limits;
    // Half a second is 30 frames, so the loop of at most 60 frames below has ample room to pass
    // the limit.
    limits.wishSeconds = 0.5;
    app::InvariantChecker checker(limits);
    playTo(checker, 70);  // the town is up, nobody waits yet
    game::OPController* p = scene().components<game::OPController>().front();
    std::string found;
    for (int f = 0; f < 60 && found.empty(); ++f) {
        p->infoPanel->setActive(true);  // held up by hand, as a lost timer would leave it
        session->frame(1.0f / 60);
        // Set again after the frame, because the game may have hidden the panel during it and the
        // checker has to find it shown.
        p->infoPanel->setActive(true);
        found = checker.afterFrame(session->runtime());
    }
    EXPECT_NE(found.find(p->object().name + " has shown its wish for 0.5"), std::string::npos) << found;
}

TEST_F(InvariantsTest, ObjectsLeftBehindPileUp) {
    app::InvariantLimits limits;
    // The 60 objects created below exceed this limit by themselves, however few loose ones the
    // town has.
    limits.looseObjects = 50;
    app::InvariantChecker checker(limits);
    playTo(checker, 120);
    for (int i = 0; i < 60; ++i) scene().create("Leaked coin");
    EXPECT_NE(checker.afterFrame(session->runtime()).find("something is not destroyed"), std::string::npos);
}

}  // namespace
