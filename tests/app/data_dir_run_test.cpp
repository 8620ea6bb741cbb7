// How a run treats its data directory and its length: the lock shared by two runs, the game's
// own files that a run's outputs may not replace, the one-line messages, and --seconds.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "app/Headless.h"
#include "app/harness/InputScript.h"
#include "app/Runtime.h"
#include "app/Session.h"
#include "engine/services/Preferences.h"
#include "engine/services_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// Collects what a run reports, one entry for each call. The reporter holds a pointer to this
// object, so a Lines must stay in place and outlive the runtime it was given to; the tests declare
// it before the Runtime, which is therefore destroyed first.
struct Lines {
    std::vector<std::string> lines;
    ft::Reporter reporter() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// The shared starting point: a one-second headless run on the given folder. It returns a fresh
// copy, so a test can set one more option without touching its other runs.
app::Options inDir(const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir.string();
    return o;
}

// Counts occurrences, overlapping ones included, because the search resumes one character after
// each hit: "aa" is found twice in "aaa". The tests use it on newlines and prefixes, where no
// overlap can occur.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DataDirRun, ADataFolderThatIsAFileIsReportedWithOnePrefix) {
    TempDir tmp;
    writeText(tmp.path() / "file", "x");
    Lines report;
    app::Runtime runtime(inDir(tmp.path() / "file"), report.reporter());
    ASSERT_EQ(report.lines.size(), 1u);
    // A reverse search limited to position 0 is a starts-with test: it gives 0 only if the line
    // opens with this text.
    EXPECT_EQ(report.lines[0].rfind("faretown: data directory ", 0), 0u) << report.lines[0];
    // The line is already known to start with the prefix, so a count of one rules out a second
    // prefix further in.
    EXPECT_EQ(count(report.lines[0], "faretown:"), 1u) << report.lines[0];
}

TEST(DataDirRun, ASecondRunOnTheSameFolderSaysSoOnceAndPlaysWithoutSaving) {
    TempDir tmp;
    const fs::path prefs = ft::preferencesPath(tmp.path());
    Lines first, second;
    // Order matters: a is built first and is the one expected to save, and both stay alive to the
    // end of the test, so b meets a folder that is in use.
    app::Runtime a(inDir(tmp.path()), first.reporter());
    app::Runtime b(inDir(tmp.path()), second.reporter());
    a.services().get<ft::Preferences>().setInt("tLevel", 2);
    b.services().get<ft::Preferences>().setInt("tLevel", 7);
    a.services().get<ft::Preferences>().setInt("vLevel", 3);
    EXPECT_TRUE(first.lines.empty());
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(second.lines[0],
              "faretown: another Fare Town is running on " + tmp.path().string() + "; this one plays without saving");
    // Read from disk while a is still alive and with no explicit flush, so its values must have
    // reached the file by now.
    ft::PrefsParse saved = ft::parsePreferences(readText(prefs));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.values.at("tLevel"), ft::PrefValue::ofInt(2));
    EXPECT_EQ(saved.values.at("vLevel"), ft::PrefValue::ofInt(3));
    EXPECT_EQ(b.services().get<ft::Preferences>().getInt("tLevel", 0), 7);  // it plays on in memory
}

