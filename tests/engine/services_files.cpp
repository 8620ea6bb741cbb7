// The game's whole-file writes and reads on a hostile folder: whatever else is at a target or at
// its temporary name is refused or replaced by name only, never written through, never waited on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "engine/services/Files.h"
#include "engine/services_temp_dir.h"

namespace ft {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Uses lstat, so a link is reported as a link and not as what it points to. Masking keeps the type
// bits only: mode 0100644 gives 0100000, which is S_IFREG. A path with nothing at it gives 0,
// which matches none of the types compared here.
mode_t typeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Something planted at a path, and the kind of thing it must still be after the write.
struct Planted {
    // Shown by SCOPED_TRACE, so a failure names the planted thing that caused it.
    const char* what;
    // Creates the thing at the first path. The second path is used only by the link to a file,
    // which needs something to point at.
    std::function<void(const fs::path& at, const fs::path& victim)> make;
    mode_t type;
};

// The list is built on the first call and shared by both tests that plant things. An ASSERT or
// GTEST_SKIP inside a lambda returns from that lambda alone, so the caller carries on and has to
// check for a skip itself. The device stays last because the skip mark lasts for the rest of the
// test.
const std::vector<Planted>& plantedThings() {
    static const std::vector<Planted> things = {
        {"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, S_IFIFO},
        {"a link to a file", [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }, S_IFLNK},
        {"a link to standard output",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/proc/self/fd/1", at); }, S_IFLNK},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, S_IFDIR},
        {"a character device",
         [](const fs::path& at, const fs::path&) {
             // The null device's numbers, on a node of our own in the scratch folder.
             if (::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod needs root";
         },
         S_IFCHR},
    };
    return things;
}

TEST(Files, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    for (const Planted& p : plantedThings()) {
        SCOPED_TRACE(p.what);
        // A new folder for each round, so nothing planted earlier is still at the target or its
        // temporary name.
        TempDir dir;
        const fs::path target = dir.path() / "out.json", victim = dir.path() / "victim";
        writeText(victim, "victim\n");
        p.make(target, victim);
        // Without root no device node exists at the target, and the checks below would be run
        // against an empty path.
        if (::testing::Test::IsSkipped()) continue;
        // An empty string means the path can be written, so any text at all counts as a refusal.
        EXPECT_NE(outputProblem(target), "");
        std::string error;
        EXPECT_FALSE(writeFileAtomically(target, "new\n", error));
        EXPECT_NE(error.find("cannot write " + target.string() + ": it is "), std::string::npos) << error;
        // Compares the type after the attempt, which catches a write that swapped the planted
        // thing for a regular file.
        EXPECT_EQ(typeOf(target), p.type);
        EXPECT_EQ(readText(victim), "victim\n");
        // symlink_status does not follow links, so even a dangling link left at the temporary name
        // would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "out.json.tmp")));
    }
}

TEST(Files, WhateverIsAtTheTemporaryNameIsNeverWrittenThrough) {
    for (const Planted& p : plantedThings()) {
        SCOPED_TRACE(p.what);
        TempDir dir;
        const fs::path target = dir.path() / "prefs.txt", victim = dir.path() / "victim";
        writeText(victim, "victim\n");
        writeText(target, "old\n");
        // Here the planted thing sits at the target's name plus .tmp, while the target itself is
        // an ordinary file with old text.
        p.make(dir.path() / "prefs.txt.tmp", victim);
        if (::testing::Test::IsSkipped()) continue;
        std::string error;
        const bool wrote = writeFileAtomically(target, "new\n", error);
        EXPECT_EQ(readText(victim), "victim\n");
        // Holds whether or not the write succeeded: a planted link or FIFO renamed over the target
        // would show up as its own type.
        EXPECT_EQ(typeOf(target), S_IFREG);
        if (p.type == S_IFDIR) {
            // A folder is not removed: the write fails and the old file stays.
            EXPECT_FALSE(wrote);
            EXPECT_EQ(readText(target), "old\n");
        } else {
            // Anything but a folder gives up its name, so the write must go through and leave
            // nothing at the temporary name.
            EXPECT_TRUE(wrote) << error;
            EXPECT_EQ(readText(target), "new\n");
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "prefs.txt.tmp")));
        }
    }
}

TEST(Files, ANewPathAndARegularFileAreWritten) {
    TempDir dir;
    std::string error;
    // The first round creates the file and the second replaces it, so both a new path and an
    // existing regular file are covered.
    for (const char* text : {"first\n", "second\n"}) {
        EXPECT_EQ(outputProblem(dir.path() / "out.json"), "");
        ASSERT_TRUE(writeFileAtomically(dir.path() / "out.json", text, error)) << error;
        EXPECT_EQ(readText(dir.path() / "out.json"), text);
    }
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "out.json");  // no temporary left
}

TEST(Files, AReadTakesOnlyARegularFileWithinItsLimitAndNeverWaits) {
    TempDir dir;
    const fs::path file = dir.path() / "file", fifo = dir.path() / "fifo", link = dir.path() / "link";
    writeText(file, "12345");
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink(file, link);
    struct Case {
        fs::path path;
        // Largest size accepted, counted inclusively: the five bytes of "12345" pass with a limit
        // of 5 and fail with 4.
        std::size_t limit;
        // Decides whether a link at the path itself is followed; the same link reads as Ok with
        // Follow and fails with Refuse.
        Links links;
        FileRead::Status status;
        const char* error;
    };
    const Case cases[] = {
        {file, 5, Links::Refuse, FileRead::Status::Ok, ""},
        {file, 4, Links::Refuse, FileRead::Status::Failed, "it is longer than 4 bytes"},
        {fifo, 5, Links::Follow, FileRead::Status::Failed, "it is not a regular file"},
        {"/dev/zero", 1 << 20, Links::Follow, FileRead::Status::Failed, "it is not a regular file"},
        {link, 5, Links::Follow, FileRead::Status::Ok, ""},
        {link, 5, Links::Refuse, FileRead::Status::Failed, "it is a symbolic link, not a regular file"},
        {dir.path(), 5, Links::Follow, FileRead::Status::Failed, "it is not a regular file"},
        {dir.path() / "missing", 5, Links::Follow, FileRead::Status::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + std::to_string(c.limit));
        FileRead read = readRegularFile(c.path, c.limit, c.links);
        EXPECT_EQ(read.status, c.status);
        // A missing file leaves the error empty, just as a good read does, so only the status
        // tells the two apart.
        EXPECT_EQ(read.error, c.error);
        // A failed read hands back no partial text: with a limit of 4 the result is empty, not
        // "1234".
        EXPECT_EQ(read.text, c.status == FileRead::Status::Ok ? "12345" : "");
    }
}

}  // namespace
}  // namespace ft
