#pragma once
// Whole-file reads and crash-safe whole-file writes for the player's files.
#include <filesystem>
#include <string>
#include <string_view>

namespace ft {

struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string text;   // the content when Ok
    std::string error;  // the system's reason when Failed
};

FileRead readWholeFile(const std::filesystem::path& file);
// The same for a file the game keeps itself: anything but a regular file (a FIFO, a device, a
// link to one) and anything longer than `maxBytes` fails at once, without waiting or reading on.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces `file` with `content` so that a crash leaves either the old or the new file:
// writes `file`.tmp, fsyncs it, renames it over `file`, fsyncs the directory.
// On failure returns false with a short reason in `error` and leaves `file` as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error);

// `file` with ".damaged-N" appended, N the smallest number from 1 not yet taken.
std::filesystem::path freeDamagedName(const std::filesystem::path& file);

}  // namespace ft
