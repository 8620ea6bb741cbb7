// The self-playing demo earns from a fresh save: it keeps the town in view however the game moves
// the camera (the start view, the first-ride guide, a bought car coming in) and delivers riders.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/Session.h"

namespace {

namespace fs = std::filesystem;

TEST(Autoplay, DeliversRidersAndBuysCarsFromAFreshSave) {
    // Seed 4 sends the first ride to a drop past the view's edge, where the view scrolls under the finger.
    for (int seed : {3, 4, 5}) {
        SCOPED_TRACE(seed);
        fs::path dir = fs::temp_directory_path() / ("faretown-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = seed;
        o.dataDir = dir.string();
        std::ostringstream out, err;
        app::Session session(o, out, err);
        std::string error;
        ASSERT_TRUE(session.open(error)) << error;
        for (int f = 0; f < 600 * 60; ++f) session.frame(1.0f / 60);
        const app::AutoplayStats stats = *session.autoplayStats();
        session.finish();
        fs::remove_all(dir);
        // Ten game minutes give two dozen rides or more; a demo that lost the town from view
        // managed two to four.
        EXPECT_GE(stats.rides, 10);
        EXPECT_GE(stats.purchases, 3);
    }
}

}  // namespace
