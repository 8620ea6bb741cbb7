#pragma once
// The analytics and attribution sinks. Every event is kept in memory in send order (the state
// dump lists them) and appended as one JSON line to events.jsonl beside the save:
//   {"kind":"progression","status":"Start","name":"Game Play Scene"}
//   {"kind":"attribution","name":"af_purchase","values":{"af_purchase":"Upgrade Taxi 2"}}
// A progression event sent before Analytics::initialize() carries "initialized":false.
#include "engine/services/Report.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ft {

class JsonWriter;

enum class ProgressionStatus { Start, Undefined };
const char* toString(ProgressionStatus status);

struct LoggedEvent {
    enum class Kind { Progression, Attribution };
    Kind kind = Kind::Progression;
    std::string name;
    ProgressionStatus status = ProgressionStatus::Undefined;  // progression only
    bool initialized = true;                                  // progression only
    std::map<std::string, std::string> values;                // attribution only
};

// The event as one JSON object (no line end).
void writeJson(JsonWriter& out, const LoggedEvent& event);
std::string toJsonLine(const LoggedEvent& event);

std::filesystem::path eventLogPath(const std::filesystem::path& dataDir);

class EventLog {
public:
    // A default-made log keeps events in memory only.
    EventLog() = default;
    static EventLog inMemory() { return EventLog(); }
    // Appends to `file`, creating it when needed. If it cannot be opened or written, that is
    // reported once and the log goes on in memory only.
    static EventLog open(const std::filesystem::path& file, Reporter report = reportToStderr);
    EventLog(EventLog&& other) noexcept;
    EventLog& operator=(EventLog&& other) noexcept;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    void record(LoggedEvent event);
    const std::vector<LoggedEvent>& events() const { return events_; }
    const std::filesystem::path& file() const { return file_; }  // empty when in memory
    bool writing() const { return fd_ >= 0; }

private:
    void fail(const std::string& why);

    std::vector<LoggedEvent> events_;
    std::filesystem::path file_;
    Reporter report_;
    int fd_ = -1;
};

class Analytics {
public:
    explicit Analytics(EventLog& log) : log_(&log) {}
    void initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void progressionEvent(ProgressionStatus status, std::string name);

private:
    EventLog* log_;
    bool initialized_ = false;
};

class Attribution {
public:
    explicit Attribution(EventLog& log) : log_(&log) {}
    void trackEvent(std::string name, std::map<std::string, std::string> values);

private:
    EventLog* log_;
};

}  // namespace ft
