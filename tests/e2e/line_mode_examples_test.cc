// The ready configurations for several lines at once and for match= lines,
// each on its example log, run by the built program as a sysop runs it:
// exit 0, not a word on the console, and the report's header and whole
// legend as worked out by hand from the log.
//
// Each example carries its derivation as a table of labelled moments read
// off its log: the stretches that count (a session from the line that
// starts it to the line that ends it, with its key and event), and in line
// mode the observed time of each file (its first dated line to its last).
// The figures follow from the tables by the chart's own rules, computed
// below in the open:
//   - line mode: the capacity is the observed time, N times over when a
//     layout has %k (N lines share the file's sessions), once per file
//     otherwise; the idle time is the capacity less the busy time. No half
//     hour of these logs holds more busy time than its capacity (fewer
//     sessions are open at once than there are lines, and a file without
//     %k is one line), so nothing is clipped and the total is the capacity;
//   - without line mode every stretch between two events counts, the idle
//     ones included, and the total is their sum;
//   - a share is (seconds * 100 + total / 2) / total, "Total busy" is 100
//     less the idle share, and the total time is total / 3600 hours.
// Every log is of December 2026 and is read on 22 December 2026, so the
// logs that write no year are of 2026.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

constexpr const char* FakeDate = "2026-12-22 12:00:00";

// A moment of December 2026.
struct Moment {
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
};

int64_t SecondsOf(const Moment& m) {
  return ((int64_t{m.day} * 24 + m.hour) * 60 + m.minute) * 60 + m.second;
}

// A stretch of a log, labelled with the lines that bound it.
struct Stretch {
  const char* label;
  const char* event;  // the event it counts for; "" for observed time
  Moment from;
  Moment to;
};

int64_t Length(const Stretch& s) { return SecondsOf(s.to) - SecondsOf(s.from); }

// An event of the legend: its graph character and name, in table order.
struct Drawn {
  char graph;
  const char* name;
};

struct Example {
  const char* title;
  std::string config;  // the configuration's text
  std::vector<std::pair<std::string, std::string>> logs;  // name, text
  int32_t lines;                  // N of lines=N; 0 without line mode
  bool keyed;                     // a layout with %k
  std::vector<Stretch> counted;   // busy stretches; without line mode all
  std::vector<Stretch> observed;  // line mode: each file's observed time
  std::vector<Drawn> drawn;       // the legend's events
  Moment start;                   // the first event of the run
  Moment end;                     // the last dated line of the last log
  int32_t peak;                   // line mode: most busy keys at once
};

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

std::pair<std::string, std::string> ExampleLog(const std::string& name) {
  return {name, Source("examples/" + name)};
}

uint32_t Share(int64_t part, int64_t total) {
  return static_cast<uint32_t>((part * 100 + total / 2) / total);
}

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// The legend as the chart prints it, from the example's tables.
std::vector<std::string> LegendOf(const Example& e) {
  int64_t total = 0;
  int64_t idle = 0;
  if (e.lines > 0) {
    int64_t observed = 0;
    for (const Stretch& s : e.observed) observed += Length(s);
    total = (e.keyed ? e.lines : 1) * observed;
    idle = total;
    for (const Stretch& s : e.counted) idle -= Length(s);
  } else {
    for (const Stretch& s : e.counted) {
      total += Length(s);
      if (std::string(s.event) == "Idle") idle += Length(s);
    }
  }
  std::vector<std::string> legend = {
      Format(" Total time %uh", static_cast<uint32_t>(total / 3600))};
  for (const Drawn& d : e.drawn) {
    int64_t seconds = 0;
    for (const Stretch& s : e.counted) {
      if (std::string(s.event) == d.name) seconds += Length(s);
    }
    legend.push_back(
        Format(" %c %3u%% %s", d.graph, Share(seconds, total), d.name));
  }
  legend.push_back(Format("   %3u%% Total busy", 100 - Share(idle, total)));
  return legend;
}

std::string Stamp(const char* label, const Moment& m) {
  return Format("%s %2d Dec 2026 %02d:%02d:%02d", label, m.day, m.hour,
                m.minute, m.second);
}

