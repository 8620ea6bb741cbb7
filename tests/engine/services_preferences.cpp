/*
 * Exercises the save store from its text format up to the files it leaves on disk. The
 * PreferencesText tests pass strings through parsePreferences and serialisePreferences and need no
 * file. The later tests open a store on a path in a temporary folder, change it, then look at the
 * save and its neighbours: .tmp, .bak and .damaged-N. A set outside a batch writes the whole store
 * at once, so a test can read the file right after it. Problems reach the test through a reporter
 * that appends to a Reports object, where the count of lines matters as much as their wording.
 */
#include "engine/services/Preferences.h"

#include "services_temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <sys/stat.h>

namespace ft {
namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// Floats are held in double precision: 0.1f and 0.1 are different values here and need different
// text, and 1e15 + 1 would be rounded if it passed through a float. The keys cover what a plain
// word cannot hold: a space, a quote, a backslash, a line break, bytes above 0x7f and no
// characters at all.
TEST(PreferencesText, RoundTripsEveryValueBitExactly) {
    PrefMap values{
        {"totalMoney", PrefValue::ofFloat(130)},
        {"tLevel", PrefValue::ofInt(2)},
        {"tenth", PrefValue::ofFloat(0.1f)},
        {"exactMoney", PrefValue::ofFloat(1e15 + 1)},
        {"doubleTenth", PrefValue::ofFloat(0.1)},
        {"negZero", PrefValue::ofFloat(-0.0f)},
        {"tiny", PrefValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"huge", PrefValue::ofFloat(std::numeric_limits<float>::max())},
        {"lowest", PrefValue::ofFloat(std::numeric_limits<float>::lowest())},
        {"intMin", PrefValue::ofInt(std::numeric_limits<std::int32_t>::min())},
        {"intMax", PrefValue::ofInt(std::numeric_limits<std::int32_t>::max())},
        {"with space", PrefValue::ofInt(1)},
        {"quote\"back\\slash", PrefValue::ofInt(2)},
        {"line\nbreak\x7f", PrefValue::ofInt(3)},
        {"caf\xc3\xa9", PrefValue::ofInt(4)},
        {"", PrefValue::ofInt(5)},
    };
    std::string text = serialisePreferences(values);
    PrefsParse parsed = parsePreferences(text);
    // Stops the test on a failed parse, as the comparisons below would then say nothing. The whole
    // text is printed because the error names only a line number.
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.errorLine << ": " << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.values, values);
    // Under ordinary floating-point equality -0.0 equals 0.0, so the text is compared too: a
    // reader that dropped the sign would show up here as a changed line.
    EXPECT_EQ(serialisePreferences(parsed.values), text);
}

// Entries come out in byte order of their keys, not in the order given: "tLevel" precedes
// "totalMoney" because 'L' sorts before 'o'. 130 is written without a decimal point, so only the
// kind word tells it from an int.
TEST(PreferencesText, WritesTheDocumentedFormat) {
    PrefMap values{
        {"totalMoney", PrefValue::ofFloat(130)}, {"tLevel", PrefValue::ofInt(2)}, {"odd key", PrefValue::ofFloat(0.5f)}};
    EXPECT_EQ(serialisePreferences(values),
              "faretown-prefs 1\n\"odd key\" float 0.5\ntLevel int 2\ntotalMoney float 130\nend\n");
}

TEST(PreferencesText, AcceptsBlankLinesWindowsLineEndsAndAByteOrderMark) {
    for (std::string bom : {"", "\xEF\xBB\xBF"}) {
        // Mixes both line ends on purpose: the last blank line ends in a bare \n while the others
        // end in \r\n. Blank lines are allowed before the entries and even after the end line.
        PrefsParse parsed =
            parsePreferences(bom + "faretown-prefs 1\r\n\r\npLevel int 3\r\n\"a b\" float -1.5\r\nend\r\n\n");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.values, (PrefMap{{"pLevel", PrefValue::ofInt(3)}, {"a b", PrefValue::ofFloat(-1.5f)}}));
    }
    // Only at the very start, and only whole.
    EXPECT_FALSE(parsePreferences("\xEF\xBB\xBF\xEF\xBB\xBF"
                                  "faretown-prefs 1\nend\n")
                     .ok());
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // "fa" of the header would be read as part of the last byte.
    EXPECT_FALSE(parsePreferences("\xEF\xBB"
                                  "faretown-prefs 1\nend\n")
                     .ok());
}

