/*
 * Turns the command line into an Options value or a one-line error, and holds the help text.
 * parseOptions lets getopt_long match each argument against kLongOptions; the id it returns picks
 * a case, which checks the value and stores it. The first bad argument ends the parse. Rules that
 * span several options wait until the loop is done, because options may come in any order.
 * getopt_long works through process-wide variables (optind, opterr, optarg), so two parses must
 * not run at the same time.
 */
#include "app/Options.h"

#include <getopt.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace app {

namespace {

// A decimal number as a person writes it: digits, an optional fraction and exponent. Hex, blanks,
// "inf" and "nan", which strtod would take, are refused.
bool isPlainDecimal(std::string_view text) {
    // One cursor, i, moves through sign, whole part, fraction and exponent; each part takes what
    // it recognises and leaves the rest to the next.
    std::size_t i = 0;
    // Moves the cursor past a run of digits and returns how many there were, so that a caller can
    // tell an empty run from a real one.
    auto digits = [&] {
        std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t whole = digits(), fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
    // stop here.
    if (whole + fraction == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark must be followed by digits: "1e3" and "1e+3" pass, "1e" and "1e-" do
        // not.
        if (digits() == 0) return false;
    }
    // Anything left over refuses the whole text. For "0x10" the cursor stops at the 'x', at 1 of 4
    // characters.
    return i == text.size();
}

// Reads the whole of text as a T and returns false when any part of it does not fit. After a false
// return out is not to be relied on: the integer branch may already have stored the leading
// digits, as with 12 from "12abc".
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!isPlainDecimal(text)) return false;
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        std::string s(text);
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // A well-formed number can still be too large: "1e999" comes back as infinity and is
        // refused here.
        if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars takes no blank, no '+' and no base prefix.
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // Success needs every character used: "12x" leaves p at the 'x'. A value too large for T
        // sets ec, and so does a minus sign when T is unsigned, so "-1" is no seed.
        return !text.empty() && ec == std::errc() && p == text.data() + text.size();
    }
}

// What getopt_long returns for each option, and so the case labels in parseOptions.
enum OptionId : int {
    // The same value as the short option's letter, so -h and --help reach one case.
    kHelp = 'h',
    // Long-only ids start above every character value, so none can be mistaken for 'h' or for the
    // ':' and '?' that getopt_long returns on errors.
    kFirstLong = 256,
    kHeadless = kFirstLong,
    kAutoplay,
    kVersion,
    kSeconds,
    kSeed,
    kDataDir,
    kDumpState,
    kScript,
    kRecordScript,
    kRecordAudio,
    kHashEvery,
    kScreenshot,
    kFrames,
    kSize,
    kSamples,
    kBenchFrames,
    kExportSave,
    kImportSave,
    kClock,
};

// With a null flag pointer, getopt_long returns the last column as its result. The row of nulls
// ends the table both for getopt_long and for findLong, so it must stay last.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"headless", no_argument, nullptr, kHeadless},
    {"autoplay", no_argument, nullptr, kAutoplay},
    {"seconds", required_argument, nullptr, kSeconds},
    {"seed", required_argument, nullptr, kSeed},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"dump-state", required_argument, nullptr, kDumpState},
    {"script", required_argument, nullptr, kScript},
    {"record-script", required_argument, nullptr, kRecordScript},
    {"record-audio", required_argument, nullptr, kRecordAudio},
    {"hash-every", required_argument, nullptr, kHashEvery},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"frames", required_argument, nullptr, kFrames},
    {"size", required_argument, nullptr, kSize},
    {"samples", required_argument, nullptr, kSamples},
    {"bench-frames", required_argument, nullptr, kBenchFrames},
    {"export-save", required_argument, nullptr, kExportSave},
    {"import-save", required_argument, nullptr, kImportSave},
    {"clock", required_argument, nullptr, kClock},
    {nullptr, 0, nullptr, 0},
};

// Looks up a name, given without its dashes, by exact match; null when the table has no such row.
const option* findLong(std::string_view name) {
    for (const option* o = kLongOptions; o->name; ++o)
        if (name == o->name) return o;
    return nullptr;
}

