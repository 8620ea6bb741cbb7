// The window's flags on the command line: multisampling and the frame-time bench.
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace {

// The parser takes the arguments as main receives them, so the program's name goes in first. The
// vector is a copy, and the caller's case stays as it was for the failure message.
app::ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "faretown");
    return app::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(WindowOptions, SamplesAndBenchFramesTakeTheirRanges) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // Compared only for accepted rows; in the rejected ones they are fillers.
        int samples, benchFrames;
    };
    // Both edges of the samples range are tried from each side: 0 and 16 pass, -1 and 17 fail.
    // Without the flag samples stays at -1, which no user can enter.
    const Case cases[] = {
        {{}, true, -1, 0},  // the window picks: 4, or none under software GL
        {{"--samples", "0"}, true, 0, 0},
        {{"--samples", "16", "--bench-frames", "300"}, true, 16, 300},
        {{"--samples", "17"}, false, 0, 0},
        {{"--samples", "-1"}, false, 0, 0},
        {{"--samples", "four"}, false, 0, 0},
        {{"--samples"}, false, 0, 0},
        {{"--bench-frames", "0"}, false, 0, 0},
        {{"--bench-frames", "60", "--headless", "--seconds", "5"}, false, 0, 0},  // it times the window
    };
    for (const Case& c : cases) {
        app::ParseResult r = parse(c.args);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        ASSERT_EQ(r.ok(), c.ok) << line << "-> " << r.error;
        if (!c.ok) continue;
        EXPECT_EQ(r.options.samples, c.samples) << line;
        EXPECT_EQ(r.options.benchFrames, c.benchFrames) << line;
    }
}

}  // namespace