TEST(PreferencesText, ReportsTheFirstBadLine) {
    struct Case {
        std::string text;
        int line;
        std::string mentions;
    };
    const std::string h = "faretown-prefs 1\n";
    // Several pairs differ by one detail. 2147483648 is one more than the largest 32-bit int. 1e39
    // would fit a double but is refused because it lies outside the range of a float. "float" with
    // nothing after it breaks the shape of the line, while "float " has the shape but an empty
    // value. A repeated key is an error even when its kind differs.
    const Case cases[] = {
        {"", 1, "empty"},
        {"hello\n", 1, "not a preferences file"},
        {"faretown-prefs 2\nend\n", 1, "version \"2\""},
        {h + "tLevel int 2\n", 3, "cut short"},
        {h + "tLevel int 2", 2, "no line end"},
        {h + "tLevel int two\nend\n", 2, "\"two\" is not an int"},
        {h + "tLevel int 2.5\nend\n", 2, "not an int"},
        {h + "tLevel int 2147483648\nend\n", 2, "out of range"},
        {h + "tLevel long 2\nend\n", 2, "unknown kind \"long\""},
        {h + "totalMoney float nan\nend\n", 2, "not a finite number"},
        {h + "totalMoney float inf\nend\n", 2, "not a finite number"},
        {h + "totalMoney float 1e39\nend\n", 2, "out of range"},
        {h + "totalMoney float 1.5f\nend\n", 2, "not a float"},
        {h + "totalMoney float\nend\n", 2, "expected 'key kind value'"},
        {h + "totalMoney float \nend\n", 2, "value is missing"},
        {h + "totalMoney float 1 2\nend\n", 2, "after the value"},
        {h + "a int 1\nb int 2\na float 3\nend\n", 4, "appears twice"},
        {h + "end\nx int 1\n", 3, "after the 'end' line"},
        {h + "\"open int 1\nend\n", 2, "no closing quote"},
        {h + "\"a\\q\" int 1\nend\n", 2, "unknown escape"},
        {h + "k\xc3\xa9y int 1\nend\n", 2, "needs quotes"},
        {h + "\"k\" int 1\n\"k\"int 1\nend\n", 3, "space after the key"},
    };
    for (const Case& c : cases) {
        PrefsParse parsed = parsePreferences(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.errorLine, c.line) << c.text;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << c.text << " -> " << parsed.error;
        // A failed parse hands back no entries, not even those read before the bad line, so a
        // caller cannot carry on with half a save.
        EXPECT_TRUE(parsed.values.empty());
    }
}

TEST(Preferences, ReadsGiveTheFallbackForAbsentKeysAndTheOtherKind) {
    // A store made without a path lives in memory only, which is what persistent() reports at the
    // end.
    Preferences prefs;
    EXPECT_EQ(prefs.getInt("tLevel", 1), 1);
    prefs.setFloat("totalMoney", 30);
    prefs.setInt("tLevel", 2);
    EXPECT_EQ(prefs.getFloat("totalMoney", 0), 30);
    // Reading with the other kind gives the fallback and converts nothing: totalMoney holds the
    // float 30, yet getInt returns -1.
    EXPECT_EQ(prefs.getInt("totalMoney", -1), -1);
    EXPECT_EQ(prefs.getFloat("tLevel", -1), -1);
    EXPECT_TRUE(prefs.hasKey("totalMoney"));
    EXPECT_FALSE(prefs.hasKey("pPrice"));
    prefs.setInt("totalMoney", 7);  // a set replaces the kind as well
    EXPECT_EQ(prefs.getInt("totalMoney", 0), 7);
    // The keys come back sorted, and totalMoney is listed once although it was set with both
    // kinds: a key has one entry, whatever its kind.
    EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"tLevel", "totalMoney"}));
    EXPECT_FALSE(prefs.persistent());
}

