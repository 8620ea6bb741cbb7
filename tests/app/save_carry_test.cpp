// Carrying a save: an exported save imports elsewhere with every key the same, a bad file is
// refused in one line with nothing changed, and a good import keeps the replaced save as backup.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/SaveCarry.h"
#include "engine/services/DataDirLock.h"
#include "engine/services/Preferences.h"
#include "engine/services_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// The two saves differ in both keys they share, level 1 against 4 and money 30 against 1250.5, so
// a mixed or half-written result cannot match either.
const char* kOld = "faretown-prefs 1\ntLevel int 1\ntotalMoney float 30\nend\n";
// The keys stand in sorted order. The tests compare whole files, so a changed order or number
// format would fail them as well.
const char* kCarried =
    "faretown-prefs 1\nfirstRideDone int 1\nsoundOn int 0\ntLevel int 4\ntotalMoney float 1250.5\nend\n";

struct Outcome {
    int status;
    std::string out, err;
};

// Runs one export or import with just the data directory and the one file option set, and collects
// what it returns and prints. The tests expect status 0 for success and 1 for a refusal.
Outcome carry(bool exporting, const fs::path& dataDir, const fs::path& file) {
    app::Options o;
    o.dataDir = dataDir.string();
    (exporting ? o.exportSave : o.importSave) = file.string();
    std::ostringstream out, err;
    int status = exporting ? app::exportSave(o, out, err) : app::importSave(o, out, err);
    return {status, out.str(), err.str()};
}

TEST(SaveCarry, AnExportedSaveImportsElsewhereWithEveryKeyTheSame) {
    // Source, target and carried file have folders of their own, so the import can reach the first
    // save only through the exported file.
    TempDir from, to, files;
    writeText(ft::preferencesPath(from.path()), kCarried);
    writeText(ft::preferencesPath(to.path()), kOld);
    const fs::path file = files.path() / "carried.txt";

    Outcome exported = carry(true, from.path(), file);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(readText(file), kCarried);
    Outcome imported = carry(false, to.path(), file);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");

    EXPECT_EQ(readText(ft::preferencesPath(to.path())), kCarried);
    // The suffix is added to the full file name and does not replace an extension.
    EXPECT_EQ(readText(fs::path(ft::preferencesPath(to.path()).string() + ".bak")), kOld);
    EXPECT_NE(imported.out.find(".bak"), std::string::npos) << imported.out;
    EXPECT_EQ(readText(ft::preferencesPath(from.path())), kCarried);  // exporting changes nothing
}

TEST(SaveCarry, ABadFileIsRefusedInOneLineAndNothingChanges) {
    TempDir data, files;
    const fs::path prefs = ft::preferencesPath(data.path());
    const fs::path backup = prefs.string() + ".bak";
    writeText(prefs, kOld);
    // A backup exists from the start, so the checks below also show that a refused import leaves
    // the earlier backup alone.
    writeText(backup, kOld);
    fs::create_directory(files.path() / "a-folder");
    struct Case {
        const char* name;
        std::string text;  // written unless empty and named so
        const char* says;
    };
    // The huge case fills kMaxSaveBytes with '#' and adds a header and an end, so it is over the
    // limit whatever that limit is. The others each break one thing: the version, the end line,
    // the type of a value or the file itself.
    const Case cases[] = {
        {"empty.txt", "", "the file is empty"},
        {"header.txt", "faretown-prefs 2\nend\n", "line 1"},
        {"cut.txt", "faretown-prefs 1\ntLevel int 4\n", "cut short"},
        {"kind.txt", "faretown-prefs 1\ntLevel int lots\nend\n", "line 2"},
        {"huge.txt", "faretown-prefs 1\n" + std::string(ft::kMaxSaveBytes, '#') + "\nend\n", "longer than"},
        {"missing.txt", "", "no such file"},
        {"a-folder", "", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = files.path() / c.name;
        // The name decides, not the empty text, because empty.txt must really be written. The
        // missing file has to stay absent and the folder has to stay a folder.
        if (std::string(c.name) != "missing.txt" && std::string(c.name) != "a-folder") writeText(file, c.text);
        Outcome r = carry(false, data.path(), file);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the save is unchanged"), std::string::npos) << r.err;
        // The first newline being the last character means exactly one finished line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(readText(prefs), kOld);
        EXPECT_EQ(readText(backup), kOld);
    }
}

TEST(SaveCarry, AnImportIsCheckedAsASaveAtStart) {
    TempDir data, files;
    const fs::path file = files.path() / "edited.txt";
    // Both values can be parsed but are out of range. The import still succeeds, warns about each
    // and stores the nearest limit: 5000 becomes 1000 and -3 becomes 0.
    writeText(file, "faretown-prefs 1\ntLevel int 5000\ntotalMoney float -3\nend\n");
    Outcome r = carry(false, data.path(), file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("saved tLevel 5000 is out of range"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("saved totalMoney -3 is out of range"), std::string::npos) << r.err;
    EXPECT_EQ(readText(ft::preferencesPath(data.path())),
              "faretown-prefs 1\ntLevel int 1000\ntotalMoney float 0\nend\n");
}

TEST(SaveCarry, ARunningGameOrItsOwnFilesAreNotOverwritten) {
    TempDir data, files;
    const fs::path prefs = ft::preferencesPath(data.path());
    writeText(prefs, kOld);
    writeText(files.path() / "carried.txt", kCarried);
    {
        // Holds the data directory as a running game would, until the end of this block.
        ft::DataDirLock running = ft::DataDirLock::acquire(data.path());
        Outcome imported = carry(false, data.path(), files.path() / "carried.txt");
        EXPECT_EQ(imported.status, 1);
        EXPECT_NE(imported.err.find("another Fare Town is running"), std::string::npos) << imported.err;
        EXPECT_EQ(readText(prefs), kOld);
    }
    // The lock is released by now, so this refusal comes from the path alone. The backup does not
    // exist yet, so the path is refused by its name, and the last check shows that nothing was
    // created there.
    Outcome ontoBackup = carry(true, data.path(), prefs.string() + ".bak");
    EXPECT_EQ(ontoBackup.status, 1);
    EXPECT_NE(ontoBackup.err.find("one of the game's own files"), std::string::npos) << ontoBackup.err;
    EXPECT_FALSE(fs::exists(prefs.string() + ".bak"));
}

}  // namespace
