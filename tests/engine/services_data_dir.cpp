/*
 * Checks how the data directory is chosen, created and locked. chooseDataDir picks a path from an
 * optional override and an environment lookup, which the tests replace with a map so that the real
 * environment plays no part. resolveDataDir also creates the directory, and both report failure
 * through the result's error text. DataDirLock then admits one holder per directory until that
 * holder is destroyed.
 */
#include "engine/services/DataDir.h"
#include "engine/services/DataDirLock.h"

#include "services_temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace ft {
namespace {

namespace fs = std::filesystem;

// The map is moved into the returned function, so the lookup stays valid after the call. A missing
// name gives nullopt and a name set to "" gives an empty string, which lets tests tell unset from
// empty.
EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataDir, TakesTheFirstSourceThatIsSet) {
    struct Case {
        std::optional<fs::path> override;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    const std::map<std::string, std::string> all{
        {"FARETOWN_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // Order of preference: override, FARETOWN_DATA_DIR, XDG_DATA_HOME, HOME. An empty value counts
    // as unset and falls through. A relative path is accepted as an override, but a relative
    // XDG_DATA_HOME is skipped. The first two are used as given, while the others get faretown or
    // .local/share/faretown appended.
    const Case cases[] = {
        {fs::path("/flag/dir"), all, "/flag/dir"},
        {fs::path("relative/dir"), all, "relative/dir"},
        {std::nullopt, all, "/env/dir"},
        {fs::path(""), all, "/env/dir"},
        {std::nullopt, {{"FARETOWN_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/faretown"},
        {std::nullopt, {{"XDG_DATA_HOME", "not/absolute"}, {"HOME", "/home/p"}}, "/home/p/.local/share/faretown"},
        {std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/faretown"},
        {std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/faretown"},
    };
    for (const Case& c : cases) {
        DataDirResult r = chooseDataDir(c.override, fakeEnv(c.env));
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.path, c.expected);
    }
}

TEST(DataDir, SaysWhatToDoWhenThereIsNoHome) {
    DataDirResult r = chooseDataDir(std::nullopt, fakeEnv({}));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("--data-dir"), std::string::npos);
    EXPECT_NE(r.error.find("FARETOWN_DATA_DIR"), std::string::npos);
}

TEST(DataDir, CreatesTheDirectoryWithItsParents) {
    ft::testing::TempDir tmp;
    fs::path wanted = tmp.path() / "a" / "b";
    DataDirResult r = resolveDataDir(std::nullopt, fakeEnv({{"XDG_DATA_HOME", wanted.string()}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.path, wanted / "faretown");
    EXPECT_TRUE(fs::is_directory(r.path));
    // The path now goes in as the override, so no variable is needed and nothing is appended to
    // it. A directory that exists counts as success.
    EXPECT_TRUE(resolveDataDir(r.path, fakeEnv({})).ok());  // already there
}

TEST(DataDir, ReportsADirectoryThatCannotBeMade) {
    ft::testing::TempDir tmp;
    fs::path file = tmp.path() / "plain-file";
    ft::testing::writeText(file, "x");
    DataDirResult onFile = resolveDataDir(file, fakeEnv({}));
    EXPECT_FALSE(onFile.ok());
    EXPECT_NE(onFile.error.find("exists but is not a directory"), std::string::npos);
    // Here the obstacle is a parent: nothing exists at the path itself, so the failure comes from
    // creating it and has its own message, which names the full path.
    DataDirResult below = resolveDataDir(file / "sub", fakeEnv({}));
    EXPECT_FALSE(below.ok());
    EXPECT_NE(below.error.find("cannot create data directory " + (file / "sub").string()), std::string::npos);
}

}  // namespace
TEST(DataDirLock, OneHolderAtATimeAndFreeAgainWhenItEnds) {
    ft::testing::TempDir tmp;
    {
        DataDirLock first = DataDirLock::acquire(tmp.path());
        EXPECT_EQ(first.state(), DataDirLock::State::Held);
        // A second attempt is refused even within the same process. Its temporary result ends with
        // this statement and must not release the first holder's lock, which the next attempt
        // confirms.
        EXPECT_EQ(DataDirLock::acquire(tmp.path()).state(), DataDirLock::State::Taken);
        // Moving hands the lock over without a gap. Both objects end with the block, and only then
        // can the directory be acquired again.
        DataDirLock moved = std::move(first);
        EXPECT_EQ(DataDirLock::acquire(tmp.path()).state(), DataDirLock::State::Taken);
    }
    EXPECT_EQ(DataDirLock::acquire(tmp.path()).state(), DataDirLock::State::Held);
    // No lock file can be made: no lock, and no claim that someone else holds one.
    EXPECT_EQ(DataDirLock::acquire(tmp.path() / "missing").state(), DataDirLock::State::Unavailable);
}

}  // namespace ft
