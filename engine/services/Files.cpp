/*
 * Reads whole files into memory and replaces files by way of a temporary sibling, using POSIX
 * descriptors throughout. Both public readers share one loop and differ in whether they insist on
 * a regular file and in their size limit. The writer goes through write, fsync, close, rename and
 * directory sync in that order, and each step runs on the result of the one before. Failures come
 * back as text taken from errno.
 */
#include "engine/services/Files.h"

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ft {
namespace fs = std::filesystem;

namespace {

// Call this straight after the failing call, since a later one such as close may change errno.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// One write may accept fewer bytes than asked, so the accepted part is dropped and the rest tried
// again: of 10000 bytes, a write taking 4096 leaves 5904 for the next pass.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a rename inside `dir` survive a power cut.
bool syncDirectory(const fs::path& dir, std::string& error) {
    // A bare name such as "prefs.txt" has an empty parent path, which open would reject, so it
    // stands for the current directory.
    fs::path d = dir.empty() ? fs::path(".") : dir;
    int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError("cannot open directory " + d.string());
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync directories
    if (!ok) error = systemError("cannot sync directory " + d.string());
    ::close(fd);
    return ok;
}

}  // namespace

namespace {

FileRead readOpen(const fs::path& file, bool regularOnly, std::size_t maxBytes) {
    FileRead result;
    // Non-blocking, so opening a FIFO does not wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        // Only an absent file keeps the default Missing status. Other errors, such as denied
        // permission, become Failed, so callers can tell a first run from an unreadable save.
        if (errno == ENOENT) return result;
        result.status = FileRead::Status::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    auto fail = [&](std::string why) {
        result.status = FileRead::Status::Failed;
        result.error = std::move(why);
        result.text.clear();
        ::close(fd);
        return result;
    };
    if (regularOnly) {
        // Checks the open descriptor, not the path, so the file tested is the one that gets read.
        struct stat st {};
        if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
        if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    }
    const std::string tooLong = "it is longer than " + std::to_string(maxBytes) + " bytes";
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        // The text never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a read of 2 fits and a read of 3 fails.
        if (static_cast<std::size_t>(n) > maxBytes - result.text.size()) return fail(tooLong);
        result.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Status::Ok;
    return result;
}

}  // namespace

FileRead readWholeFile(const fs::path& file) { return readOpen(file, false, SIZE_MAX); }

FileRead readRegularFile(const fs::path& file, std::size_t maxBytes) { return readOpen(file, true, maxBytes); }

bool writeFileAtomically(const fs::path& file, std::string_view content, std::string& error) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create " + tmp.string());
        return false;
    }
    bool ok = writeAll(fd, content);
    if (!ok) error = systemError("cannot write " + tmp.string());
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) {
        error = systemError("cannot sync " + tmp.string());
        ok = false;
    }
    // The descriptor is closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close " + tmp.string());
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = systemError("cannot rename " + tmp.string() + " to " + file.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return syncDirectory(file.parent_path(), error);
}

fs::path freeDamagedName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // The link itself is examined, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace ft