// The header lines of ReportAsc, up to the empty line after them.
std::vector<std::string> HeaderOf(const Example& e) {
  std::vector<std::string> header = {Stamp("Start time:", e.start),
                                     Stamp("End time:  ", e.end)};
  if (e.lines > 0) {
    header.push_back(
        Format("Lines:      %d, at most %d busy at once", e.lines, e.peak));
  }
  return header;
}

std::vector<std::string> LinesUpToEmpty(const std::string& report) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = report.find("\r\n", start)) != std::string::npos;
       start = at + 2) {
    if (at == start) break;
    lines.push_back(report.substr(start, at - start));
  }
  return lines;
}

std::vector<Example> Examples() {
  const std::string binkdLines = Source("examples/binkd-lines.cfg");
  std::string twoLines = binkdLines;
  twoLines.replace(0, twoLines.find('\n'), "lines=2");
  // The layout without its lines= line: %k is only a skip there.
  const std::string oneLine = binkdLines.substr(binkdLines.find('\n') + 1);
  // The guide's example of two overlapping sessions (docs/configuration.md).
  const std::string guideLog =
      "  20 Dec 10:00:00 [1001] BEGIN, binkd/1.1a-112/Linux -C "
      "/etc/binkd/binkd.conf\n"
      "+ 20 Dec 10:10:00 [2001] incoming session with point.example.org "
      "[198.51.100.7]\n"
      "+ 20 Dec 10:20:00 [2002] call to 2:2448/1@fidonet\n"
      "+ 20 Dec 10:30:00 [2002] done (to 2:2448/1@fidonet, OK, S/R: 0/1 "
      "(0/40960 bytes))\n"
      "+ 20 Dec 10:40:00 [2001] done (from 2:2448/100.1@fidonet, OK, S/R: "
      "0/1 (0/9216 bytes))\n"
      "- 20 Dec 11:00:00 [1001] servmgr listen on *:24554\n";

  return {
      // binkd, one process per session, four lines (lines=4, [%k]). The
      // daemon's key 1001 only ever reports Idle (BEGIN). Busy at once:
      // 02:05:11 two, 02:10:01 three (2101, 2102, 2103), 02:17:41 two,
      // 02:30:00 three (2101, 2103, 2104), then never more than two; the
      // session of 2107 is still open at the end of the file.
      {"binkd-lines.cfg on binkd-concurrent.log",
       binkdLines,
       {ExampleLog("binkd-concurrent.log")},
       4,
       true,
       {{"[2101] call to .. done (to",
         "Outgoing",
         {20, 2, 0, 5},
         {20, 2, 41, 35}},
        {"[2102] incoming session .. done (from",
         "Incoming",
         {20, 2, 5, 11},
         {20, 2, 17, 41}},
        {"[2103] incoming session .. done (from",
         "Incoming",
         {20, 2, 10, 1},
         {20, 2, 55, 1}},
        {"[2104] call to .. unable to connect",
         "Outgoing",
         {20, 2, 30, 0},
         {20, 2, 30, 21}},
        {"[2105] call to .. done (to",
         "Outgoing",
         {20, 3, 0, 0},
         {20, 3, 20, 0}},
        {"[2106] incoming session .. done (from",
         "Incoming",
         {20, 3, 10, 0},
         {20, 3, 45, 30}},
        {"[2107] incoming session .. end of file",
         "Incoming",
         {20, 3, 30, 0},
         {20, 4, 0, 0}}},
       {{"BEGIN .. the last rcvd: line", "", {20, 2, 0, 0}, {20, 4, 0, 0}}},
       {{'<', "Incoming"}, {'>', "Outgoing"}},
       {20, 2, 0, 0},
       {20, 4, 0, 0},
       3},

      // Four nodes of a Mystic BBS, one log each (lines=4, no %k): each
      // file is one line, observed from its first line to its last, and
      // busy counts only within one file, so at most one key is busy at
      // once although all four nodes are online from 20:45 to 21:00.
      {"mystic110-nodes.cfg on node1.log .. node4.log",
       Source("examples/mystic110-nodes.cfg"),
       {ExampleLog("node1.log"), ExampleLog("node2.log"),
        ExampleLog("node3.log"), ExampleLog("node4.log")},
       4,
       false,
       {{"node1 Connect from .. User logged off",
         "Users",
         {20, 8, 2, 0},
         {20, 8, 47, 0}},
        {"node1 Connect from .. User logged off",
         "Users",
         {20, 12, 30, 0},
         {20, 13, 5, 0}},
        {"node1 Connect from .. User logged off",
         "Users",
         {20, 20, 15, 0},
         {20, 21, 30, 0}},
        {"node2 Connect from .. User logged off",
         "Users",
         {20, 8, 20, 0},
         {20, 8, 50, 0}},
        {"node2 Connect from .. SysOp hungup",
         "Users",
         {20, 19, 55, 0},
         {20, 21, 10, 0}},
        {"node3 Connect from .. User logged off",
         "Users",
         {20, 10, 0, 0},
         {20, 10, 45, 0}},
        {"node3 Connect from .. User logged off",
         "Users",
         {20, 20, 30, 0},
         {20, 21, 0, 0}},
        {"node4 Connect from .. User logged off",
         "Users",
         {20, 9, 15, 0},
         {20, 9, 30, 0}},
        {"node4 Connect from .. User logged off",
         "Users",
         {20, 20, 45, 0},
         {20, 21, 15, 0}}},
       {{"node1.log", "", {20, 8, 2, 0}, {20, 21, 30, 0}},
        {"node2.log", "", {20, 8, 20, 0}, {20, 21, 10, 0}},
        {"node3.log", "", {20, 10, 0, 0}, {20, 21, 0, 0}},
        {"node4.log", "", {20, 9, 15, 0}, {20, 21, 15, 0}}},
       {{'#', "Users"}},
       {20, 8, 2, 0},
       {20, 21, 15, 0},
       1},

      // One mgetty line (no lines=): a fax is known from its audit line
      // alone, whose time= puts its start that long before the line; the
      // Incoming call is counted up to that start, and the line is Idle
      // again at the audit line. Every stretch from the first event to the
      // last line counts.
      {"mgetty-audit.cfg on mgetty-audit.log",
       Source("examples/mgetty-audit.cfg"),
       {ExampleLog("mgetty-audit.log")},
       0,
       false,
       {{"mgetty: .. send: ATA", "Idle", {20, 7, 0, 2}, {20, 9, 12, 46}},
        {"send: ATA .. 09:16:34 less time=00:03:32",
         "Incoming",
         {20, 9, 12, 46},
         {20, 9, 13, 2}},
        {"09:13:02 .. ##### fax", "Fax", {20, 9, 13, 2}, {20, 9, 16, 34}},
        {"##### fax .. send: ATA", "Idle", {20, 9, 16, 34}, {20, 11, 40, 15}},
        {"send: ATA .. 11:52:39 less time=00:12:23",
         "Incoming",
         {20, 11, 40, 15},
         {20, 11, 40, 16}},
        {"11:40:16 .. ##### fax", "Fax", {20, 11, 40, 16}, {20, 11, 52, 39}},
        {"##### fax .. send: ATA", "Idle", {20, 11, 52, 39}, {20, 14, 25, 56}},
        {"send: ATA .. ##### data",
         "Incoming",
         {20, 14, 25, 56},
         {20, 14, 26, 16}},
        {"##### data .. mgetty:", "Data", {20, 14, 26, 16}, {20, 15, 2, 31}},
        {"mgetty: .. send: ATA", "Idle", {20, 15, 2, 31}, {20, 17, 30, 8}},
        {"send: ATA .. 17:31:44 less time=00:01:35",
         "Incoming",
         {20, 17, 30, 8},
         {20, 17, 30, 9}},
        {"17:30:09 .. ##### fax", "Fax", {20, 17, 30, 9}, {20, 17, 31, 44}},
        {"##### fax .. send: ATA", "Idle", {20, 17, 31, 44}, {20, 18, 45, 16}},
        {"send: ATA .. mgetty: (##### failed reports nothing)",
         "Incoming",
         {20, 18, 45, 16},
         {20, 18, 46, 19}},
        {"mgetty: .. the last line",
         "Idle",
         {20, 18, 46, 19},
         {20, 18, 46, 22}}},
       {},
       {{'<', "Incoming"}, {'#', "Data"}, {'F', "Fax"}},
       {20, 7, 0, 2},
       {20, 18, 46, 22},
       0},

      // pppd on four modems in the system log (lines=4, pppd's pid as the
      // key). Each call opens at its Connect: line and ends at its Connect
      // time line, which leaves its start where it is. The first call of
      // the log began before it: its "Connect time 31.1 minutes." at
      // 18:19:36 puts its start 1866 s earlier, at 17:48:30, before the
      // first line (18:17:01); that is where the observed time begins, and
      // being the run's first event, it is the start time too. Busy at
      // once: three from 18:40:03 (6150, 6162, 6175) and from 19:20:00
      // (6162, 6230, 6301); the call of 6415 is open at the end of the file.
      {"pppd-connect-time.cfg on pppd-connect-time.log",
       Source("examples/pppd-connect-time.cfg"),
       {ExampleLog("pppd-connect-time.log")},
       4,
       true,
       {{"[6020] 18:19:36 less 31.1 minutes .. Connect time",
         "Online",
         {20, 17, 48, 30},
         {20, 18, 19, 36}},
        {"[6150] Connect: .. Connect time 38.2",
         "Online",
         {20, 18, 20, 10},
         {20, 18, 58, 22}},
        {"[6162] Connect: .. Connect time 74.2",
         "Online",
         {20, 18, 31, 45},
         {20, 19, 45, 57}},
        {"[6175] Connect: .. Connect time 0.6",
         "Online",
         {20, 18, 40, 3},
         {20, 18, 40, 39}},
        {"[6230] Connect: .. Connect time 101.8",
         "Online",
         {20, 19, 5, 30},
         {20, 20, 47, 18}},
        {"[6301] Connect: .. Connect time 22.5",
         "Online",
         {20, 19, 20, 0},
         {20, 19, 42, 30}},
        {"[6415] Connect: .. end of file",
         "Online",
         {20, 21, 50, 0},
         {20, 22, 17, 1}}},
       {{"the back-dated start .. the last CRON line",
         "",
         {20, 17, 48, 30},
         {20, 22, 17, 1}}},
       {{'#', "Online"}},
       {20, 17, 48, 30},
       {20, 22, 17, 1},
       3},

      // A RemoteAccess-style log (no lines=): the caller lines begin with
      // the caller's name and are read by the two match= lines, one for
      // modem and one for telnet callers.
      {"ra-callers.cfg on ra-callers.log",
       Source("examples/ra-callers.cfg"),
       {ExampleLog("ra-callers.log")},
       0,
       false,
       {{"Tom Weber on-line at .. User off-line",
         "Users",
         {20, 9, 5, 12},
         {20, 9, 31, 42}},
        {"User off-line .. Rosa Kamm on-line",
         "Idle",
         {20, 9, 31, 42},
         {20, 13, 40, 5}},
        {"Rosa Kamm on-line using .. User off-line",
         "Users",
         {20, 13, 40, 5},
         {20, 14, 2, 11}},
        {"User off-line .. Hans Ebert on-line",
         "Idle",
         {20, 14, 2, 11},
         {20, 19, 55, 30}},
        {"Hans Ebert on-line at .. User off-line",
         "Users",
         {20, 19, 55, 30},
         {20, 20, 40, 31}}},
       {},
       {{'#', "Users"}},
       {20, 9, 5, 12},
       {20, 20, 40, 31},
       0},

      // The guide's two overlapping sessions on two lines: 10:00 to 11:00
      // observed, 7200 s of capacity, 1800 s Incoming and 600 s Outgoing.
      {"the guide's two sessions, lines=2",
       twoLines,
       {{"binkd.log", guideLog}},
       2,
       true,
       {{"[2001] incoming session .. done (from",
         "Incoming",
         {20, 10, 10, 0},
         {20, 10, 40, 0}},
        {"[2002] call to .. done (to",
         "Outgoing",
         {20, 10, 20, 0},
         {20, 10, 30, 0}}},
       {{"BEGIN .. servmgr listen", "", {20, 10, 0, 0}, {20, 11, 0, 0}}},
       {{'<', "Incoming"}, {'>', "Outgoing"}},
       {20, 10, 0, 0},
       {20, 11, 0, 0},
       2},

      // The same log without lines=: one line, the event reported last
      // holds it, so the done of 2002 at 10:30 leaves it idle while 2001
      // is still on.
      {"the guide's two sessions without line mode",
       oneLine,
       {{"binkd.log", guideLog}},
       0,
       false,
       {{"BEGIN .. incoming session", "Idle", {20, 10, 0, 0}, {20, 10, 10, 0}},
        {"incoming session .. call to",
         "Incoming",
         {20, 10, 10, 0},
         {20, 10, 20, 0}},
        {"call to .. done (to", "Outgoing", {20, 10, 20, 0}, {20, 10, 30, 0}},
        {"done (to .. the last line", "Idle", {20, 10, 30, 0}, {20, 11, 0, 0}}},
       {},
       {{'<', "Incoming"}, {'>', "Outgoing"}},
       {20, 10, 0, 0},
       {20, 11, 0, 0},
       0},
  };
}