// Collects what a store reports. The reporter captures this, so the object must stay in place and
// outlive the stores that use it; the tests declare it before them.
struct Reports {
    std::vector<std::string> lines;
    Reporter reporter() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(Preferences, EverySetIsOnDiskAtOnceAndTheOldSaveBecomesTheBackup) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    Reports reports;
    {
        Preferences prefs = Preferences::open(file, reports.reporter());
        EXPECT_TRUE(prefs.persistent());
        prefs.setFloat("totalMoney", 0.1);
        // Read while the store is still alive, so the save cannot be the work of its destructor.
        EXPECT_EQ(readText(file), "faretown-prefs 1\ntotalMoney float 0.1\nend\n");
        // The first save finds no earlier file, so there is nothing to turn into a backup.
        EXPECT_FALSE(fs::exists(file.string() + ".bak"));
        prefs.setInt("tLevel", 2);
        // The backup is one save behind: it has the money from the first set but not the level
        // from the second.
        EXPECT_EQ(readText(file.string() + ".bak"), "faretown-prefs 1\ntotalMoney float 0.1\nend\n");
    }
    Preferences again = Preferences::open(file, reports.reporter());
    // An exact comparison with the double 0.1, which a trip through a float would fail.
    EXPECT_EQ(again.getFloat("totalMoney", 0), 0.1);
    EXPECT_EQ(again.getInt("tLevel", 0), 2);
    EXPECT_TRUE(reports.lines.empty());
    // A .tmp file left behind would mean that a save had not been carried through to its end.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST(Preferences, DamagedSaveIsKeptAsideAndReportedOnce) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    writeText(file, "faretown-prefs 1\ntotalMoney float 12\ntLevel int lots\nend\n");
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter());
    ASSERT_EQ(reports.lines.size(), 1u);
    // The full message is compared once here, path and reason included; other tests search for the
    // part that concerns them.
    EXPECT_EQ(reports.lines[0], "faretown: save file " + file.string() +
                                    " is damaged (line 3: \"lots\" is not an int); kept it as " + file.string() +
                                    ".damaged-1, starting from defaults");
    EXPECT_TRUE(prefs.keys().empty());
    EXPECT_EQ(readText(file.string() + ".damaged-1"), "faretown-prefs 1\ntotalMoney float 12\ntLevel int lots\nend\n");

    // Starting over writes a good file; a second damaged file takes the next free name.
    prefs.setInt("tLevel", 3);
    // This opening finds a good file and must add no report, or the count of 2 below would not
    // hold.
    EXPECT_TRUE(Preferences::open(file, reports.reporter()).hasKey("tLevel"));
    writeText(file, "faretown-prefs 1\n");
    // The store is dropped at once; the test is after the report and the renaming that opening
    // causes. The earlier .damaged-1 must not be overwritten.
    Preferences::open(file, reports.reporter());
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_NE(reports.lines[1].find("(line 2: the file stops before its 'end' line"), std::string::npos);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-2"));
}

TEST(Preferences, DamagedSaveFallsBackToAGoodBackup) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    // The cut shows why a last line without a line end counts as damage: "1" may be the start of
    // 130, and reading it as it stands would quietly lose money.
    writeText(file, "faretown-prefs 1\ntotalMoney float 1");  // cut off mid-line
    writeText(file.string() + ".bak", "faretown-prefs 1\ntotalMoney float 130\nend\n");
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter());
    EXPECT_EQ(prefs.getFloat("totalMoney", 0), 130);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("is damaged (line 2: the last line has no line end"), std::string::npos);
    EXPECT_NE(reports.lines[0].find("restored the backup " + file.string() + ".bak"), std::string::npos);

    // The restored backup stays the backup until a new save exists.
    prefs.setFloat("totalMoney", 140);
    // The damaged file was moved aside on opening, so the first set had no old save to turn into a
    // backup, and the 130 stays. The second set finds the 140 on disk and makes that the backup.
    EXPECT_EQ(readText(file.string() + ".bak"), "faretown-prefs 1\ntotalMoney float 130\nend\n");
    prefs.setFloat("totalMoney", 150);
    EXPECT_EQ(parsePreferences(readText(file.string() + ".bak")).values.at("totalMoney"), PrefValue::ofFloat(140));
}

