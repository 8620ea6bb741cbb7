#include "engine/services/DataDirLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ft {

std::filesystem::path lockPath(const std::filesystem::path& dataDir) { return dataDir / "faretown.lock"; }

DataDirLock DataDirLock::acquire(const std::filesystem::path& dataDir) {
    DataDirLock lock;
    int fd = ::open(lockPath(dataDir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        // A folder or a link there takes the lock's name: two games would both find no lock.
        if (errno == EISDIR || errno == ELOOP) lock.state_ = State::NotAFile;
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock.state_ = State::NotAFile;
        ::close(fd);
        return lock;
    }
    // The lock goes with the open file, so it ends with the process however that ends.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        lock.state_ = errno == EWOULDBLOCK ? State::Taken : State::Unavailable;
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

// The source is left with -1, so only one object closes the descriptor.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        // Gives up a lock already held before taking over the other.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ft
