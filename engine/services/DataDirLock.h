#pragma once
// An advisory lock on the data directory, so two copies of the game never write one save: the
// first holds it for as long as it runs, a second one finds it taken.
#include <filesystem>

namespace ft {

std::filesystem::path lockPath(const std::filesystem::path& dataDir);

class DataDirLock {
public:
    enum class State {
        Held,         // this run holds the lock
        Taken,        // another running game holds it
        Unavailable,  // no lock could be had (read-only directory, no locks on this file system)
        NotAFile      // something else (a folder, a link, a FIFO) has the lock's name: no lock can be trusted
    };

    DataDirLock() = default;
    // Tries once, without waiting.
    static DataDirLock acquire(const std::filesystem::path& dataDir);
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace ft
