// Saved values as a run shows them: out-of-range values are replaced when the save is opened,
// amounts too large for a 64-bit integer read as the largest one, never as a negative number, and
// the saved sound switch and pan choice hold from the first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/Headless.h"
#include "app/Session.h"
#include "app/harness/StateDump.h"
#include "engine/audio/Audio.h"
#include "engine/services/Preferences.h"
#include "engine/services_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// The outcome of one headless run. Tests assert status first with err as the message, so a failed
// run reports its own error.
struct Played {
    int status = 0;
    std::string out, err, dump;
};

// The script goes into dir, which is also the data directory, so a save written there beforehand
// is the one the run opens, and a second call on the same dir starts from what the first left.
// seconds has to outlast the script's waits.
Played play(const fs::path& dir, const std::string& script, double seconds) {
    writeText(dir / "play.txt", script);
    app::Options o;
    o.headless = true;
    o.seconds = seconds;
    o.dataDir = dir.string();
    o.script = (dir / "play.txt").string();
    std::ostringstream out, err;
    Played r;
    r.status = app::runHeadless(o, out, err);
    r.out = out.str();
    r.err = err.str();
    r.dump = readText(dir / "dump.json");
    return r;
}

}  // namespace

TEST(SavedValues, ANegativePriceOrLevelIsReplacedOnceAndMintsNoMoney) {
    TempDir tmp;
    writeText(ft::preferencesPath(tmp.path()),
              "faretown-prefs 1\ntLevel int -5\ntotalMoney float 50\nvLevel int 1\nvPrice float -1000\nend\n");
    Played r = play(tmp.path(), "wait 2\ndump dump.json\n", 2.5);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("faretown: saved vPrice -1000 is out of range (0 or more); using 0\n"), std::string::npos);
    EXPECT_NE(r.err.find("faretown: saved tLevel -5 is out of range (0 to 1000); using 0\n"), std::string::npos);
    // The comma closes the number: without it 0 would also match 0.5, and 50 below would match
    // 500.
    EXPECT_NE(r.dump.find("\"vPrice\":0,"), std::string::npos);
    EXPECT_NE(r.dump.find("\"tLevel\":0,"), std::string::npos);
    EXPECT_NE(r.dump.find("\"totalMoney\":50,"), std::string::npos);  // the rest of the save is kept
    // Parsing the file after the run shows that the replacement was written back and not just used
    // in memory. The second run below depends on it: opening the same save again has nothing left
    // to report.
    ft::PrefsParse saved = ft::parsePreferences(readText(ft::preferencesPath(tmp.path())));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.values.at("vPrice"), ft::PrefValue::ofFloat(0));

    Played again = play(tmp.path(), "wait 1\ndump dump.json\n", 1.5);
    EXPECT_EQ(again.err.find("out of range"), std::string::npos) << again.err;
}

TEST(SavedValues, MoneyAndPricesBeyondTheLargestIntegerNeverReadNegative) {
    TempDir tmp;
    // All four amounts lie above 2^63, about 9.22e18, yet fit a float, whose largest is about
    // 3.4e38. 9.3e18 is just over the limit, 3e38 far over it.
    writeText(ft::preferencesPath(tmp.path()),
              "faretown-prefs 1\nbPrice float 1e30\npPrice float 9.3e18\ntotalMoney float 3e38\nvPrice float 1e19\n"
              "end\n");
    Played r = play(tmp.path(), "wait 2\nclick widget LeaderboardButton\nwait 1\ndump dump.json\n", 3.5);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.dump.find("$-"), std::string::npos);
    EXPECT_EQ(r.out.find("$-"), std::string::npos) << r.out;
    // The largest 64-bit integer, 9223372036854775807, divided by 10^12 and rounded to two places
    // reads 9223372.04T. The player's leaderboard row has to agree, hence the click before the
    // dump.
    EXPECT_NE(r.dump.find("\"moneyText\":\"$9223372.04T\""), std::string::npos);
    EXPECT_NE(r.dump.find("You   $9223372.04T"), std::string::npos);
}

