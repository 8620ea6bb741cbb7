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

// Whether a read goes through a symbolic link: the game's own files never do (a link there is not
// the file the game wrote); a file the player names (a script) may be a link to a regular file.
enum class Links { Follow, Refuse };

// Reads a regular file whole: anything else (a FIFO, a device, a folder, a link to one) and anything
// longer than `maxBytes` fails at once, without waiting or reading on.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, Links links = Links::Refuse);

// Why the game may not write `file`: "" when it is a regular file or nothing is there yet, else
// what is there ("it is a symbolic link", "it is not a regular file"). A write replaces the name,
// so anything but a regular file there (a device, a FIFO, a link) would be lost or turned into one.
std::string outputProblem(const std::filesystem::path& file);

// Replaces `file` with `content` so that a crash leaves either the old or the new file: creates
// `file`.tmp afresh (O_EXCL, never through a link; a stale one from a cut-off run is removed first),
// fsyncs it, renames it over `file`, fsyncs the directory. Refuses a `file` that outputProblem names.
// On failure returns false with a short reason in `error` and leaves `file` as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error);

// `file` with ".damaged-N" appended, N the smallest number from 1 not yet taken.
std::filesystem::path freeDamagedName(const std::filesystem::path& file);

}  // namespace ft
