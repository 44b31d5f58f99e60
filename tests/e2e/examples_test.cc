// The example logs under examples/ with the configurations shipped for them:
// quendrax.cfg reading all three logs in one run, as the README's example
// does, and each examples/<mailer>.cfg reading its own log. Every line that
// reports an event must report the one listed below, every other line none,
// every timestamp must be read as written, and no pattern of a shipped
// configuration may be dead weight.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "account/interval.h"
#include "common/derive_path.h"
#include "config/load_config.h"
#include "scan/match_event.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

// A line of an example log, counted from 1, and the event it reports.
struct Reported {
  int line;
  const char* event;
};

// Every line of the example logs that reports an event, worked out from
// what each line means to a sysop: "Idle" for a line that is free again,
// "Incoming" for a connect after idle time, and so on. Lines not listed
// report nothing, such as the connect that follows a dial-out.
const std::vector<Reported> BinkleyReported = {
    {1, "Idle"},       {5, "Outgoing"},   {9, "Mail"},       {18, "Idle"},
    {19, "Idle"},      {22, "Incoming"},  {24, "Mail"},      {31, "Idle"},
    {32, "Idle"},      {34, "Incoming"},  {36, "Mail"},      {40, "Files"},
    {43, "Idle"},      {44, "Idle"},      {46, "Incoming"},  {48, "Mail"},
    {50, "Idle"},      {51, "Idle"},      {55, "Maint"},     {56, "Idle"},
    {59, "Incoming"},  {60, "Users"},     {61, "Idle"},      {63, "Fax"},
    {66, "Idle"},      {68, "Outgoing"},  {70, "Idle"},      {71, "Outgoing"},
    {73, "Idle"},      {74, "Incoming"},  {75, "Idle"},      {76, "Idle"},
    {78, "Outgoing"},  {81, "Mail"},      {88, "Idle"},      {89, "Idle"},
    {91, "Incoming"},  {92, "Users"},     {93, "Idle"},      {95, "Incoming"},
    {96, "Users"},     {97, "Idle"},      {99, "Outgoing"},  {100, "Idle"},
    {102, "Incoming"}, {103, "Users"},    {104, "Idle"},     {106, "Incoming"},
    {107, "Users"},    {108, "Idle"},     {110, "Incoming"}, {112, "Mail"},
    {116, "Idle"},     {117, "Idle"},     {119, "Incoming"}, {120, "Users"},
    {121, "Idle"},     {124, "Maint"},    {125, "Idle"},     {129, "Incoming"},
    {130, "Users"},    {131, "Idle"},     {133, "Outgoing"}, {137, "Mail"},
    {144, "Idle"},     {145, "Idle"},     {148, "Incoming"}, {150, "Mail"},
    {154, "Files"},    {157, "Idle"},     {158, "Idle"},     {160, "Incoming"},
    {162, "Mail"},     {166, "Idle"},     {167, "Idle"},     {171, "Maint"},
    {172, "Idle"},     {175, "Incoming"}, {176, "Users"},    {177, "Idle"},
    {179, "Fax"},      {182, "Idle"},     {184, "Incoming"}, {185, "Users"},
    {186, "Idle"},     {188, "Incoming"}, {189, "Idle"},     {190, "Idle"},
    {192, "Outgoing"}, {195, "Mail"},     {200, "Idle"},     {201, "Idle"},
    {203, "Incoming"}, {204, "Users"},    {205, "Idle"},     {207, "Incoming"},
    {208, "Users"},    {209, "Idle"},     {211, "Outgoing"}, {213, "Idle"},
    {214, "Outgoing"}, {217, "Mail"},     {223, "Idle"},     {224, "Idle"},
    {226, "Incoming"}, {227, "Users"},    {228, "Idle"},     {230, "Incoming"},
    {231, "Users"},    {232, "Idle"},     {234, "Incoming"}, {235, "Users"},
    {236, "Idle"},     {239, "Maint"}};

