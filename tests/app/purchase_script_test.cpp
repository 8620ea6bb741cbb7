// A taxi bought through the shop's widget by a played script: the demo earns and buys while its
// input is recorded, then the recording is played into a fresh save and must leave the same
// purchase behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Session.h"
#include "engine/services/Preferences.h"
#include "game/progress/Goals.h"
#include "engine/services_temp_dir.h"
#include "game/core/GameController.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(PurchaseScript, ATaxiBoughtThroughTheWidgetIsSavedWithItsEvents) {
    ft::testing::TempDir tmp;  // its own folder: runs of this test side by side must not share a save
    const fs::path& dir = tmp.path();
    const fs::path script = dir / "played.txt";
    std::ostringstream out, err;

    app::Options demo;
    demo.headless = true;
    demo.autoplay = true;
    demo.seed = 3;
    demo.dataDir = (dir / "first").string();
    demo.recordScript = script.string();
    long long frames = 0;
    long long earned = 0;
    {
        app::Session session(demo, out, err);
        std::string error;
        ASSERT_TRUE(session.open(error)) << error;
        // Until the first purchase, and a few frames more for it to reach the save.
        for (; frames < 60LL * 900 && session.autoplayStats()->purchases == 0; ++frames) session.frame(1.0f / 60);
        ASSERT_EQ(session.autoplayStats()->purchases, 1) << "the demo bought nothing in 900 s";
        earned = session.autoplayStats()->earned;
        for (int i = 0; i < 10; ++i, ++frames) session.frame(1.0f / 60);
        ASSERT_EQ(session.finish(), 0) << err.str();
    }
    ASSERT_NE(readFile(script).find("release screen"), std::string::npos);

    app::Options replay;
    replay.headless = true;
    replay.seed = 3;
    replay.dataDir = (dir / "second").string();
    replay.script = script.string();
    {
        app::Session session(replay, out, err);
        std::string error;
        ASSERT_TRUE(session.open(error)) << error;
        for (long long f = 0; f < frames; ++f) ASSERT_TRUE(session.frame(1.0f / 60)) << err.str();
        ASSERT_EQ(session.finish(), 0) << err.str();
    }

    ft::Preferences saved = ft::Preferences::open(ft::preferencesPath(dir / "second"));
    EXPECT_EQ(saved.getInt("tLevel", 0), 2);
    EXPECT_EQ(saved.getFloat("pPrice", 0), 240);
    // The fourth car reaches the second goal, whose reward comes in the frames after the purchase.
    EXPECT_EQ(saved.getFloat("totalMoney", 0), 30 + earned - 100 + game::goalAt(1).reward);
    std::string events = readFile(dir / "second" / "events.jsonl");
    EXPECT_NE(events.find(R"("status":"Undefined","name":"Unlock Taxi 2")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("name":"af_purchase","values":{"af_purchase":"Upgrade Taxi 2"})"), std::string::npos)
        << events;
}
