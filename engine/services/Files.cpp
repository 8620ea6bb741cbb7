/*
 * Reads whole files up to a size limit and replaces files by way of a temporary one beside them.
 * Both paths check what the open descriptor really refers to, not just the name, since a name can
 * change hands between calls. writeFileAtomically depends on its order: check the target, write
 * and sync the temporary file, confirm it is still the same file, check the target again, rename,
 * sync the directory. Failures come back as text built from errno.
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

// Reads errno, so it must run straight after the failed call, before a close or unlink can
// overwrite it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Loops because write may accept less than asked: 4096 of 10000 bytes leaves 5904 for the next
// pass.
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
    // A bare file name such as save.json has an empty parent path, which means the current
    // directory.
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

constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kLink = "it is a symbolic link, not a regular file";

}  // namespace

FileRead readRegularFile(const fs::path& file, std::size_t maxBytes, Links links) {
    FileRead result;
    // Non-blocking, so opening a FIFO does not wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // Nothing there is not a failure: the result keeps its initial Missing status and no error
        // text.
        if (errno == ENOENT) return result;
        result.status = FileRead::Status::Failed;
        // When links are followed, ELOOP means a chain of links that never resolves, so the
        // system's own text fits better.
        result.error = errno == ELOOP && links == Links::Refuse ? kLink : std::strerror(errno);
        return result;
    }
    // Drops text already read, so a failed result never carries part of a file.
    auto fail = [&](std::string why) {
        result.status = FileRead::Status::Failed;
        result.error = std::move(why);
        result.text.clear();
        ::close(fd);
        return result;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(kNotRegular);
    const std::string tooLong = "it is longer than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(tooLong);
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        // The size is checked again while reading because the file can grow after fstat. With a
        // limit of 10000, a first read of 8192 leaves room for 1808; exactly 10000 bytes still
        // pass. The text never exceeds the limit, so the subtraction cannot wrap.
        if (static_cast<std::size_t>(n) > maxBytes - result.text.size()) return fail(tooLong);
        result.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Status::Ok;
    return result;
}

std::string outputProblem(const fs::path& file) {
    struct stat st {};
    // lstat looks at the name itself, so even a link to a regular file is refused.
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return kLink;
    return S_ISREG(st.st_mode) ? "" : kNotRegular;
}

bool writeFileAtomically(const fs::path& file, std::string_view content, std::string& error) {
    auto refused = [&](const std::string& why) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    };
    if (std::string why = outputProblem(file); !why.empty()) return refused(why);
    // Kept in the same directory as the target, because rename cannot cross file systems.
    fs::path tmp = file;
    tmp += ".tmp";
    // A .tmp left by a run cut off mid-save: removing the name never touches what a link there names.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        error = systemError("cannot remove the old " + tmp.string());
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create " + tmp.string());
        return false;
    }
    bool ok = writeAll(fd, content);
    if (!ok) error = systemError("cannot write " + tmp.string());
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        error = systemError("cannot sync " + tmp.string());
        ok = false;
    }
    // The name must still be the file written: another writer may have taken it meanwhile.
    struct stat written {
    }, named{};
    // Device and inode together identify a file. The comparison runs before the close, as the open
    // descriptor keeps the inode number from being reused.
    bool stillOurs = ::fstat(fd, &written) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
                     written.st_dev == named.st_dev && written.st_ino == named.st_ino;
    // Closes even after an earlier failure, but then keeps the first error's text.
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close " + tmp.string());
        ok = false;
    }
    if (!stillOurs) {
        error = tmp.string() + " was replaced while it was written";
        return false;  // not ours to remove
    }
    // The target is checked a second time since something else may have taken its name during the
    // write; after an earlier failure this is skipped and the cleanup below runs.
    if (std::string why = ok ? outputProblem(file) : ""; !why.empty()) {
        ::unlink(tmp.c_str());
        return refused(why);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        error = systemError("cannot rename " + tmp.string() + " to " + file.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Follows the rename because the directory entry it changed is what has to be made durable.
    return syncDirectory(file.parent_path(), error);
}

fs::path freeDamagedName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken. With
        // .damaged-1 and .damaged-2 present the result ends in .damaged-3; the name is only
        // returned, not reserved.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace ft
