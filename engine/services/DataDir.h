#pragma once
// Where the game keeps the player's files (save, event log). First match wins:
//   1. the override the caller passes (from --data-dir),
//   2. $FARETOWN_DATA_DIR,
//   3. $XDG_DATA_HOME/faretown (only an absolute $XDG_DATA_HOME counts),
//   4. $HOME/.local/share/faretown.
// Empty variables count as unset.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ft {

// Reads an environment variable; std::nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> systemEnv(const std::string& name);

struct DataDirResult {
    std::filesystem::path path;  // the chosen directory (empty only when none could be chosen)
    std::string error;           // one line saying what went wrong; empty when ok()
    bool ok() const { return error.empty(); }
};

// Picks the directory without touching the file system.
DataDirResult chooseDataDir(const std::optional<std::filesystem::path>& override, const EnvLookup& env = systemEnv);

// Picks the directory and creates it (with its parents) when it does not exist yet.
DataDirResult resolveDataDir(const std::optional<std::filesystem::path>& override, const EnvLookup& env = systemEnv);

// A fresh folder of its own under the system's temporary directory ($TMPDIR or /tmp), removed with
// everything in it when the object goes: a run that must leave the player's files alone.
class ScratchFolder {
public:
    // A new folder named `prefix` and six random letters; on failure empty, with the reason.
    static std::optional<ScratchFolder> create(const std::string& prefix, std::string& error);
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;  // empty once moved from
};

}  // namespace ft