// The option as the user wrote it, without any "=value".
std::string writtenName(const char* arg) {
    // Without a '=' find returns npos, and substr then keeps the whole argument; "--seconds=60"
    // becomes "--seconds".
    std::string_view a = arg ? arg : "";
    return std::string(a.substr(0, a.find('=')));
}

}  // namespace

// The limits and defaults quoted here are plain text, not taken from the code: a change to
// kMaxSeconds, to the defaults in Options or to the checks in parseOptions has to be repeated here
// by hand.
std::string usage() {
    return "usage: faretown [options]\n"
           "Plays Fare Town, an idle game: draw the way for taxis, vans and buses from a car to a\n"
           "waiting passenger and on to the drop-off, earn the fares, buy more cars.\n"
           "\n"
           "options:\n"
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
           "  --clock T             the wall clock at the start, T seconds since 1970 UTC (default:\n"
           "                        the system's clock in the window, none headless); the time\n"
           "                        since the last save pays the fleet's earnings while away\n"
           "  --export-save FILE    write the save's text to FILE and quit, to carry it elsewhere\n"
           "  --import-save FILE    check FILE as a save at start would and make it the save,\n"
           "                        keeping the current one as prefs.txt.bak; then quit\n"
           "  --version             print the version and quit\n"
           "  --help                show this text and quit\n"
           "A value follows its option as the next argument or after '=' (--seconds=60); numbers are\n"
           "plain decimals. '--' ends the options.\n"
           "\n"
           "exit status:\n"
           "  0                     the run ended as asked\n"
           "  1                     a file of the run could not be read or written (state dump,\n"
           "                        recording, screenshot, an exported or imported save), or a\n"
           "                        script line could not be played\n"
           "  2                     a bad command line, or an input script that cannot be read\n"
           "  3                     a broken invariant (builds with FT_INVARIANTS only)\n"
           "\n"
           "environment:\n"
           "  FARETOWN_DATA_DIR     the data directory when --data-dir is not given\n"
           "  XDG_DATA_HOME         the data directory is XDG_DATA_HOME/faretown when neither is\n"
           "                        given, and ~/.local/share/faretown when this is unset too\n"
           "\n"
           "files:\n"
           "  D/prefs.txt           the save in the data directory D: money, fleet and prices, as\n"
           "                        text\n"
           "  D/prefs.txt.bak       the save as it was before its last change\n"
           "  D/events.jsonl        the analytics events, one JSON object a line\n";
}