// The tables hold together: without line mode the counted stretches follow
// each other without a gap from the first event to the last line; in line
// mode every busy stretch lies within observed time.
TEST(LineModeExamples, DerivationsHoldTogether) {
  for (const Example& e : Examples()) {
    SCOPED_TRACE(e.title);
    ASSERT_FALSE(e.counted.empty());
    for (const Stretch& s : e.counted) EXPECT_GE(Length(s), 0) << s.label;
    if (e.lines == 0) {
      EXPECT_EQ(SecondsOf(e.counted.front().from), SecondsOf(e.start));
      EXPECT_EQ(SecondsOf(e.counted.back().to), SecondsOf(e.end));
      for (size_t i = 1; i < e.counted.size(); ++i) {
        EXPECT_EQ(SecondsOf(e.counted[i].from), SecondsOf(e.counted[i - 1].to))
            << e.counted[i].label;
      }
      continue;
    }
    for (const Stretch& s : e.counted) {
      bool within = false;
      for (const Stretch& o : e.observed) {
        within = within || (SecondsOf(o.from) <= SecondsOf(s.from) &&
                            SecondsOf(s.to) <= SecondsOf(o.to));
      }
      EXPECT_TRUE(within) << s.label;
    }
  }
}

TEST(LineModeExamples, EachConfigurationChartsItsLogsAsWorkedOut) {
  for (const Example& e : Examples()) {
    SCOPED_TRACE(e.title);
    ASSERT_NE(e.config, "<missing>");
    test::TempDir dir;
    dir.Write("quendrax.cfg", e.config);
    std::vector<std::string> args = {"--quiet"};
    for (const auto& [name, text] : e.logs) {
      ASSERT_NE(text, "<missing>") << name;
      dir.Write(name, text);
      args.push_back(name);
    }
    const test::ProgramResult result = test::RunProgramIn(dir, args, FakeDate);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");  // no complaint about any line

    const std::string asc = test::ReadFile(dir.File("quendrax.asc"));
    const std::vector<std::string> header = HeaderOf(e);
    EXPECT_EQ(LinesUpToEmpty(asc), header);
    EXPECT_EQ(test::LegendOf(asc), LegendOf(e));

    // ReportAns: the header in the text colour throughout, the Lines line
    // included, and the title in the hour colour after the empty line.
    std::string ansHeader = "\x1b[0m\x1b[1;44;33m";
    for (const std::string& line : header) ansHeader += line + "\r\n";
    ansHeader += "\r\n\x1b[44;36m Quendrax\r\n";
    const std::string ans = test::ReadFile(dir.File("quendrax.ans"));
    EXPECT_EQ(ans.substr(0, ansHeader.size()), ansHeader);
  }
}

// Observed time ends at lines that report an event: logs in which none does
// count nothing in line mode either, and the run ends as without it, with
// no report left behind (not one with a start time of no event).
TEST(LineModeExamples, LogsThatReportNothingCountNothing) {
  test::TempDir dir;
  dir.Write("quendrax.cfg",
            "layout=%^ %d %b %T [%k] \n"
            "lines=4\n"
            "  10 Idle done (\n"
            "< 0E Incoming incoming session with\n");
  dir.Write("quiet.log",
            "  20 Dec 10:00:00 [1000] BEGIN, binkd/1.1a-112/Linux\n"
            "  20 Dec 11:00:00 [1000] rescanning outbound\n"
            "  20 Dec 12:00:00 [1000] rescanning outbound\n");
  const test::ProgramResult result =
      test::RunProgramIn(dir, {"--quiet", "quiet.log"}, FakeDate);
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_EQ(result.out, "Can't find any valid log-file!\n");
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc")));
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.ans")));
}

}  // namespace
}  // namespace quendrax
