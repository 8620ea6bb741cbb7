/*
 * Drives EventLog through Analytics and Attribution, two senders built on the same log, then
 * checks what the log holds in memory and what reaches its file. A default-constructed log is read
 * back through events() and toJsonLine, while EventLog::open ties a log to a path that later runs
 * append to. The file tests use a fresh TempDir and compare the whole text, so a stray byte or a
 * lost newline fails them. Paths that cannot take the log must cost one report and no events.
 */
#include "engine/services/EventLog.h"

#include "services_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ft {
namespace {

namespace fs = std::filesystem;
using ft::testing::readText;
using ft::testing::TempDir;
using ft::testing::writeText;

// Only the progression event sent before initialize() carries "initialized":false in its line.
// Attribution events have no such key, though nothing initializes that sender here.
TEST(EventLog, KeepsBothSinksInSendOrderAndFlagsEventsBeforeInitialize) {
    EventLog log;
    Analytics analytics(log);
    Attribution attribution(log);
    analytics.progressionEvent(ProgressionStatus::Start, "Early");
    analytics.initialize();
    analytics.progressionEvent(ProgressionStatus::Start, "Game Play Scene");
    attribution.trackEvent("af_integration_success", {});
    attribution.trackEvent("af_purchase", {{"af_purchase", "Upgrade Taxi 2"}});
    analytics.progressionEvent(ProgressionStatus::Undefined, "Unlock Taxi 2");

    const auto& events = log.events();
    // ASSERT stops the test on a wrong count, because events[0] and events[3] are indexed below.
    ASSERT_EQ(events.size(), 5u);
    std::vector<std::string> lines;
    for (const auto& e : events) lines.push_back(toJsonLine(e));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"kind":"progression","status":"Start","name":"Early","initialized":false})",
                         R"({"kind":"progression","status":"Start","name":"Game Play Scene"})",
                         R"({"kind":"attribution","name":"af_integration_success","values":{}})",
                         R"({"kind":"attribution","name":"af_purchase","values":{"af_purchase":"Upgrade Taxi 2"}})",
                         R"({"kind":"progression","status":"Undefined","name":"Unlock Taxi 2"})",
                     }));
    EXPECT_FALSE(events[0].initialized);
    EXPECT_EQ(events[3].values.at("af_purchase"), "Upgrade Taxi 2");
}

TEST(EventLog, EscapesNamesAndValues) {
    LoggedEvent e;
    e.kind = LoggedEvent::Kind::Attribution;
    e.name = "a \"b\"\n";
    e.values = {{"k\\", "v\t\x01"}};
    EXPECT_EQ(toJsonLine(e), R"({"kind":"attribution","name":"a \"b\"\n","values":{"k\\":"v\t\u0001"}})");
}

TEST(EventLog, AppendsOneLinePerEventAcrossRuns) {
    TempDir dir;
    fs::path file = eventLogPath(dir.path());
    {
        // The inner scope destroys this log before the same path is opened again, which stands in
        // for one run ending and the next starting.
        EventLog log = EventLog::open(file);
        Attribution(log).trackEvent("af_event_start", {{"af_event_start", "Game Play Scene"}});
    }
    EventLog log = EventLog::open(file);
    Analytics analytics(log);
    analytics.initialize();
    analytics.progressionEvent(ProgressionStatus::Start, "Game Play Scene");
    // The second log is still open here, so a line has to be in the file once the send returns,
    // not only when the log is destroyed.
    EXPECT_EQ(
        readText(file),
        "{\"kind\":\"attribution\",\"name\":\"af_event_start\",\"values\":{\"af_event_start\":\"Game Play Scene\"}}\n"
        "{\"kind\":\"progression\",\"status\":\"Start\",\"name\":\"Game Play Scene\"}\n");
    EXPECT_EQ(log.events().size(), 1u);  // memory holds this run only
}

TEST(EventLog, AnUnwritableLogIsReportedOnceAndEventsStayInMemory) {
    TempDir dir;
    struct Case {
        // Path handed to EventLog::open; each one must be refused for its own reason.
        fs::path file;
        std::string mentions;
    };
    // A FIFO once blocked the game when its buffer filled; a link appended to what it named.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.jsonl").c_str(), 0644), 0);
    // The link below points at this file, so its text shows whether anything was written through
    // the link.
    writeText(dir.path() / "victim", "kept\n");
    fs::create_symlink(dir.path() / "victim", dir.path() / "link.jsonl");
    const Case cases[] = {
        {dir.path() / "missing" / "events.jsonl", "cannot open it"},
        {"/dev/full", "it is not a regular file"},
        {dir.path() / "fifo.jsonl", "it is not a regular file"},
        {dir.path() / "link.jsonl", "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reports;
        // The callback keeps a reference to reports, which is declared first so that it outlives
        // the log.
        EventLog log = EventLog::open(c.file, [&](const std::string& line) { reports.push_back(line); });
        Attribution attribution(log);
        attribution.trackEvent("one", {});
        // The second event must add to memory without adding a report: two events, one line in
        // reports.
        attribution.trackEvent("two", {});
        EXPECT_FALSE(log.writing());
        EXPECT_EQ(log.events().size(), 2u);
        ASSERT_EQ(reports.size(), 1u) << c.file;
        EXPECT_NE(reports[0].find("faretown: cannot write event log " + c.file.string()), std::string::npos);
        EXPECT_NE(reports[0].find(c.mentions), std::string::npos) << reports[0];
    }
    EXPECT_EQ(readText(dir.path() / "victim"), "kept\n");
}

TEST(EventLog, ALineTornByAnAbruptEndStaysApartFromTheNextRunsLines) {
    TempDir dir;
    fs::path file = eventLogPath(dir.path());
    // The second line stops in the middle of a key with no newline, as if the process had died
    // while writing.
    writeText(file, "{\"kind\":\"attribution\",\"name\":\"a\",\"values\":{}}\n{\"kind\":\"attr");
    {
        EventLog log = EventLog::open(file);
        Attribution(log).trackEvent("b", {});
    }
    // The torn piece is kept and only closed with a newline, so it stays invalid JSON on a line of
    // its own and the new event starts on the next one.
    EXPECT_EQ(readText(file),
              "{\"kind\":\"attribution\",\"name\":\"a\",\"values\":{}}\n{\"kind\":\"attr\n"
              "{\"kind\":\"attribution\",\"name\":\"b\",\"values\":{}}\n");
    // A whole file is left as it is.
    std::string whole = readText(file);
    // No event is sent, so this catches an open that adds a newline to a file already ending in
    // one.
    EventLog::open(file);
    EXPECT_EQ(readText(file), whole);
}

}  // namespace
}  // namespace ft
