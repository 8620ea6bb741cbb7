// The digest --hash-every prints: equal for runs of the same seed, different once any state
// differs, and printed as the line the replay check compares.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Session.h"
#include "app/harness/StateHash.h"
#include "game/core/GameController.h"

namespace {

namespace fs = std::filesystem;

uint64_t hashAfter(const fs::path& dir, int frames, float extraMoney) {
    fs::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 4;
    o.dataDir = dir.string();
    std::ostringstream out, err;
    app::Session session(o, out, err);
    std::string error;
    EXPECT_TRUE(session.open(error)) << error;
    for (int f = 0; f < frames; ++f) session.frame(1.0f / 60);
    {
        game::Wallet& w = game::GameController::Instance->wallet();
        w.setBalance(w.balance() + extraMoney);
    }
    uint64_t h = app::stateHash(session.runtime());
    session.finish();
    fs::remove_all(dir);
    return h;
}

TEST(StateHash, SameSeedSameDigestAndAnyChangeShows) {
    fs::path dir = fs::temp_directory_path() / ("faretown-hash-" + std::to_string(::getpid()));
    uint64_t first = hashAfter(dir, 300, 0);
#if defined(__GNUC__) && !defined(__clang__)
    // Five seconds of self-play on seed 4 come to this digest; a change that moves it changes
    // every replay, and says so here. It is the tested build's (gcc); clang's code for the same
    // floats has not been held to it.
    EXPECT_EQ(first, 0x664c29fdc5453861ull) << std::hex << first;
#endif
    EXPECT_EQ(hashAfter(dir, 300, 0), first);
    EXPECT_NE(hashAfter(dir, 300, 1), first);
    EXPECT_NE(hashAfter(dir, 301, 0), first);
    EXPECT_EQ(app::hashLine(120, 0xabcdef), "frame 120 hash 0000000000abcdef");
}

}  // namespace
