/*
 * Turns the command line into an Options value, or into a one-line error for the caller to show.
 * parseOptions walks the arguments once from left to right, and each option that takes a value
 * pulls in the argument after it. Numbers go through parseNumber, and the range checks sit beside
 * each option. Rules that tie options together wait until the walk is over, so the order of the
 * options does not matter. usage() holds the help text, whose limits and defaults are written by
 * hand.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace app {

namespace {

// True only when the whole text is one number that fits T: "12" passes, "12x" and "" do not. A
// false return may still have changed out, since from_chars stores 12 before the leftover "x" is
// noticed, so callers must give up on false. For an unsigned T a minus sign is refused rather than
// wrapped round.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        std::string s(text);
        double v = std::strtod(s.c_str(), &end);
        // strtod also accepts "inf" and "nan"; refusing them here lets callers check ranges with
        // plain comparisons, which a NaN would slip through.
        if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

}  // namespace

// Keep this in step with parseOptions: the 1000000 repeats kMaxSeconds, and the 120 for --frames
// is filled in after the parsing loop.
std::string usage() {
    return "usage: faretown [options]\n"
           "  (no options)          play in a window\n"
           "  --headless            run without a window at 60 frames per second of game time\n"
           "  --seconds N           game seconds to run (required with --headless; above 0, at most\n"
           "                        1000000; at least one frame is played)\n"
           "  --seed S              seed of the random source (default 1)\n"
           "  --data-dir D          where the save and the events log live\n"
           "                        (default $FARETOWN_DATA_DIR, $XDG_DATA_HOME/faretown or\n"
           "                        ~/.local/share/faretown)\n"
           "  --dump-state FILE     write the game state as JSON when the run ends\n"
           "  --script FILE         play the timed input lines of FILE\n"
           "  --autoplay            let the game play itself through the pointer\n"
           "  --record-script FILE  write the input the run played as a script\n"
           "  --record-audio FILE   render the mix, frame by frame, into a WAV file instead of\n"
           "                        playing it (16-bit stereo, 44.1 kHz)\n"
           "  --hash-every N        print 'frame F hash H', a digest of the state, every N frames\n"
           "  --screenshot FILE     save a PNG of frame --frames N and quit (window only)\n"
           "  --frames N            the frame to capture with --screenshot (default 120)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --samples N           multisampling of the window, 0 (off) to 16 (default 4, or 0\n"
           "                        when OpenGL runs in software)\n"
           "  --bench-frames N      time N frames of the town in the window, print the figures, quit\n"
           "  --help                show this text\n";
}

// Stops at the first bad argument and returns its error, with the options read up to there still
// in the result, so check ok() before using them. An option given twice keeps its last value.
ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i on, so the loop does not read the value as an option. Whatever comes next is
        // taken, even with a leading dash: "--samples -1" reaches the range check and fails there.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // Parsing goes on after --help, so a bad argument later on still ends in an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--seconds") {
            if (!value(v) || !parseNumber(v, o.seconds) || o.seconds <= 0 || o.seconds > kMaxSeconds)
                return fail("--seconds needs a number of seconds above 0 and at most 1000000");
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number of 0 or more");
        } else if (a == "--hash-every") {
            if (!value(v) || !parseNumber(v, o.hashEvery) || o.hashEvery < 1)
                return fail("--hash-every needs a whole number of frames above 0");
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 1)
                return fail("--frames needs a whole number of frames above 0");
        } else if (a == "--samples") {
            // -1 cannot be given here, so it keeps its meaning of no choice made.
            if (!value(v) || !parseNumber(v, o.samples) || o.samples < 0 || o.samples > 16)
                return fail("--samples needs a whole number from 0 to 16");
        } else if (a == "--bench-frames") {
            if (!value(v) || !parseNumber(v, o.benchFrames) || o.benchFrames < 1)
                return fail("--bench-frames needs a whole number of frames above 0");
        } else if (a == "--size") {
            // For "1280x720" x is 4, which gives "1280" and "720". A missing value counts as a
            // missing 'x', and that test comes first, so substr never sees npos. "1280x720x2"
            // fails because "720x2" is not a whole number.
            auto x = value(v) ? v.find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size needs WIDTHxHEIGHT, each from 64 to 8192, like 1280x720");
        } else if (a == "--data-dir" || a == "--dump-state" || a == "--script" || a == "--record-script" ||
                   a == "--record-audio" || a == "--screenshot") {
            if (!value(v) || v.empty()) return fail(std::string(a) + " needs a file or directory name");
            // The last branch takes whatever is left over: an option added to the condition above
            // needs its own case here, or its name lands in screenshot.
            std::optional<std::string>& slot = a == "--data-dir"        ? o.dataDir
                                               : a == "--dump-state"    ? o.dumpState
                                               : a == "--script"        ? o.script
                                               : a == "--record-script" ? o.recordScript
                                               : a == "--record-audio"  ? o.recordAudio
                                                                        : o.screenshot;
            slot = std::string(v);
        } else {
            return fail("unknown option '" + std::string(a) + "' (see --help)");
        }
    }
    // Zero seconds can only mean that --seconds was not given, as the parser refuses 0. --help
    // lifts this rule.
    if (o.headless && o.seconds <= 0 && !o.help) return fail("--headless needs --seconds N");
    if (o.screenshot && o.headless) return fail("--screenshot needs the window; leave out --headless");
    if (o.benchFrames > 0 && o.headless) return fail("--bench-frames needs the window; leave out --headless");
    // Likewise 0 means that --frames was absent.
    if (o.screenshot && o.frames == 0) o.frames = 120;
    return r;
}

}  // namespace app