TEST(Preferences, DamagedSaveAndDamagedBackupAreBothKept) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    writeText(file, "garbage\n");
    writeText(file.string() + ".bak", "faretown-prefs 1\nx float nan\nend\n");
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter());
    EXPECT_TRUE(prefs.keys().empty());
    // One line covers both files, so the player is not told twice about one start.
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("backup " + file.string() + ".bak is damaged too (line 2:"), std::string::npos);
    EXPECT_NE(reports.lines[0].find("starting from defaults"), std::string::npos);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
    // Each file is set aside under its own name, so neither kept copy replaces the other.
    EXPECT_TRUE(fs::exists(file.string() + ".bak.damaged-1"));
}

TEST(Preferences, UnreadableSaveIsTreatedAsDamaged) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    fs::create_directory(file);  // reading a directory fails even for root
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("is damaged (cannot read it: "), std::string::npos);
    EXPECT_TRUE(fs::is_directory(file.string() + ".damaged-1"));
    prefs.setInt("tLevel", 2);
    // Moving the folder aside freed the path, so the next set can write an ordinary file there,
    // which then reads back.
    EXPECT_EQ(Preferences::open(file, reports.reporter()).getInt("tLevel", 0), 2);
}

TEST(Preferences, FailedSavesAreReportedOnceAndTheStoreGoesOnInMemory) {
    TempDir dir;
    fs::path dataDir = dir.path() / "data";
    fs::create_directory(dataDir);
    fs::path file = preferencesPath(dataDir);
    Reports reports;
    // With neither a save nor a backup this is a first run: the store starts empty and reports
    // nothing, so the first report below comes from a failed save.
    Preferences prefs = Preferences::open(file, reports.reporter());
    // This call deletes a folder only if it is empty, which holds because opening the store wrote
    // nothing.
    fs::remove(dataDir);  // every write now fails
    prefs.setFloat("totalMoney", 31);
    prefs.setFloat("totalMoney", 32);
    EXPECT_EQ(prefs.getFloat("totalMoney", 0), 32);
    EXPECT_TRUE(prefs.lastSaveFailed());
    // Two sets failed but one line was reported: a run of failures is announced at its start, not
    // on each set.
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("faretown: cannot save progress to " + file.string()), std::string::npos);

    fs::create_directory(dataDir);
    prefs.setInt("tLevel", 2);
    EXPECT_FALSE(prefs.lastSaveFailed());
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_NE(reports.lines[1].find("works again"), std::string::npos);
    Preferences reread = Preferences::open(file, reports.reporter());
    // The 32 was never saved by its own set. It reaches the disk with tLevel, because a save
    // writes the whole store and not just the changed key.
    EXPECT_EQ(reread.getFloat("totalMoney", 0), 32);
    EXPECT_EQ(reread.getInt("tLevel", 0), 2);
}

// The writer keeps the reader's limit: a save that would grow past it is not written, so the last
// good one stays readable. Raw bytes above 0x7f in a quoted key are written as \xHH, four times longer.
TEST(Preferences, ASaveThatWouldGrowPastTheLimitIsNotWrittenAndTheLastGoodOneStays) {
    const std::string header = "faretown-prefs 1\n";
    // Short enough to be read, but not to be written back: 300000 bytes at four characters each
    // make 1200000, past the limit of 1048576. Any change to this store is therefore refused.
    const std::string rawKey = header + '"' + std::string(300000, '\x80') + "\" int 1\nend\n";
    // Each filler key carries the length of the text so far, so none repeats. The loop leaves at
    // most 40 bytes free and the end line takes 4 of them. The new entry needs 41: a key of 34
    // letters, " int 1" and the line end.
    std::string nearLimit = header + "pad int 1\n";
    while (nearLimit.size() + 40 < kMaxSaveBytes) nearLimit += "k" + std::to_string(nearLimit.size()) + " int 1\n";
    nearLimit += "end\n";
    for (const std::string& before : {rawKey, nearLimit}) {
        SCOPED_TRACE(before.size());
        TempDir dir;
        fs::path file = preferencesPath(dir.path());
        writeText(file, before);
        Reports reports;
        Preferences prefs = Preferences::open(file, reports.reporter());
        ASSERT_TRUE(reports.lines.empty());
        prefs.setInt("aNewKeyThatTipsTheSaveOverTheLimit", 1);
        // The long key is still in memory, so this small change fails as well. It must not add a
        // second report.
        prefs.setInt("tLevel", 3);
        EXPECT_TRUE(prefs.lastSaveFailed());
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_NE(reports.lines[0].find("cannot save progress to " + file.string() + " (the save would be "),
                  std::string::npos)
            << reports.lines[0];
        EXPECT_NE(reports.lines[0].find("bytes, longer than the 1048576 the game reads back; the last good save is "
                                        "kept)"),
                  std::string::npos);
        EXPECT_EQ(readText(file), before);
        // A refused save must not touch the files at all: turning the old save into a backup first
        // would leave no save under its own name.
        EXPECT_FALSE(fs::exists(file.string() + ".bak"));
        Preferences reread = Preferences::open(file, reports.reporter());
        EXPECT_EQ(reread.restore(), SaveRestore::AsSaved);
        EXPECT_EQ(reports.lines.size(), 1u);
    }
}

