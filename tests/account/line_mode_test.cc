// Line mode and calls with a length, played as the lines of log files: a
// busy event's interval counted per key, idle keys free, the observed time
// of each file, the capacity that becomes idle time, the peak, the table's
// 1024 sessions, and calls back-dated from the line that ends them, in line
// mode and on the one open interval.

#include "account/line_mode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/interval.h"
#include "account/sessions.h"
#include "common/log_time.h"
#include "config/event_tables.h"
#include "test_util.h"

namespace quendrax {
namespace {

// The events of most cases: index 0 drawn with a blank.
constexpr int32_t Idle = 0, Call = 1, Fax = 2;
const std::vector<uint8_t> IdleCallFax = {' ', '*', '#'};

// 20 September 1996 (or `day`), h:m:s.
LogTime At(int32_t h, int32_t m, int32_t s = 0, int32_t day = 20) {
  return {96, 8, day, h, m, s};
}

Slots Only(std::initializer_list<std::pair<int, int64_t>> values) {
  Slots slots{};
  for (const auto& [slot, value] : values)
    slots[static_cast<size_t>(slot)] += value;
  return slots;
}

// One line of a log, or what the driver does between lines.
enum class Kind {
  Dated,    // a dated line that reports nothing
  Event,    // a line of `key` reporting `event`
  Length,   // a line of `key` reporting a call of `event`, `seconds` long,
            // which must have started at `start`
  EndFile,  // the file ends; `at` is its last dated line
  NewFile,  // the next file begins
  Open,     // `key` must have `event` open (NoEvent: none)
  Held,     // the table must hold `seconds` sessions
};

struct Line {
  Kind kind;
  LogTime at;
  std::string key;
  int32_t event = NoEvent;
  int64_t seconds = 0;
  LogTime start;
};

Line Dated(const LogTime& at) { return {Kind::Dated, at, "", NoEvent, 0, {}}; }
Line Event(const std::string& key, const LogTime& at, int32_t event) {
  return {Kind::Event, at, key, event, 0, {}};
}
Line CallLine(const std::string& key, const LogTime& at, int32_t event,
              int64_t seconds, const LogTime& start) {
  return {Kind::Length, at, key, event, seconds, start};
}
Line EndFile(const LogTime& last) {
  return {Kind::EndFile, last, "", NoEvent, 0, {}};
}
Line NewFile() { return {Kind::NewFile, {}, "", NoEvent, 0, {}}; }
Line Open(const std::string& key, int32_t event) {
  return {Kind::Open, {}, key, event, 0, {}};
}
Line Held(int32_t count) { return {Kind::Held, {}, "", NoEvent, count, {}}; }

struct Case {
  const char* label;
  int32_t lines;                // lines=N; 0: not line mode, calls only
  bool keyed;                   // the configuration reads a session key
  int32_t limit;                // /l
  std::vector<uint8_t> graphs;  // the events, by their graph characters
  std::vector<Line> log;
  // After the last file (and AddIdleTime in line mode): each event's
  // counters; in line mode also the observed time and the peak.
  std::vector<Slots> counted;
  Slots observed;
  int32_t peak;
};

void Play(const Case& c) {
  SCOPED_TRACE(c.label);
  auto tables = std::make_unique<EventTables>();
  for (uint8_t graph : c.graphs) test::AddEvent(*tables, graph, "Ev");
  auto account = std::make_unique<AccountState>();
  StartAccounting(*account, *tables, c.limit);
  const bool lineMode = c.lines > 0;
  if (lineMode) {
    StartLineMode(*account, c.lines, c.keyed);
    StartLogFile(*account);
  } else {
    TakeLinesOneByOne(*account);
  }
  int n = 0;
  for (const Line& line : c.log) {
    const std::string where = std::string("line ").append(std::to_string(n++)) +
                              ", key \"" + line.key + "\" at " +
                              testing::PrintToString(line.at);
    LineTarget target = TargetOf(*account, line.key.data(),
                                 static_cast<int32_t>(line.key.size()));
    switch (line.kind) {
      case Kind::Dated:
        if (lineMode) NoteDatedLine(*account, line.at);
        break;
      case Kind::Event:
        if (lineMode) NoteDatedLine(*account, line.at);
        ReportEvent(*account, target, line.at, line.event);
        break;
      case Kind::Length:
        if (lineMode) NoteDatedLine(*account, line.at);
        EXPECT_EQ(
            ReportCall(*account, target, line.at, line.event, line.seconds),
            line.start)
            << where;
        break;
      case Kind::EndFile:
        if (lineMode) {
          EndLogFile(*account, line.at);
        } else {
          CloseInterval(*account, line.at);
        }
        break;
      case Kind::NewFile:
        if (lineMode) StartLogFile(*account);
        break;
      case Kind::Open:
        EXPECT_EQ(OpenEventOf(*account, target), line.event) << where;
        break;
      case Kind::Held:
        EXPECT_EQ(account->line.table.count, line.seconds) << where;
        break;
    }
  }
  if (lineMode) {
    EXPECT_EQ(account->line.table.count, 0) << "sessions left";
    AddIdleTime(*account);
    EXPECT_EQ(account->line.observed, c.observed) << "observed";
    EXPECT_EQ(account->line.Peak, c.peak) << "peak";
  } else {
    EXPECT_EQ(account->OpenInterval.event, NoEvent) << "left open";
  }
  ASSERT_EQ(c.counted.size(), c.graphs.size());
  for (size_t e = 0; e < c.counted.size(); ++e) {
    EXPECT_EQ(*tables->Events[e].slots, c.counted[e]) << "event " << e;
  }
}

TEST(LineMode, CountsEachKeysBusyInterval) {
  const std::vector<Line> twoCalls = {
      Dated(At(10, 0)),
      Event("1", At(10, 5), Call),
      Event("2", At(10, 10), Call),
      Event("1", At(10, 20), Idle),
      Event("2", At(10, 40), Idle),
      Dated(At(10, 50)),
      EndFile(At(10, 50)),
  };
  const Case cases[] = {
      // Call: 10:05-10:20 and 10:10-10:40; four lines observed from 10:00
      // to 10:50.
      {"two sessions of one event",
       4,
       true,
       23,
       IdleCallFax,
       twoCalls,
       {Only({{20, 4 * 1800 - 2100}, {21, 4 * 1200 - 600}}),
        Only({{20, 2100}, {21, 600}}),
        {}},
       Only({{20, 1800}, {21, 1200}}),
       2},
      // More busy than one line holds: no idle time there, not less.
      {"two sessions on one line",
       1,
       true,
       23,
       IdleCallFax,
       twoCalls,
       {Only({{21, 1200 - 600}}), Only({{20, 2100}, {21, 600}}), {}},
       Only({{20, 1800}, {21, 1200}}),
       2},
      // Call: a 10:00-10:30, c 10:20-11:00; Fax: b 10:15-10:45.
      {"three sessions of two events",
       3,
       true,
       23,
       IdleCallFax,
       {Event("a", At(10, 0), Call), Event("b", At(10, 15), Fax),
        Event("c", At(10, 20), Call), Open("a", Call), Open("b", Fax),
        Open("c", Call), Open("d", NoEvent), Held(3),
        Event("a", At(10, 30), Idle), Open("a", Idle),
        Event("b", At(10, 45), Idle), Event("c", At(11, 0), Idle), Held(3),
        EndFile(At(11, 0))},
       {Only({{20, 5400 - 2400 - 900}, {21, 5400 - 1800 - 900}}),
        Only({{20, 2400}, {21, 1800}}), Only({{20, 900}, {21, 900}})},
       Only({{20, 1800}, {21, 1800}}),
       3},
      // a: Call 10:00-10:10, Fax to 10:40, Call to 10:50; b: Call
      // 10:05-10:20, Fax to 10:50. Never more than two busy.
      {"keys going from one busy event to another",
       2,
       true,
       23,
       IdleCallFax,
       {Event("a", At(10, 0), Call), Event("b", At(10, 5), Call),
        Event("a", At(10, 10), Fax), Event("b", At(10, 20), Fax),
        Event("a", At(10, 40), Call), Dated(At(10, 50)), EndFile(At(10, 50))},
       {Only({{20, 3600 - 1500 - 1800}}), Only({{20, 1500}, {21, 600}}),
        Only({{20, 1800}, {21, 1800}})},
       Only({{20, 1800}, {21, 1200}}),
       2},
      {"a key that only reports idle",
       2,
       true,
       23,
       IdleCallFax,
       {Event("x", At(10, 0), Idle), Event("x", At(10, 30), Idle),
        Event("x", At(11, 0), Idle), Held(1), EndFile(At(11, 0))},
       {Only({{20, 3600}, {21, 3600}}), {}, {}},
       Only({{20, 1800}, {21, 1800}}),
       0},
      {"a key that only reports idle, not keyed",
       2,
       false,
       23,
       IdleCallFax,
       {Event("", At(10, 0), Idle), Event("", At(10, 30), Idle),
        Event("", At(11, 0), Idle), EndFile(At(11, 0))},
       {Only({{20, 1800}, {21, 1800}}), {}, {}},
       Only({{20, 1800}, {21, 1800}}),
       0},
      // The sessions of a file end at its last dated line; the same key in
      // the next file is a session of its own.
      {"sessions open at the end of a file",
       2,
       true,
       23,
       IdleCallFax,
       {Event("1", At(10, 0), Call), Event("2", At(10, 10), Fax),
        Event("3", At(10, 15), Idle), Dated(At(10, 40)), EndFile(At(10, 40)),
        Held(0), NewFile(), Open("1", NoEvent), Dated(At(11, 0)),
        Event("1", At(11, 10), Fax), Dated(At(11, 20)), EndFile(At(11, 20))},
       {Only({{20, 3600 - 1800 - 1200}, {22, 2400 - 600}}),
        Only({{20, 1800}, {21, 600}}),
        Only({{20, 1200}, {21, 600}, {22, 600}})},
       Only({{20, 1800}, {21, 600}, {22, 1200}}),
       2},
      // The idle time goes to the first event drawn with a blank; another
      // blank one frees a key as well and gets nothing.
      {"idle time for the first blank event",
       2,
       true,
       23,
       {'*', ' ', ' '},
       {Event("a", At(10, 0), 2), Event("b", At(10, 0), 0),
        Event("a", At(10, 10), 1), Event("b", At(10, 20), 2),
        Event("a", At(10, 30), 0), Dated(At(10, 40)), EndFile(At(10, 40))},
       {Only({{20, 1200}, {21, 600}}),
        Only({{20, 3600 - 1200}, {21, 1200 - 600}}),
        {}},
       Only({{20, 1800}, {21, 600}}),
       1},
      {"no idle event: no idle time",
       2,
       true,
       23,
       {'*', '#'},
       {Event("a", At(10, 0), 0), Event("b", At(10, 10), 1), Dated(At(10, 30)),
        EndFile(At(10, 30))},
       {Only({{20, 1800}}), Only({{20, 1200}})},
       Only({{20, 1800}}),
       2},
      // A call of 10:05-10:10 ends on its own line while "1" is busy.
      {"a call counts for the peak of its line",
       2,
       true,
       23,
       IdleCallFax,
       {Event("1", At(10, 0), Call),
        CallLine("2", At(10, 10), Call, 300, At(10, 5)), Open("2", Idle),
        Dated(At(10, 20)), EndFile(At(10, 20))},
       {Only({{20, 2400 - 1500}}), Only({{20, 1500}}), {}},
       Only({{20, 1200}}),
       2},
  };
  for (const Case& c : cases) Play(c);
}

// Capacity: with a key each file's observed time stands for N lines; per-
// node files without one stand for a line each.
TEST(LineMode, CapacityOfKeyedAndPerNodeLogs) {
  // Node 1: Call 10:00-10:20; node 2: Call 10:10-10:30; both observed from
  // 10:00 to 10:30.
  const std::vector<Line> twoNodes = {
      Dated(At(10, 0)),
      Event("", At(10, 0), Call),
      Event("", At(10, 20), Idle),
      Dated(At(10, 30)),
      EndFile(At(10, 30)),
      NewFile(),
      Dated(At(10, 0)),
      Event("", At(10, 10), Call),
      Dated(At(10, 30)),
      EndFile(At(10, 30)),
  };
  const Case cases[] = {
      {"per-node logs",
       3,
       false,
       23,
       IdleCallFax,
       twoNodes,
       {Only({{20, 3600 - 2400}}), Only({{20, 2400}}), {}},
       Only({{20, 3600}}),
       1},
      {"keyed logs",
       3,
       true,
       23,
       IdleCallFax,
       twoNodes,
       {Only({{20, 3 * 3600 - 2400}}), Only({{20, 2400}}), {}},
       Only({{20, 3600}}),
       1},
  };
  for (const Case& c : cases) Play(c);
}

// The observed time: first dated line to first event line, between event
// lines of any key (also those that change nothing), last event line to
// last dated line; each stretch on its own under the /l limit, and nothing
// for a stretch that runs backwards or lies between files.
TEST(LineMode, ObservedTimeInStretches) {
  const Case cases[] = {
      // Limit 2: a stretch of one hour step counts, of two does not.
      // Stretches 08:50-09:10, 09:10-10:20, (10:20-12:30 dropped),
      // 12:30-12:35, 12:35-12:40; Call 09:10-12:30 dropped, 12:35-12:40.
      {"each stretch under the limit",
       1,
       false,
       2,
       IdleCallFax,
       {Dated(At(8, 50)), Event("", At(9, 10), Call),
        Event("", At(10, 20), Call), Event("", At(12, 30), Idle),
        Event("", At(12, 35), Call), Dated(At(12, 40)), EndFile(At(12, 40))},
       {Only({{17, 600}, {18, 1800}, {19, 1800}, {20, 1200}, {25, 300}}),
        Only({{25, 300}}),
        {}},
       Only({{17, 600}, {18, 1800}, {19, 1800}, {20, 1200}, {25, 600}}),
       1},
      {"the last stretch dropped by the limit",
       1,
       false,
       2,
       IdleCallFax,
       {Dated(At(9, 50)), Event("", At(10, 0), Call), Dated(At(12, 10)),
        EndFile(At(12, 10))},
       {Only({{19, 600}}), {}, {}},
       Only({{19, 600}}),
       1},
      // Lines that change nothing split 09:20-12:00 into stretches of one
      // hour step each; a's Call over three hour steps is dropped.
      {"lines that change nothing, of any key",
       2,
       true,
       2,
       IdleCallFax,
       {Dated(At(9, 10)), Event("a", At(9, 20), Call),
        Event("b", At(10, 10), Idle), Event("a", At(11, 0), Call),
        Event("b", At(11, 50), Idle), Dated(At(12, 0)), EndFile(At(12, 0))},
       {Only({{18, 2400},
              {19, 3600},
              {20, 3600},
              {21, 3600},
              {22, 3600},
              {23, 3600}}),
        {},
        {}},
       Only({{18, 1200},
             {19, 1800},
             {20, 1800},
             {21, 1800},
             {22, 1800},
             {23, 1800}}),
       1},
      // 09:55-10:00, (10:00-09:30 backwards), 09:30-09:45, 09:45-09:50;
      // a's Call 10:00-09:45 backwards, b's 09:30-09:50.
      {"time going backwards",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(9, 55)), Event("a", At(10, 0), Call),
        Event("b", At(9, 30), Call), Event("a", At(9, 45), Idle),
        Event("b", At(9, 50), Idle), EndFile(At(9, 50))},
       {Only({{19, 3000 - 1200}}), Only({{19, 1200}}), {}},
       Only({{19, 1500}}),
       2},
      // 10:00-10:30 and 11:00-11:10, not the time between; a file in
      // which no line reports an event is not observed at all: every
      // stretch of observed time ends at such a line.
      {"files one after another",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), Event("a", At(10, 10), Call), Dated(At(10, 30)),
        EndFile(At(10, 30)), NewFile(), Dated(At(11, 0)),
        Event("a", At(11, 5), Call), Dated(At(11, 10)), EndFile(At(11, 10)),
        NewFile(), Dated(At(13, 0)), Dated(At(13, 20)), EndFile(At(13, 20))},
       {Only({{20, 3600 - 1200}, {22, 1200 - 300}}),
        Only({{20, 1200}, {22, 300}}),
        {}},
       Only({{20, 1800}, {22, 600}}),
       1},
  };
  for (const Case& c : cases) Play(c);
}