const std::vector<Reported> FrontDoorReported = {
    {3, "Idle"},       {5, "Outgoing"},   {7, "Mail"},       {13, "Idle"},
    {14, "Incoming"},  {15, "Mail"},      {21, "Idle"},      {22, "Incoming"},
    {23, "Mail"},      {25, "Files"},     {28, "Idle"},      {29, "Maint"},
    {32, "Idle"},      {34, "Fax"},       {37, "Idle"},      {38, "Incoming"},
    {39, "Users"},     {43, "Files"},     {44, "Users"},     {46, "Idle"},
    {49, "Idle"},      {51, "Outgoing"},  {53, "Idle"},      {54, "Outgoing"},
    {56, "Mail"},      {60, "Idle"},      {61, "Incoming"},  {62, "Users"},
    {67, "Files"},     {68, "Users"},     {69, "Idle"},      {72, "Idle"},
    {74, "Incoming"},  {76, "Idle"},      {77, "Incoming"},  {78, "Users"},
    {82, "Files"},     {83, "Users"},     {84, "Files"},     {85, "Users"},
    {86, "Idle"},      {89, "Idle"},      {91, "Incoming"},  {92, "Users"},
    {97, "Idle"},      {100, "Idle"},     {102, "Incoming"}, {103, "Users"},
    {108, "Idle"},     {111, "Idle"},     {113, "Incoming"}, {114, "Mail"},
    {118, "Idle"},     {119, "Maint"},    {122, "Idle"},     {124, "Incoming"},
    {125, "Users"},    {129, "Idle"},     {132, "Idle"},     {134, "Outgoing"},
    {136, "Mail"},     {142, "Idle"},     {143, "Incoming"}, {144, "Mail"},
    {149, "Idle"},     {150, "Maint"},    {153, "Idle"},     {155, "Incoming"},
    {156, "Users"},    {160, "Files"},    {161, "Users"},    {162, "Idle"},
    {165, "Idle"},     {167, "Fax"},      {170, "Idle"},     {171, "Incoming"},
    {172, "Users"},    {176, "Files"},    {177, "Users"},    {178, "Idle"},
    {181, "Idle"},     {183, "Outgoing"}, {185, "Mail"},     {189, "Idle"},
    {190, "Incoming"}, {191, "Users"},    {195, "Files"},    {196, "Users"},
    {197, "Idle"},     {200, "Idle"},     {202, "Incoming"}, {203, "Users"},
    {207, "Idle"},     {210, "Idle"},     {212, "Incoming"}, {213, "Users"},
    {218, "Idle"},     {221, "Idle"},     {223, "Incoming"}, {224, "Users"},
    {228, "Files"},    {229, "Users"},    {230, "Idle"},     {233, "Idle"},
    {235, "Maint"}};

const std::vector<Reported> MaximusReported = {
    {2, "Idle"},    {3, "Users"},   {4, "Users"},   {7, "Files"},
    {8, "Users"},   {10, "Idle"},   {11, "Idle"},   {12, "Users"},
    {13, "Users"},  {17, "Idle"},   {18, "Idle"},   {19, "Users"},
    {20, "Users"},  {23, "Idle"},   {24, "Idle"},   {25, "Users"},
    {26, "Users"},  {29, "Files"},  {30, "Users"},  {31, "Files"},
    {32, "Users"},  {34, "Idle"},   {35, "Idle"},   {36, "Users"},
    {37, "Users"},  {42, "Idle"},   {43, "Idle"},   {44, "Users"},
    {45, "Users"},  {47, "Files"},  {48, "Users"},  {50, "Idle"},
    {51, "Idle"},   {52, "Users"},  {53, "Users"},  {58, "Idle"},
    {59, "Idle"},   {60, "Users"},  {61, "Users"},  {63, "Files"},
    {64, "Users"},  {65, "Files"},  {66, "Users"},  {68, "Idle"},
    {69, "Idle"},   {70, "Users"},  {71, "Users"},  {76, "Idle"},
    {77, "Idle"},   {78, "Users"},  {79, "Users"},  {82, "Files"},
    {83, "Users"},  {85, "Idle"},   {86, "Idle"},   {87, "Users"},
    {88, "Users"},  {92, "Idle"},   {93, "Idle"},   {94, "Users"},
    {95, "Users"},  {98, "Files"},  {99, "Users"},  {101, "Idle"},
    {102, "Idle"},  {103, "Users"}, {104, "Users"}, {108, "Idle"},
    {109, "Idle"},  {110, "Users"}, {111, "Users"}, {113, "Files"},
    {114, "Users"}, {116, "Idle"},  {117, "Idle"},  {118, "Users"},
    {119, "Users"}, {123, "Files"}, {124, "Users"}, {126, "Idle"},
    {127, "Idle"},  {128, "Users"}, {129, "Users"}, {131, "Idle"},
    {132, "Idle"},  {133, "Users"}, {134, "Users"}, {137, "Files"},
    {138, "Users"}, {140, "Idle"},  {141, "Idle"},  {142, "Users"},
    {143, "Users"}, {148, "Idle"},  {149, "Idle"},  {150, "Users"},
    {151, "Users"}, {156, "Idle"},  {157, "Idle"},  {158, "Users"},
    {159, "Users"}, {161, "Files"}, {162, "Users"}, {163, "Files"},
    {164, "Users"}, {166, "Idle"},  {167, "Idle"},  {168, "Users"},
    {169, "Users"}, {174, "Idle"},  {175, "Idle"},  {176, "Users"},
    {177, "Users"}, {181, "Idle"},  {182, "Idle"}};