TEST(PrefsBatch, ChangesInsideReachTheFileInOneSave) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    const std::string before = "faretown-prefs 1\ntotalMoney float 500\nend\n";
    writeText(file, before);
    Preferences prefs = Preferences::open(file);
    {
        // Batches nest: the end of the inner one must not save, because the outer one is still
        // open. Only the end of the outermost writes, and the set after the inner block is held
        // back too.
        PrefsBatch outer(prefs);
        prefs.setFloat("pPrice", 240);
        {
            PrefsBatch inner(prefs);
            prefs.setInt("tLevel", 2);
        }
        prefs.setFloat("totalMoney", 400);
        EXPECT_EQ(readText(file), before);  // nothing half-done is on disk
        // Reads see a change at once, even while its save is held back.
        EXPECT_EQ(prefs.getInt("tLevel", 0), 2);
    }
    EXPECT_EQ(readText(file), "faretown-prefs 1\npPrice float 240\ntLevel int 2\ntotalMoney float 400\nend\n");
    // The backup is the save before the batch, not a state from its middle.
    EXPECT_EQ(readText(file.string() + ".bak"), before);
    {
        PrefsBatch nothing(prefs);  // a batch without changes writes nothing
    }
    // A needless save would show here: it would have turned the new file into the backup,
    // replacing the text from before the batch.
    EXPECT_EQ(readText(file.string() + ".bak"), before);
}

TEST(Preferences, AMissingSaveWithABackupLeftRestoresTheBackup) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    writeText(file, "faretown-prefs 1\ntotalMoney float 9");  // damaged
    writeText(file.string() + ".bak", "faretown-prefs 1\ntotalMoney float 900\nend\n");
    Reports reports;
    // The backup is restored in memory only. Opening moves the damaged save aside and writes no
    // new one, which leaves just the .bak for the next start.
    EXPECT_EQ(Preferences::open(file, reports.reporter()).getFloat("totalMoney", 0), 900);
    ASSERT_FALSE(fs::exists(file));  // kept aside; the game then ends before saving again

    // Taking a missing save for a first run would lose the 900, so the backup is looked for in
    // this case as well.
    Preferences next = Preferences::open(file, reports.reporter());
    EXPECT_EQ(next.getFloat("totalMoney", 0), 900);
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_EQ(reports.lines[1],
              "faretown: save file " + file.string() + " is missing, restored the backup " + file.string() + ".bak");
    next.setInt("tLevel", 2);
    // The set wrote the restored money along with the level, so the save is whole again and this
    // opening reports nothing.
    EXPECT_EQ(Preferences::open(file, reports.reporter()).getFloat("totalMoney", 0), 900);
    EXPECT_EQ(reports.lines.size(), 2u);
}