TEST(SavedValues, TheTownSaysInOneLineWhenProgressCameFromTheBackupOrWasReset) {
    // A null backup means that no .bak file is written.
    struct Case {
        const char* save;
        const char* backup;
        const char* line;  // "" for none
    };
    // The cases keep pointers into this string, so it has to outlive the loop.
    const std::string good = "faretown-prefs 1\ntotalMoney float 77\nend\n";
    // The first save stops before its end line but has a good backup; the second is a bare header
    // with nothing to restore from; the third is whole and must bring no notice.
    for (Case c :
         {Case{"faretown-prefs 1\ntotalMoney float 7", good.c_str(), "Save was damaged: restored from the backup"},
          Case{"faretown-prefs 1\n", nullptr, "Save was damaged: progress starts afresh"},
          Case{good.c_str(), nullptr, ""}}) {
        SCOPED_TRACE(c.line);
        TempDir tmp;
        const fs::path prefs = ft::preferencesPath(tmp.path());
        writeText(prefs, c.save);
        if (c.backup) writeText(prefs.string() + ".bak", c.backup);
        Played r = play(tmp.path(), "wait 2\ndump dump.json\nwait 8\ndump later.json\n", 10.5);
        ASSERT_EQ(r.status, 0) << r.err;
        // Ends at the text's closing quote, not at a brace, so the whole text must match while
        // further fields such as a colour may follow.
        const std::string shown =
            "{\"name\":\"SaveNoticeText\",\"of\":\"Canvas\",\"text\":\"" + std::string(c.line) + "\"";
        if (*c.line) {
            EXPECT_NE(r.dump.find(shown), std::string::npos);
        } else {
            EXPECT_EQ(r.dump.find("SaveNotice"), std::string::npos);
        }
        // Gone after a few seconds, so it does not stay over the town.
        EXPECT_EQ(readText(tmp.path() / "later.json").find("SaveNotice"), std::string::npos);
    }
}

// The switch lives in the pause menu, which a player may never open: the save alone decides.
TEST(SavedValues, TheSavedSoundSwitchHoldsFromTheFirstFrame) {
    for (int saved : {0, 1}) {
        SCOPED_TRACE(saved);
        TempDir tmp;
        writeText(ft::preferencesPath(tmp.path()), "faretown-prefs 1\nsoundOn int " + std::to_string(saved) + "\nend\n");
        // Zoomed in over the town, so the cars' hum is loud in the mix.
        writeText(tmp.path() / "play.txt", "wait 2\nscroll 5\nwait 0.5\nscroll 5\n");
        // play() returns only after the run; here the session is held open so that its state can
        // be read before the first frame and its samples afterwards.
        app::Options o;
        o.headless = true;
        o.seconds = 5;
        o.dataDir = tmp.path().string();
        o.script = (tmp.path() / "play.txt").string();
        o.recordAudio = (tmp.path() / "mix.wav").string();
        std::ostringstream out, err;
        app::Session session(o, out, err);
        std::string error;
        ASSERT_TRUE(session.open(error)) << error;
        ft::Services& services = session.runtime().services();
        const std::string on = saved ? "true" : "false";
        const std::string shown = "\"audio\":{\"soundOn\":" + on;
        EXPECT_NE(app::dumpState(session.runtime(), nullptr).find(shown), std::string::npos);
        for (int frame = 0; frame < 5 * 60; ++frame) ASSERT_TRUE(session.frame(1.0f / 60)) << err.str();
        EXPECT_NE(app::dumpState(session.runtime(), nullptr).find(shown), std::string::npos);
        const std::vector<float>& mix = services.get<ft::Audio>().device().rendered();
        float peak = 0;
        // The loudest sample of either sign. Switched off, the mix has to be exact silence, so one
        // nonzero sample anywhere in the run fails.
        for (float sample : mix) peak = std::max(peak, std::abs(sample));
        if (saved) {
            EXPECT_GT(peak, 0.01f) << "the town is heard";
        } else {
            EXPECT_EQ(peak, 0) << "not a sample";
        }
    }
}

// The pan the pause menu chose holds from the first frame; a value the game never writes is
// replaced by the nearest it does.
TEST(SavedValues, TheSavedPanChoiceHoldsFromTheFirstFrame) {
    // line carries its own newline, so the empty one leaves a save of header and end alone. An
    // out-of-range number goes to the nearer end: 7 becomes 1, drag, and -3 becomes 0, joystick.
    struct Case {
        const char* line;  // in the save, or nothing
        const char* mode;
        const char* report;
    } cases[] = {
        {"", "joystick", ""},
        {"panMode int 0\n", "joystick", ""},
        {"panMode int 1\n", "drag", ""},
        {"panMode int 7\n", "drag", "faretown: saved panMode 7 is out of range (0 or 1); using 1\n"},
        {"panMode int -3\n", "joystick", "faretown: saved panMode -3 is out of range (0 or 1); using 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir tmp;
        writeText(ft::preferencesPath(tmp.path()), std::string("faretown-prefs 1\n") + c.line + "end\n");
        Played r = play(tmp.path(), "wait 1.5\ndump dump.json\n", 2);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.dump.find(std::string("\"panMode\":\"") + c.mode + "\""), std::string::npos);
        // With no report expected, stderr must not mention panMode at all, whether the key is
        // missing or valid.
        if (*c.report) {
            EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.find("panMode"), std::string::npos) << r.err;
        }
    }
}