// On failure the result still carries the options read so far, so callers must test ok() before
// using them. When an option is repeated, the later value replaces the earlier one.
ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // Records the message and returns a copy of the result, so that a case can stop the parse in
    // one statement. The message must not be empty, as ok() reads an empty error as success.
    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };

    // getopt_long wants writable strings and keeps its place in globals: a copy of the
    // arguments, and optind = 0 to start afresh on every call (glibc and musl both take it).
    std::vector<std::string> owned(argv, argv + argc);
    // These pointers lead into the strings of owned, which must therefore neither grow nor go away
    // while getopt_long runs. The closing null matches the argv convention.
    std::vector<char*> args;
    for (std::string& a : owned) args.push_back(a.data());
    args.push_back(nullptr);
    optind = 0;
    // Keeps getopt_long from printing messages of its own; errors leave through fail instead.
    opterr = 0;

    // '+': stop at the first argument that is not an option (no reordering); ':': tell a
    // missing value from an unknown option.
    for (;;) {
        int id = getopt_long(argc, args.data(), "+:h", kLongOptions, nullptr);
        // Reached at the end of the arguments, at the first one that is not an option, and after
        // "--". The check below the loop tells whether anything was left.
        if (id == -1) break;
        const std::string name = writtenName(args[optind - 1]);
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer.
        std::string_view v = optarg ? std::string_view(optarg) : std::string_view();
        switch (id) {
            case kHelp: o.help = true; break;
            case kVersion: o.version = true; break;
            case kHeadless: o.headless = true; break;
            case kAutoplay: o.autoplay = true; break;
            case kSeconds:
                // Parsing comes first, so the range tests see the new value: 0 is refused, 1000000
                // is accepted.
                if (!parseNumber(v, o.seconds) || o.seconds <= 0 || o.seconds > kMaxSeconds)
                    return fail("--seconds needs a number of seconds above 0 and at most 1000000");
                break;
            case kSeed:
                if (!parseNumber(v, o.seed)) return fail("--seed needs a whole number of 0 or more");
                break;
            case kHashEvery:
                if (!parseNumber(v, o.hashEvery) || o.hashEvery < 1)
                    return fail("--hash-every needs a whole number of frames above 0");
                break;
            case kFrames:
                if (!parseNumber(v, o.frames) || o.frames < 1)
                    return fail("--frames needs a whole number of frames above 0");
                break;
            case kSamples:
                // Refusing negatives keeps -1, the default in Options, free to mean that no count
                // was given.
                if (!parseNumber(v, o.samples) || o.samples < 0 || o.samples > 16)
                    return fail("--samples needs a whole number from 0 to 16");
                break;
            case kClock: {
                // Parsed into a local because o.clock is optional: a given 0 is a real time,
                // distinct from no clock at all.
                double t = 0;
                if (!parseNumber(v, t) || t < 0 || t > 1e11)
                    return fail("--clock needs a time in seconds since 1970, from 0 to 100000000000");
                o.clock = t;
                break;
            }
            case kBenchFrames:
                if (!parseNumber(v, o.benchFrames) || o.benchFrames < 1)
                    return fail("--bench-frames needs a whole number of frames above 0");
                break;
            case kSize: {
                // Splits at the first 'x': "1280x720" gives 1280 and 720. In "1x2x3" the second
                // part is "2x3", which parseNumber refuses, as it does an empty side.
                auto x = v.find('x');
                if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
                    !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                    o.height > 8192)
                    return fail("--size needs WIDTHxHEIGHT, each from 64 to 8192, like 1280x720");
                break;
            }
            case kDataDir:
            case kDumpState:
            case kScript:
            case kRecordScript:
            case kRecordAudio:
            case kScreenshot:
            case kExportSave:
            case kImportSave: {
                if (v.empty()) return fail(name + " needs a file or directory name");
                // The chain picks the field that belongs to the id. Its last arm takes whatever is
                // left, so a new file option added to the labels above needs an arm of its own or
                // it would land in importSave.
                std::optional<std::string>& slot = id == kDataDir        ? o.dataDir
                                                   : id == kDumpState    ? o.dumpState
                                                   : id == kScript       ? o.script
                                                   : id == kRecordScript ? o.recordScript
                                                   : id == kRecordAudio  ? o.recordAudio
                                                   : id == kScreenshot   ? o.screenshot
                                                   : id == kExportSave   ? o.exportSave
                                                                         : o.importSave;
                slot = std::string(v);
                break;
            }
            case ':': return fail(name + " needs a value (see --help)");
            default: {
                // An option that takes no value given one, or one getopt_long does not know.
                std::string_view written = name;
                // "--headless=1" is found in the table and is told that it takes no value; "--foo"
                // is not found and is reported as unknown.
                const option* known = written.starts_with("--") ? findLong(written.substr(2)) : nullptr;
                if (known && known->has_arg == no_argument) return fail(name + " takes no value");
                return fail("unknown option '" + name + "' (see --help)");
            }
        }
    }
    // Nothing was reordered, so optind also indexes owned. Words after "--" are refused here too.
    if (optind < argc) return fail("unexpected argument '" + owned[optind] + "' (options start with --; see --help)");

    // Help and version skip the combination rules below, but a bad argument anywhere in the loop
    // has already failed.
    if (o.help || o.version) return r;
    if (o.exportSave && o.importSave) return fail("--export-save and --import-save go one at a time");
    if ((o.exportSave || o.importSave) && (o.headless || o.autoplay || o.script || o.screenshot || o.benchFrames > 0))
        return fail(std::string(o.exportSave ? "--export-save" : "--import-save") + " only takes --data-dir beside it");
    // The loop refuses 0, so 0 here means that --seconds was not given.
    if (o.headless && o.seconds <= 0) return fail("--headless needs --seconds N");
    if (o.screenshot && o.headless) return fail("--screenshot needs the window; leave out --headless");
    if (o.benchFrames > 0 && o.headless) return fail("--bench-frames needs the window; leave out --headless");
    // Likewise 0 means that --frames was not given, since the loop accepts only 1 or more.
    if (o.screenshot && o.frames == 0) o.frames = 120;
    return r;
}

}  // namespace app