// The 1025th key: the session that entered first (not the one that
// reported last) is counted up to the line's stamp and closed; its key
// enters again as new. k0 Fax from 10:00, k1 Data from 10:00, k2..k1023
// Call from 10:01.
TEST(LineMode, TheOldestSessionMakesRoom) {
  constexpr int32_t Data = 3;
  std::vector<Line> log = {Event("k0", At(10, 0), Fax),
                           Event("k1", At(10, 0), Data)};
  for (int i = 2; i < MaxSessions; ++i) {
    log.push_back(
        Event(std::string("k").append(std::to_string(i)), At(10, 1), Call));
  }
  const std::vector<Line> rest = {
      Event("k0", At(10, 4), Fax),  // changes nothing, k0 stays the oldest
      Held(1024), Open("k0", Fax),
      // k0's Fax counted 10:00-10:05.
      Event("k1024", At(10, 5), Call), Held(1024), Open("k0", NoEvent),
      Open("k1024", Call), Open("k2", Call),
      // k0 enters as new at 10:10; k1's Data counted 10:00-10:10.
      Event("k0", At(10, 10), Fax), Open("k1", NoEvent), Open("k0", Fax),
      // k1's call of 10:14-10:15 makes room too: k2's Call counted up to
      // the line's stamp, 10:01-10:15.
      CallLine("k1", At(10, 15), Call, 60, At(10, 14)), Open("k2", NoEvent),
      Open("k1", Idle), Held(1024), Dated(At(10, 20)),
      // k3..k1023 Call 10:01-10:20, k1024 Call 10:05-10:20, k0 Fax
      // 10:10-10:20.
      EndFile(At(10, 20))};
  log.insert(log.end(), rest.begin(), rest.end());
  const int64_t calls = 840 + 60 + 1021 * 1140 + 900;
  const Case c = {
      "1025 keys",
      255,
      true,
      23,
      {' ', '*', '#', 'D'},
      log,
      {{}, Only({{20, calls}}), Only({{20, 300 + 600}}), Only({{20, 600}})},
      Only({{20, 1200}}),
      1024};
  Play(c);
}

