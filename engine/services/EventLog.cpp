/*
 * Takes events from the two sinks, keeps them in memory and appends them to a file as JSON lines.
 * Analytics and Attribution each fill a LoggedEvent and pass it to EventLog::record, which writes
 * the line first and then stores the event. The descriptor doubles as the mode: once fail() sets
 * it to -1, recording goes on in memory alone. Both sinks hold a plain pointer to the log, so it
 * must outlive them and stay at its address.
 */
#include "engine/services/EventLog.h"

#include "engine/services/Json.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ft {

const char* toString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Undefined: return "Undefined";
    }
    return "Undefined";
}

void writeJson(JsonWriter& out, const LoggedEvent& event) {
    out.beginObject();
    if (event.kind == LoggedEvent::Kind::Progression) {
        out.key("kind").value("progression");
        out.key("status").value(toString(event.status));
        out.key("name").value(event.name);
        // Written only when false, so a progression line without this key stands for true.
        if (!event.initialized) out.key("initialized").value(false);
    } else {
        out.key("kind").value("attribution");
        out.key("name").value(event.name);
        out.key("values").beginObject();
        // The map iterates in key order, so values come out sorted by key, not in the order the
        // caller added them.
        for (const auto& [k, v] : event.values) out.key(k).value(v);
        out.endObject();
    }
    out.endObject();
}

std::string toJsonLine(const LoggedEvent& event) {
    JsonWriter out;
    writeJson(out, event);
    return out.str();
}

std::filesystem::path eventLogPath(const std::filesystem::path& dataDir) { return dataDir / "events.jsonl"; }

EventLog EventLog::open(const std::filesystem::path& file, Reporter report) {
    EventLog log;
    log.file_ = file;
    // fail() calls the reporter unchecked, and calling an empty std::function throws, so a null
    // one is replaced before anything can fail.
    log.report_ = report ? std::move(report) : Reporter(reportToStderr);
    // Only a regular file: a FIFO there would block the game once its buffer fills, a link would
    // append to whatever it names. Non-blocking, so even opening a FIFO does not wait.
    log.fd_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (log.fd_ < 0) {
        log.fail(errno == ELOOP ? std::string("it is a symbolic link, not a regular file")
                                : std::string("cannot open it: ") + std::strerror(errno));
        return log;
    }
    struct stat st {};
    if (::fstat(log.fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        log.fail("it is not a regular file");
        return log;
    }
    // A run that ended mid-line left a torn last line: end it, so this run's lines stay whole.
    off_t size = ::lseek(log.fd_, 0, SEEK_END);
    // Starting as a newline makes an empty file, or a failed read of the last byte, count as
    // properly ended. With 120 bytes the byte at offset 119 is read, and a '}' there gets a
    // newline appended.
    char last = '\n';
    if (size > 0 && ::pread(log.fd_, &last, 1, size - 1) == 1 && last != '\n' && ::write(log.fd_, "\n", 1) != 1)
        log.fail(std::string("cannot write it: ") + std::strerror(errno));
    return log;
}

// Leaving -1 behind keeps the source's destructor from closing the descriptor this log now uses.
EventLog::EventLog(EventLog&& other) noexcept
    : events_(std::move(other.events_)),
      file_(std::move(other.file_)),
      report_(std::move(other.report_)),
      fd_(std::exchange(other.fd_, -1)) {}

EventLog& EventLog::operator=(EventLog&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        events_ = std::move(other.events_);
        file_ = std::move(other.file_);
        report_ = std::move(other.report_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

EventLog::~EventLog() {
    if (fd_ >= 0) ::close(fd_);
}

// Clearing the descriptor stops further write attempts, which is also why record() reports a
// failure only once.
void EventLog::fail(const std::string& why) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    report_("faretown: cannot write event log " + file_.string() + " (" + why +
            "); events are kept in memory only for this run");
}

void EventLog::record(LoggedEvent event) {
    if (fd_ >= 0) {
        std::string line = toJsonLine(event) + '\n';
        std::string_view rest = line;
        // A write may take only part of the line: if 50 of 80 bytes go out, the next pass sends
        // the remaining 30.
        while (!rest.empty()) {
            ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            // A zero return sets no errno, so it is reported as EIO.
            if (n <= 0) {
                // Stop here: later lines after a torn one would make the file unreadable.
                fail(std::strerror(n < 0 ? errno : EIO));
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Comes last because the move empties the event the line was built from; a failed write also
    // ends up here, so no event is lost from memory.
    events_.push_back(std::move(event));
}

void Analytics::progressionEvent(ProgressionStatus status, std::string name) {
    LoggedEvent event;
    event.kind = LoggedEvent::Kind::Progression;
    event.status = status;
    event.name = std::move(name);
    // Captured at send time; a later initialize() does not change events already recorded.
    event.initialized = initialized_;
    log_->record(std::move(event));
}

void Attribution::trackEvent(std::string name, std::map<std::string, std::string> values) {
    LoggedEvent event;
    event.kind = LoggedEvent::Kind::Attribution;
    event.name = std::move(name);
    event.values = std::move(values);
    log_->record(std::move(event));
}

}  // namespace ft