TEST(DataDirRun, TheRunsOutputsMayNotReplaceTheGamesOwnFiles) {
    TempDir tmp;
    const fs::path dir = tmp.path();
    // The folder has to exist for the "sub/.." spelling below to lead back to the data directory.
    fs::create_directory(dir / "sub");
    for (const char* name :
         {"prefs.txt", "prefs.txt.bak", "prefs.txt.tmp", "prefs.txt.damaged-1", "events.jsonl", "faretown.lock"}) {
        SCOPED_TRACE(name);
        writeText(dir / "play.txt", std::string("wait 0.1\ndump ") + name + "\n");
        app::Options script = inDir(dir);
        script.script = (dir / "play.txt").string();
        app::Options dump = inDir(dir);
        // The same file by a roundabout spelling: comparing this text with the plain path would
        // find no match, so the refusal has to work on the resolved path.
        dump.dumpState = (dir / "sub" / ".." / name).string();
        app::Options record = inDir(dir);
        record.recordScript = (dir / name).string();
        app::Options audio = inDir(dir);
        audio.recordAudio = (dir / name).string();
        for (const app::Options& o : {script, dump, record, audio}) {
            // Each set of options has one output set, so the first one found names the case; audio
            // is what remains.
            SCOPED_TRACE(o.script ? "script" : o.dumpState ? "dump" : o.recordScript ? "record" : "audio");
            std::ostringstream out, err;
            app::Session session(o, out, err);
            std::string error;
            EXPECT_FALSE(session.open(error));
            EXPECT_NE(error.find(std::string(name) + " is one of the game's own files"), std::string::npos) << error;
        }
    }
    // The counterpart: the same folder and the same kind of script with an ordinary name must run,
    // so the refusals above depend on the file name and not on the folder.
    writeText(dir / "play.txt", "wait 0.1\ndump mine.json\n");
    app::Options fine = inDir(dir);
    fine.script = (dir / "play.txt").string();
    std::ostringstream out, err;
    EXPECT_EQ(app::runHeadless(fine, out, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(dir / "mine.json"));
}

TEST(DataDirRun, AnOutputThatIsNoRegularFileIsRefusedInOneLineBeforeTheRun) {
    TempDir tmp;
    // The outputs live outside the data directory, so the rule about the game's own files cannot
    // be what refuses them.
    const fs::path dir = tmp.path() / "data", outs = tmp.path() / "outs";
    fs::create_directories(dir);
    fs::create_directories(outs);
    writeText(outs / "victim", "victim\n");
    ASSERT_EQ(::mkfifo((outs / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/proc/self/fd/1", outs / "stdout");
    // This link leads to a regular file, yet it must be refused as well; the victim's text is
    // compared at the end to show nothing was written through it.
    fs::create_symlink(outs / "victim", outs / "link");
    fs::create_directory(outs / "folder");
    // The null device's numbers on a node of our own, never the system's.
    const bool device = ::mknod((outs / "mynull").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::vector<std::string> names = {"fifo", "stdout", "link", "folder"};
    // Making a device node usually needs extra privileges, so this case joins only when the node
    // was created.
    if (device) names.push_back("mynull");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string at = (outs / name).string();
        writeText(outs / "play.txt", "wait 0.1\ndump " + name + "\n");
        // Five copies of the same options, each then given one output and the text its error must
        // contain. The script's dump sits on the second line of play.txt, hence the 2 in its
        // label.
        std::vector<std::pair<const char*, app::Options>> runs(5, {"", inDir(dir)});
        runs[0].first = "--dump-state: ", runs[0].second.dumpState = at;
        runs[1].first = "--record-script: ", runs[1].second.recordScript = at;
        runs[2].first = "--record-audio: ", runs[2].second.recordAudio = at;
        runs[3].first = "--screenshot: ", runs[3].second.screenshot = at;
        runs[4].first = "play.txt:2: dump: ", runs[4].second.script = (outs / "play.txt").string();
        for (auto& [flag, o] : runs) {
            SCOPED_TRACE(flag);
            std::ostringstream out, err;
            EXPECT_EQ(app::runHeadless(o, out, err), 2);
            EXPECT_EQ(count(err.str(), "\n"), 1u) << err.str();
            EXPECT_NE(err.str().find(flag), std::string::npos) << err.str();
            EXPECT_NE(err.str().find("; name a regular file or a new path\n"), std::string::npos) << err.str();
            EXPECT_EQ(out.str(), "");
        }
    }
    // symlink_status looks at the entry itself and does not follow links, so a link replaced by a
    // regular file would show up here.
    EXPECT_EQ(fs::symlink_status(outs / "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(outs / "stdout").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(outs / "link").type(), fs::file_type::symlink);
    if (device) {
        EXPECT_EQ(fs::symlink_status(outs / "mynull").type(), fs::file_type::character);
    }
    EXPECT_EQ(readText(outs / "victim"), "victim\n");
}

TEST(DataDirRun, ALockThatIsNoRegularFileMeansNoSavingAndSaysSo) {
    struct Case {
        const char* what;
        // Puts the odd entry at the lock's path before either runtime starts.
        std::function<void(const fs::path& lock)> make;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a link to a file",
         [](const fs::path& lock) {
             // The link's relative target is looked up in the link's own folder, so it does reach
             // a regular file; being a link is enough to refuse it.
             writeText(lock.parent_path() / "other.lock", "");
             fs::create_symlink("other.lock", lock);
         }},
        {"a dangling link", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }},
        {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path lock = tmp.path() / "faretown.lock";
        c.make(lock);
        Lines first, second;
        app::Runtime a(inDir(tmp.path()), first.reporter());
        app::Runtime b(inDir(tmp.path()), second.reporter());
        // Unlike with a usable lock, where the first run saves, here neither run may claim the
        // files, so both must report it.
        for (Lines* l : {&first, &second}) {
            ASSERT_EQ(l->lines.size(), 1u);
            EXPECT_EQ(l->lines[0], "faretown: the lock " + lock.string() +
                                       " is not a regular file, so another game on the same files cannot be ruled "
                                       "out; this one plays without saving");
        }
        a.services().get<ft::Preferences>().setInt("tLevel", 2);
        b.services().get<ft::Preferences>().setInt("tLevel", 7);
        EXPECT_FALSE(fs::exists(ft::preferencesPath(tmp.path())));
        EXPECT_FALSE(fs::exists(tmp.path() / "events.jsonl"));
    }
}

TEST(DataDirRun, AScriptIsARegularFileWithinItsLimit) {
    TempDir tmp;
    ASSERT_EQ(::mkfifo((tmp.path() / "fifo.txt").c_str(), 0644), 0);
    // Longer than the limit without writing it: a file with a hole.
    writeText(tmp.path() / "huge.txt", "");
    // One byte over, the smallest size that must be refused.
    fs::resize_file(tmp.path() / "huge.txt", app::kMaxScriptBytes + 1);
    struct Case {
        std::string script, error;
    };
    // Reading /dev/zero never reaches an end, and opening a FIFO to read normally blocks until a
    // writer comes, so a plain read of either would hang the test instead of failing it.
    const Case cases[] = {
        {"/dev/zero", "cannot read the script /dev/zero: it is not a regular file"},
        {(tmp.path() / "fifo.txt").string(), "it is not a regular file"},
        {(tmp.path() / "huge.txt").string(), "it is longer than " + std::to_string(app::kMaxScriptBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        app::Options o = inDir(tmp.path());
        o.script = c.script;
        std::ostringstream out, err;
        EXPECT_EQ(app::runHeadless(o, out, err), 2);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(count(err.str(), "\n"), 1u) << err.str();
    }
}

TEST(DataDirRun, SecondsAreBoundedAndARunPlaysAtLeastOneFrame) {
    struct Case {
        const char* seconds;
        bool ok;
    };
    // The upper bound is inclusive: 1000000 passes and 1000001 does not. Zero is refused, but a
    // tiny positive length is accepted.
    for (Case c :
         {Case{"1e20", false}, Case{"1000001", false}, Case{"0", false}, Case{"1000000", true}, Case{"0.001", true}}) {
        SCOPED_TRACE(c.seconds);
        const char* argv[] = {"faretown", "--headless", "--seconds", c.seconds};
        app::ParseResult parsed = app::parseOptions(4, argv);
        EXPECT_EQ(parsed.ok(), c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find("at most 1000000"), std::string::npos);
        }
    }
    // The expected text includes the line break and indentation, so rewrapping the usage text
    // means changing this too.
    EXPECT_NE(app::usage().find("at most\n                        1000000"), std::string::npos);

    TempDir tmp;
    app::Options o = inDir(tmp.path());
    // Far less than a sixtieth of a second, so rounding the length down to whole frames would play
    // none.
    o.seconds = 0.001;
    // With a hash for every frame, the output shows which frames were played; the check needs
    // frame 1 exactly once.
    o.hashEvery = 1;
    std::ostringstream out, err;
    EXPECT_EQ(app::runHeadless(o, out, err), 0);
    EXPECT_EQ(count(out.str(), "frame 1 hash "), 1u) << out.str();
}