// A call whose length its last line gives: its event from t - D on, then
// the idle event at t, or no interval without one.
TEST(ReportCall, BackDatesTheCallsEvent) {
  const Case cases[] = {
      {"over midnight",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(23, 0)),
        CallLine("1", At(0, 10, 0, 21), Call, 1200, At(23, 50)),
        Open("1", Idle), Dated(At(0, 10, 0, 21)), EndFile(At(0, 10, 0, 21))},
       {Only({{46, 3600}, {47, 3600 - 600}, {0, 1200 - 600}}),
        Only({{47, 600}, {0, 600}}),
        {}},
       Only({{46, 1800}, {47, 1800}, {0, 600}}),
       1},
      // Fax open since 10:20, after the call's 10:00: it counts nothing and
      // the call begins at 10:20. An idle interval is no different.
      {"longer than the open interval",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), Event("1", At(10, 20), Fax),
        Event("2", At(10, 20), Idle),
        CallLine("1", At(10, 30), Call, 1800, At(10, 20)),
        CallLine("2", At(10, 30), Call, 1800, At(10, 20)), Open("1", Idle),
        Dated(At(10, 40)), EndFile(At(10, 40))},
       {Only({{20, 3600 - 1200}, {21, 1200}}), Only({{20, 1200}}), {}},
       Only({{20, 1800}, {21, 600}}),
       1},
      // The call's event is open already: its start stays, before (10:00)
      // or after (10:20) the call's own.
      {"a start line before it",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), Event("1", At(10, 0), Call),
        Event("2", At(10, 20), Call),
        CallLine("1", At(10, 30), Call, 600, At(10, 0)),
        CallLine("2", At(10, 30), Call, 1800, At(10, 20)), Open("1", Idle),
        Open("2", Idle), Dated(At(10, 30)), EndFile(At(10, 30))},
       {Only({{20, 3600 - 2400}}), Only({{20, 1800 + 600}}), {}},
       Only({{20, 1800}}),
       2},
      // Fax open since 10:00 is counted up to the call's start, 10:20.
      {"another busy event open",
       2,
       true,
       23,
       IdleCallFax,
       {Event("1", At(10, 0), Fax),
        CallLine("1", At(10, 30), Call, 600, At(10, 20)), Open("1", Idle),
        Dated(At(10, 40)), EndFile(At(10, 40))},
       {Only({{20, 3600 - 1800}, {21, 1200}}), Only({{20, 600}}),
        Only({{20, 1200}})},
       Only({{20, 1800}, {21, 600}}),
       1},
      // Without an idle event the session ends with the call; the key's
      // next line opens a new one.
      {"no idle event",
       2,
       true,
       23,
       {'*', '#'},
       {Dated(At(10, 0)), CallLine("1", At(10, 30), 0, 600, At(10, 20)),
        Open("1", NoEvent), Held(0), Event("1", At(10, 35), 1), Held(1),
        Dated(At(10, 40)), EndFile(At(10, 40))},
       {Only({{20, 600}}), Only({{21, 300}})},
       Only({{20, 1800}, {21, 600}}),
       1},
      // The file's first moment moves back to 09:40, then to 09:30; the
      // second call, back to 09:40 again, adds nothing more.
      {"starts before the file's first moment",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), CallLine("1", At(10, 10), Call, 1800, At(9, 40)),
        CallLine("2", At(10, 20), Call, 2400, At(9, 40)),
        CallLine("3", At(10, 20), Call, 3000, At(9, 30)), Dated(At(10, 30)),
        EndFile(At(10, 30))},
       {Only({{20, 3600 - 3000}}), Only({{19, 4200}, {20, 3000}}), {}},
       Only({{19, 1800}, {20, 1800}}),
       1},
      // Fax open since 10:05, after the call's 09:50: the call begins at
      // 10:05, within the observed time.
      {"longer than the open interval, before the first moment",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), Event("1", At(10, 5), Fax),
        CallLine("1", At(10, 10), Call, 1200, At(10, 5)), Dated(At(10, 20)),
        EndFile(At(10, 20))},
       {Only({{20, 2400 - 300}}), Only({{20, 300}}), {}},
       Only({{20, 1200}}),
       1},
      // The clock went back to 09:50 for a line opening Call, which the
      // call then keeps: its start is not back-dated. Observed 10:00 to
      // 10:20 less the stretch 10:00-09:50, plus 09:50-10:10.
      {"the call's event open since before the first moment",
       2,
       true,
       23,
       IdleCallFax,
       {Dated(At(10, 0)), Event("1", At(9, 50), Call),
        CallLine("1", At(10, 10), Call, 1200, At(9, 50)), Dated(At(10, 20)),
        EndFile(At(10, 20))},
       {Only({{19, 1200 - 600}, {20, 2400 - 600}}),
        Only({{19, 600}, {20, 600}}),
        {}},
       Only({{19, 600}, {20, 1200}}),
       1},
      {"a call on the file's first line",
       2,
       true,
       23,
       IdleCallFax,
       {CallLine("1", At(10, 10), Call, 600, At(10, 0)), Dated(At(10, 20)),
        EndFile(At(10, 20))},
       {Only({{20, 2400 - 600}}), Only({{20, 600}}), {}},
       Only({{20, 1200}}),
       1},
  };
  for (const Case& c : cases) Play(c);
}

