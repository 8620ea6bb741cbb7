/*
 * Turns an optional override and an environment lookup into one data directory, and hands out
 * temporary folders that vanish with their owner. resolveDataDir lets chooseDataDir settle the
 * path first and touches the disk only if that succeeded. A ScratchFolder owns its folder through
 * a non-empty path, which moves hand over.
 */
#include "engine/services/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace ft {
namespace fs = std::filesystem;

std::optional<std::string> systemEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

namespace {

// Folding empty into unset matters for HOME: an empty one would otherwise give the relative path
// .local/share/faretown.
std::optional<std::string> nonEmpty(const EnvLookup& env, const std::string& name) {
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

DataDirResult chooseDataDir(const std::optional<fs::path>& override, const EnvLookup& env) {
    if (override && !override->empty()) return {*override, {}};
    if (auto dir = nonEmpty(env, "FARETOWN_DATA_DIR")) return {fs::path(*dir), {}};
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (auto xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return {fs::path(*xdg) / "faretown", {}};
    if (auto home = nonEmpty(env, "HOME")) return {fs::path(*home) / ".local" / "share" / "faretown", {}};
    return {{}, "no data directory: HOME is not set; pass --data-dir DIR or set FARETOWN_DATA_DIR"};
}

DataDirResult resolveDataDir(const std::optional<fs::path>& override, const EnvLookup& env) {
    DataDirResult result = chooseDataDir(override, env);
    if (!result.ok()) return result;
    std::error_code ec;
    if (fs::is_directory(result.path, ec)) return result;
    // Tested apart from creation so the message names the real obstacle, such as a plain file with
    // that name.
    if (fs::exists(result.path, ec)) {
        result.error = "data directory " + result.path.string() + " exists but is not a directory";
        return result;
    }
    fs::create_directories(result.path, ec);
    if (ec || !fs::is_directory(result.path)) {
        result.error = "cannot create data directory " + result.path.string() + ": " +
                       (ec ? ec.message() : std::string("it did not appear"));
    }
    return result;
}

std::optional<ScratchFolder> ScratchFolder::create(const std::string& prefix, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary directory: " + ec.message();
        return std::nullopt;
    }
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a folder in " + base.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return ScratchFolder(fs::path(pattern));
}

// A moved-from path has no guaranteed value; without the clear, the source's destructor could
// delete the folder its new owner still uses.
ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
    std::swap(path_, other.path_);  // the folder held before goes with `other`
    return *this;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error-code overload keeps a failed removal from throwing out of the destructor;
    // leftovers then stay on disk.
    fs::remove_all(path_, ec);
}

}  // namespace ft