struct ExampleLog {
  const char* path;  // in the source tree
  const std::vector<Reported>* reported;
};

const ExampleLog Binkley = {"examples/binkley.log", &BinkleyReported};
const ExampleLog FrontDoor = {"examples/frontdoor.log", &FrontDoorReported};
const ExampleLog Maximus = {"examples/maximus.log", &MaximusReported};

using test::LinesOf;

int32_t MonthIndex(const std::string& name) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int32_t m = 0; m < 12; ++m) {
    if (name == names[m]) return m;
  }
  return -1;
}

int32_t EventNamed(const EventTables& tables, const std::string& name) {
  for (int32_t i = 0; i < tables.EventCount; ++i) {
    if (name == tables.Events[static_cast<size_t>(i)].name.data()) return i;
  }
  return NoEvent;
}

// The examples are read on the day after their last day.
constexpr Date Today = {20, 9, 2026};
constexpr int32_t LogYear = 126;  // 2026, inferred and from the headers

// The line shapes that the example logs use, read here without the
// program's scanner: the date header of the FrontDoor/RemoteAccess style,
// its "+ 14:23:45  text" lines, and the "+ 20 Sep 14:23:45 BINK text"
// lines of BinkleyTerm and Maximus.
const std::regex HeaderShape(
    "-{10}  [A-Z][a-z]{2} ([0-9]{2}) ([A-Z][a-z]{2}) ([0-9]{2}), .*\n");
const std::regex DatedShape(
    ". ([0-9]{2}) ([A-Z][a-z]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) +\\S.*\n");
const std::regex TimeOnlyShape(". ([0-9]{2}):([0-9]{2}):([0-9]{2}) +\\S.*\n");

struct Case {
  const char* config;            // in the source tree
  std::vector<ExampleLog> logs;  // read in this order, in one run
};