// Without line mode a call acts on the one open interval, whatever key
// its line has, and an idle interval is counted as any other.
TEST(ReportCall, OnTheOneOpenInterval) {
  const Case cases[] = {
      // Idle 10:00-10:20, Call 10:20-10:30, Idle 10:30-10:40, Fax since
      // 10:40 counts nothing for a call from 10:20, Call 10:40-10:50, Idle
      // 10:50-11:10.
      {"with an idle event",
       0,
       false,
       23,
       IdleCallFax,
       {Event("", At(10, 0), Idle),
        CallLine("7", At(10, 30), Call, 600, At(10, 20)), Open("", Idle),
        Event("", At(10, 40), Fax),
        CallLine("", At(10, 50), Call, 1800, At(10, 40)), EndFile(At(11, 10))},
       {Only({{20, 1200}, {21, 1200}, {22, 600}}),
        Only({{20, 600}, {21, 600}}),
        {}},
       {},
       0},
      {"over midnight with nothing open",
       0,
       false,
       23,
       IdleCallFax,
       {CallLine("", At(0, 10, 0, 21), Call, 1200, At(23, 50)),
        EndFile(At(0, 20, 0, 21))},
       {Only({{0, 600}}), Only({{47, 600}, {0, 600}}), {}},
       {},
       0},
      // Call open since 10:00 keeps its start; without an idle event the
      // call's end leaves nothing open.
      {"no idle event",
       0,
       false,
       23,
       {'*', '#'},
       {Event("", At(10, 0), 0), CallLine("", At(10, 30), 0, 600, At(10, 0)),
        Open("", NoEvent), Event("", At(10, 40), 1), EndFile(At(10, 50))},
       {Only({{20, 1800}}), Only({{21, 600}})},
       {},
       0},
  };
  for (const Case& c : cases) Play(c);
}

}  // namespace
}  // namespace quendrax