TEST(Preferences, AMissingSaveWithADamagedBackupStartsFromDefaultsAndKeepsIt) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    writeText(file.string() + ".bak", "faretown-prefs 1\n");
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter());
    EXPECT_TRUE(prefs.keys().empty());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("is missing; its backup"), std::string::npos);
    EXPECT_TRUE(fs::exists(file.string() + ".bak.damaged-1"));

    // A first run, with neither file, says nothing.
    TempDir fresh;
    Preferences::open(preferencesPath(fresh.path()), reports.reporter());
    EXPECT_EQ(reports.lines.size(), 1u);
}

// The kind of file has to be checked before any read: opening a FIFO for reading normally waits
// for a writer, and /dev/zero never ends.
TEST(Preferences, ASaveThatIsNoRegularFileOrTooLongIsSetAsideWithoutWaitingOrReading) {
    struct Case {
        const char* what;
        // Returns nothing because ASSERT_EQ needs a void function. A failed ASSERT leaves only the
        // lambda, so the case still goes on after it.
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "it is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "it is a symbolic link, not a regular file"},
        {"a link to a good save",
         [](const fs::path& f) {
             // A sound save with level 9, while the backup says 3: the level read below tells
             // which file was used. A link is refused even when its target would parse.
             writeText(f.string() + ".elsewhere", "faretown-prefs 1\ntLevel int 9\nend\n");
             // The target is a bare file name, which is resolved from the link's own folder.
             fs::create_symlink(f.filename().string() + ".elsewhere", f);
         },
         "it is a symbolic link, not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is not a regular file"},
        {"one byte too long",
         [](const fs::path& f) { writeText(f, "faretown-prefs 1\n" + std::string(kMaxSaveBytes, '\n') + "end\n"); },
         "it is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::path file = preferencesPath(dir.path());
        c.make(file);
        writeText(file.string() + ".bak", "faretown-prefs 1\ntLevel int 3\nend\n");
        Reports reports;
        Preferences prefs = Preferences::open(file, reports.reporter());
        EXPECT_EQ(prefs.getInt("tLevel", 0), 3);
        EXPECT_EQ(prefs.restore(), SaveRestore::FromBackup);
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_NE(reports.lines[0].find(std::string("is damaged (cannot read it: ") + c.reason + ")"), std::string::npos)
            << reports.lines[0];
        // symlink_status looks at the entry itself; without it, exists would follow a link and
        // answer for its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged-1")));
    }
}

TEST(Preferences, TellsWhetherTheSaveWasRestoredFromTheBackupOrReset) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    Reports reports;
    // A first run has nothing to restore and has lost nothing, so it does not count as a reset.
    EXPECT_EQ(Preferences::open(file, reports.reporter()).restore(), SaveRestore::AsSaved);  // first run
    writeText(file, "faretown-prefs 1\n");
    EXPECT_EQ(Preferences::open(file, reports.reporter()).restore(), SaveRestore::Reset);
    writeText(file, "faretown-prefs 1\nend\n");
    // A save with no entries is still complete, so an empty store alone does not mean a reset. The
    // result belongs to this opening and carries nothing over from the one before.
    EXPECT_EQ(Preferences::open(file, reports.reporter()).restore(), SaveRestore::AsSaved);
}

TEST(Preferences, ReadOnlyItReadsTheSaveAndNeverWritesOrMovesAnything) {
    TempDir dir;
    fs::path file = preferencesPath(dir.path());
    const std::string good = "faretown-prefs 1\ntLevel int 3\nend\n";
    writeText(file, good);
    Reports reports;
    Preferences prefs = Preferences::open(file, reports.reporter(), SaveAccess::ReadOnly);
    EXPECT_EQ(prefs.getInt("tLevel", 0), 3);
    // The change lives in memory only: the store answers with 4 while the file keeps its 3.
    prefs.setInt("tLevel", 4);
    EXPECT_EQ(prefs.getInt("tLevel", 0), 4);
    EXPECT_EQ(readText(file), good);
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));
    EXPECT_TRUE(reports.lines.empty());  // not saving is not a failure

    writeText(file, "garbage\n");
    Preferences damaged = Preferences::open(file, reports.reporter(), SaveAccess::ReadOnly);
    // Damage is still reported in this mode, but the file is neither renamed nor replaced.
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("left it as it is"), std::string::npos);
    EXPECT_EQ(readText(file), "garbage\n");
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
}

}  // namespace
}  // namespace ft
