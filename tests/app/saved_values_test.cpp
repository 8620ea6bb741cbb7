// Saved values as a run shows them: out-of-range values are replaced when the save is opened, and
// amounts too large for a 64-bit integer read as the largest one, never as a negative number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Headless.h"
#include "engine/services/Preferences.h"
#include "engine/services_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// What one run leaves behind: its exit status, both output streams and the text of dump.json.
struct Played {
    int status = 0;
    std::string out, err, dump;
};

// Script, save and dump share one folder, so a second call with the same folder continues from the
// save the first one left. The seconds must outlast the script's waits, or the dump is never
// written.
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

// A negative price would pay the player for buying, so the money must still be the saved 50 after
// the run.
TEST(SavedValues, ANegativePriceOrLevelIsReplacedOnceAndMintsNoMoney) {
    TempDir tmp;
    writeText(ft::preferencesPath(tmp.path()),
              "faretown-prefs 1\ntLevel int -5\ntotalMoney float 50\nvLevel int 1\nvPrice float -1000\nend\n");
    Played r = play(tmp.path(), "wait 2\ndump dump.json\n", 2.5);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("faretown: saved vPrice -1000 is out of range (0 or more); using 0\n"), std::string::npos);
    EXPECT_NE(r.err.find("faretown: saved tLevel -5 is out of range (0 to 1000); using 0\n"), std::string::npos);
    EXPECT_NE(r.dump.find("\"vPrice\":0,"), std::string::npos);
    EXPECT_NE(r.dump.find("\"tLevel\":0,"), std::string::npos);
    EXPECT_NE(r.dump.find("\"totalMoney\":50,"), std::string::npos);  // the rest of the save is kept
    // The file itself is read back, which shows that the replacement was saved and not just used
    // in memory.
    ft::PrefsParse saved = ft::parsePreferences(readText(ft::preferencesPath(tmp.path())));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.values.at("vPrice"), ft::PrefValue::ofFloat(0));

    // The second run opens the corrected save, finds 0 within range and has nothing to warn about.
    Played again = play(tmp.path(), "wait 1\ndump dump.json\n", 1.5);
    EXPECT_EQ(again.err.find("out of range"), std::string::npos) << again.err;
}

TEST(SavedValues, MoneyAndPricesBeyondTheLargestIntegerNeverReadNegative) {
    TempDir tmp;
    // Each amount is a valid float but above the largest 64-bit integer, about 9.22e18; 9.3e18 is
    // just past it, and 3e38 is near the top of the float range.
    writeText(ft::preferencesPath(tmp.path()),
              "faretown-prefs 1\nbPrice float 1e30\npPrice float 9.3e18\ntotalMoney float 3e38\nvPrice float 1e19\n"
              "end\n");
    Played r = play(tmp.path(), "wait 2\nclick widget LeaderboardButton\nwait 1\ndump dump.json\n", 3.5);
    ASSERT_EQ(r.status, 0) << r.err;
    // A negative amount would show as "$-", so its absence covers every label in the dump, and the
    // check below does the same for the printed output.
    EXPECT_EQ(r.dump.find("$-"), std::string::npos);
    EXPECT_EQ(r.out.find("$-"), std::string::npos) << r.out;
    // The largest integer is 9223372036854775807; divided by a trillion and rounded to two
    // decimals it gives 9223372.04T.
    EXPECT_NE(r.dump.find("\"moneyText\":\"$9223372.04T\""), std::string::npos);
    EXPECT_NE(r.dump.find("You   $9223372.04T"), std::string::npos);
}

TEST(SavedValues, TheTownSaysInOneLineWhenProgressCameFromTheBackupOrWasReset) {
    struct Case {
        const char* save;
        const char* backup;
        const char* line;  // "" for none
    };
    // The cases keep pointers into this string, so it has to outlive the loop.
    const std::string good = "faretown-prefs 1\ntotalMoney float 77\nend\n";
    // The first save breaks off before its "end" line and has a backup; the second breaks off with
    // none; the third is complete and must bring no notice. A null backup means that no .bak file
    // is written.
    for (Case c :
         {Case{"faretown-prefs 1\ntotalMoney float 7", good.c_str(), "Save was damaged: restored from the backup"},
          Case{"faretown-prefs 1\n", nullptr, "Save was damaged: progress starts afresh"},
          Case{good.c_str(), nullptr, ""}}) {
        SCOPED_TRACE(c.line);
        TempDir tmp;
        const fs::path prefs = ft::preferencesPath(tmp.path());
        writeText(prefs, c.save);
        if (c.backup) writeText(prefs.string() + ".bak", c.backup);
        // The dumps fall at 2 s and 10 s: one while the notice is up, one after it has gone.
        Played r = play(tmp.path(), "wait 2\ndump dump.json\nwait 8\ndump later.json\n", 10.5);
        ASSERT_EQ(r.status, 0) << r.err;
        // The closing quote is part of the search, so the notice must hold this sentence and
        // nothing after it.
        const std::string shown =
            "{\"name\":\"SaveNoticeText\",\"of\":\"Canvas\",\"text\":\"" + std::string(c.line) + "\"";
        if (*c.line) {
            EXPECT_NE(r.dump.find(shown), std::string::npos);
        } else {
            // The object's name is searched for, so even an empty notice would fail here.
            EXPECT_EQ(r.dump.find("SaveNotice"), std::string::npos);
        }
        // Gone after a few seconds, so it does not stay over the town.
        EXPECT_EQ(readText(tmp.path() / "later.json").find("SaveNotice"), std::string::npos);
    }
}