// Scans the logs of `c` line by line, as the driver does, and checks every
// line against its listed event and its timestamp.
void ScanExamples(const Case& c) {
  SCOPED_TRACE(c.config);
  test::TempDir dir;
  const std::string config =
      test::ReadFile(std::string(QUENDRAX_SOURCE_DIR "/") + c.config);
  ASSERT_NE(config, "<missing>");
  dir.Write("quendrax.cfg", config);
  test::CapturedRun captured;
  Run& run = captured.run;
  run.programPath = dir.File("quendrax");
  run.ConfigPath = DerivePath(run.programPath, ".cfg");
  run.clock.fixed = Today;
  ASSERT_EQ(LoadConfig(run.ConfigPath, run.reader, run.tables, run.out),
            ExitCode::Ok);
  test::ReadyToScan(run);
  // A shipped configuration loads without a single complaint.
  EXPECT_EQ(captured.Output(), "");
  const EventTables& tables = run.tables;
  std::vector<bool> patternUsed(static_cast<size_t>(tables.PatternCount));
  std::vector<bool> eventReported(static_cast<size_t>(tables.EventCount));

  for (const ExampleLog& log : c.logs) {
    SCOPED_TRACE(log.path);
    const std::string text =
        test::ReadFile(std::string(QUENDRAX_SOURCE_DIR "/") + log.path);
    ASSERT_NE(text, "<missing>");
    const std::vector<std::string> lines = LinesOf(text);
    std::map<int, int32_t> expected;
    for (const Reported& r : *log.reported) {
      ASSERT_LE(r.line, static_cast<int>(lines.size()));
      const int32_t event = EventNamed(tables, r.event);
      ASSERT_NE(event, NoEvent) << r.event << " is not configured";
      ASSERT_TRUE(expected.emplace(r.line, event).second) << r.line;
    }

    LogTime date;      // of the last header, as the test reads it
    LogTime previous;  // the stamp of the last line with a timestamp
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const int number = static_cast<int>(i) + 1;
      SCOPED_TRACE(std::string("line ").append(std::to_string(number)) + ": " +
                   line);
      // Longer lines would reach the scanner cut, without their line feed.
      EXPECT_LE(line.size(), 127u);
      EXPECT_EQ(line.find('\r'), std::string::npos);
      EXPECT_EQ(line.back(), '\n');

      const Interval before = run.account.OpenInterval;
      const LogTime stampBefore = run.scan.LastStamp;
      ScanLogLine(run.scan, run.account, ScanRulesOf(run),
                  test::WithLineSlack(line).c_str());
      const LogTime& stamp = run.scan.LastStamp;

      std::smatch m;
      bool stamped = false;
      size_t textStart = 0;
      if (line == "\n") {
        EXPECT_EQ(stamp, stampBefore);
      } else if (std::regex_match(line, m, HeaderShape)) {
        const int32_t twoDigits = std::stoi(m[3]);
        LogTime header;  // at midnight
        header.year = twoDigits < 80 ? twoDigits + 100 : twoDigits;  // 20xx
        header.month = MonthIndex(m[2]);
        header.day = std::stoi(m[1]);
        EXPECT_EQ(header.year, LogYear);
        // A header of the current date leaves even the time of day alone.
        const bool sameDate = header.year == stampBefore.year &&
                              header.month == stampBefore.month &&
                              header.day == stampBefore.day;
        EXPECT_EQ(stamp, sameDate ? stampBefore : header);
        date = header;
      } else if (std::regex_match(line, m, DatedShape)) {
        stamped = true;
        EXPECT_EQ(stamp,
                  (LogTime{LogYear, MonthIndex(m[2]), std::stoi(m[1]),
                           std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])}));
        textStart = line.find_first_not_of(' ', 17);
      } else if (std::regex_match(line, m, TimeOnlyShape)) {
        stamped = true;
        ASSERT_NE(date.year, -1) << "time-only line before any header";
        EXPECT_EQ(stamp,
                  (LogTime{date.year, date.month, date.day, std::stoi(m[1]),
                           std::stoi(m[2]), std::stoi(m[3])}));
        textStart = line.find_first_not_of(' ', 10);
      } else {
        ADD_FAILURE() << "a line of no shape the examples use";
      }
      if (stamped) {
        // Time that ran backwards would be lost to the chart.
        EXPECT_GE(stamp, previous);
        previous = stamp;
      }

      const auto listed = expected.find(number);
      const int32_t want = listed == expected.end() ? NoEvent : listed->second;
      if (!stamped) {
        EXPECT_EQ(want, NoEvent) << "listed, but has no timestamp";
        EXPECT_EQ(run.account.OpenInterval.event, before.event);
        continue;
      }
      // The event that the line's own text reports with the interval that
      // was open before it, so that a line repeating the open event counts.
      const int32_t chosen = ChoosePattern(run.patternIndex, before.event,
                                           line.c_str() + textStart);
      const int32_t got =
          chosen < 0 ? NoEvent
                     : tables.Patterns[static_cast<size_t>(chosen)].event;
      EXPECT_EQ(got, want)
          << "reported "
          << (got == NoEvent
                  ? "nothing"
                  : tables.Events[static_cast<size_t>(got)].name.data());
      if (chosen >= 0) patternUsed[static_cast<size_t>(chosen)] = true;
      if (got != NoEvent) eventReported[static_cast<size_t>(got)] = true;
      if (want == NoEvent || want == before.event) {
        EXPECT_EQ(run.account.OpenInterval.event, before.event);
        EXPECT_EQ(run.account.OpenInterval.start, before.start);
      } else {
        EXPECT_EQ(run.account.OpenInterval.event, want);
        EXPECT_EQ(run.account.OpenInterval.start, stamp);
      }
    }
    if (run.account.OpenInterval.event != NoEvent)
      CloseInterval(run.account, run.scan.LastStamp);
  }

  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    EXPECT_TRUE(patternUsed[static_cast<size_t>(p)])
        << "no line chooses pattern " << p << " \""
        << tables.Patterns[static_cast<size_t>(p)].fragment.data() << "\"";
  }
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    EXPECT_TRUE(eventReported[static_cast<size_t>(e)])
        << "no line reports "
        << tables.Events[static_cast<size_t>(e)].name.data();
  }
}

TEST(ExampleLogs, ShippedConfigurationsRecogniseEveryEventLine) {
  const Case cases[] = {
      // The README's example run: quendrax on these three logs
      {"quendrax.cfg", {Binkley, FrontDoor, Maximus}},
      {"examples/binkley.cfg", {Binkley}},
      {"examples/frontdoor.cfg", {FrontDoor}},
      {"examples/maximus.cfg", {Maximus}},
  };
  for (const Case& c : cases) ScanExamples(c);
}

}  // namespace
}  // namespace quendrax
