#pragma once
// The command line of faretown.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The longest headless run, in game seconds (about 11.5 game days).
inline constexpr double kMaxSeconds = 1'000'000;

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    bool version = false;
    double seconds = 0;  // 0: until the window closes (headless: a required > 0 length)
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<std::string> dumpState;
    std::optional<std::string> script;
    std::optional<std::string> recordScript;
    std::optional<std::string> recordAudio;  // the mix as a WAV, rendered in step with the frames
    long long hashEvery = 0;                 // > 0: print the state's digest every this many frames
    std::optional<std::string> screenshot;
    int frames = 0;  // with --screenshot: the frame to capture
    int width = 1280, height = 720;
    int samples = -1;     // the window's multisampling, 0 off; -1: 4, or 0 when GL runs in software
    int benchFrames = 0;  // > 0: time this many frames of the town in the window, print, quit
    // The wall clock at the run's start, in seconds since 1970 UTC; it then moves on with each
    // frame's unscaled time. Headless runs have none unless given one (and earn nothing while
    // away); the window reads the system's clock unless given one.
    std::optional<double> clock;
    std::optional<std::string> exportSave;  // write the save's text there and quit
    std::optional<std::string> importSave;  // check that file as a save, make it the save, quit
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is good
    bool ok() const { return error.empty(); }
};

ParseResult parseOptions(int argc, const char* const* argv);
std::string usage();

}  // namespace app
