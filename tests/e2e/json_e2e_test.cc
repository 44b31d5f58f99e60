// JSON log lines through the built program: the ENiGMA example and the
// lines of ENiGMA's own documentation, each giving its stamp and event text
// in the trace; a log of our own whose connect and disconnect lines chart
// two nodes in line mode, with stamps in every form; and the reader's
// longest object line, a longer one, and the lines that give no stamp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

// The lines of `out` that begin with `prefix`.
std::vector<std::string> LinesBeginning(const std::string& out,
                                        const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : test::LinesOf(out)) {
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(JsonLines, TheEnigmaExampleChartsItsSessions) {
  test::ScopedTimeZone tz("UTC");
  test::TempDir dir;
  dir.Write("quendrax.cfg", Source("examples/enigma.cfg"));
  dir.Write("enigma.log", Source("examples/enigma.log"));
  const test::ProgramResult traced =
      test::RunProgramIn(dir, {"--trace", "enigma.log"}, "2026-12-22 12:00:00");
  // The scheduled tosses have no end line: they stay out of the chart.
  const std::vector<std::string> trace = {
      "enigma.log:1: time 20 Dec 2026 06:00:00 text \"Executing scheduled "
      "event action...\": no pattern, nothing changed\n",
      "enigma.log:2: time 20 Dec 2026 06:00:00 text \"Performing scheduled "
      "message import/toss...\": no pattern, nothing changed\n",
      "enigma.log:3: time 20 Dec 2026 06:30:00 text \"Performing scheduled "
      "message import/toss...\": no pattern, nothing changed\n",
      "enigma.log:4: time 20 Dec 2026 08:14:55 text \"Client connected\": "
      "starts Users by \"Client connected\"\n",
      "enigma.log:5: time 20 Dec 2026 08:44:55 text \"Client disconnected\": "
      "starts Idle by \"Client disconnected\"\n",
      "enigma.log:6: time 20 Dec 2026 18:30:41 text \"Client connected\": "
      "starts Users by \"Client connected\"\n",
      "enigma.log:7: time 20 Dec 2026 19:20:41 text \"Client disconnected\": "
      "starts Idle by \"Client disconnected\"\n",
      "enigma.log:8: time 20 Dec 2026 23:30:00 text \"Executing scheduled "
      "event action...\": no pattern, nothing changed\n",
  };
  EXPECT_EQ(traced.exitCode, 0) << traced.out;
  EXPECT_EQ(LinesBeginning(traced.out, "enigma.log:"), trace);

  // From the first session's start at 08:14:55 to the last line at
  // 23:30:00: 54,905 s, of which the two sessions hold 1800 + 3000 s,
  // (4800 * 100 + 27452) / 54905 = 9 %.
  const test::ProgramResult run =
      test::RunProgramIn(dir, {"enigma.log"}, "2026-12-22 12:00:00");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, test::OneBlock("enigma.log"));
  EXPECT_EQ(test::LegendOf(test::ReadFile(dir.File("quendrax.asc"))),
            (std::vector<std::string>{" Total time 15h", " #   9% Users",
                                      "     9% Total busy"}));
}

TEST(JsonLines, EveryLineOfEnigmasDocumentationGivesItsStampAndText) {
  // The raw log lines of ENiGMA's documentation on monitoring its logs, as
  // they are written there.
  const std::string log =
      "{\"name\":\"ENiGMA\xc2\xbd BBS\",\"hostname\":\"nu-dev\",\"pid\":25002,"
      "\"level\":30,\"eventName\":\"updateFileAreaStats\",\"action\":{"
      "\"type\":\"method\",\"location\":\"core/file_base_area.js\",\"what\":"
      "\"updateAreaStatsScheduledEvent\",\"args\":[]},\"reason\":\"Schedule\","
      "\"msg\":\"Executing scheduled event action...\",\"time\":\"2018-12-15T"
      "16:00:00.001Z\",\"v\":0}\n"
      "{\"name\":\"ENiGMA\xc2\xbd BBS\",\"hostname\":\"nu-dev\",\"pid\":25002,"
      "\"level\":30,\"module\":\"FTN BSO\",\"msg\":\"Performing scheduled "
      "message import/toss...\",\"time\":\"2018-12-15T16:00:00.002Z\",\"v\":0}"
      "\n"
      "{\"name\":\"ENiGMA\xc2\xbd BBS\",\"hostname\":\"nu-dev\",\"pid\":25002,"
      "\"level\":30,\"module\":\"FTN BSO\",\"msg\":\"Performing scheduled "
      "message import/toss...\",\"time\":\"2018-12-15T16:30:00.008Z\",\"v\":0}"
      "\n";
  test::ScopedTimeZone tz("UTC");
  test::TempDir dir;
  dir.Write("quendrax.cfg", Source("examples/enigma.cfg"));
  dir.Write("bunyan.log", log);
  const test::ProgramResult traced =
      test::RunProgramIn(dir, {"--trace", "bunyan.log"});
  EXPECT_EQ(LinesBeginning(traced.out, "bunyan.log:"),
            (std::vector<std::string>{
                "bunyan.log:1: time 15 Dec 2018 16:00:00 text \"Executing "
                "scheduled event action...\": no pattern, nothing changed\n",
                "bunyan.log:2: time 15 Dec 2018 16:00:00 text \"Performing "
                "scheduled message import/toss...\": no pattern, nothing "
                "changed\n",
                "bunyan.log:3: time 15 Dec 2018 16:30:00 text \"Performing "
                "scheduled message import/toss...\": no pattern, nothing "
                "changed\n",
            }));
}

TEST(JsonLines, ConnectAndDisconnectLinesOfTwoNodesChartInLineMode) {
  // Two lines; each node is a session by its key, a number or its digits
  // as a string alike. Stamps as milliseconds (10:10 and 10:20 UTC), with
  // an offset (11:30+01:00 is 10:30 UTC) and with Z. Node 1 is busy from
  // 10:10 to 10:40, node 2 from 10:20 to 10:30; the log is observed from
  // 10:00 to 11:00, a capacity of 7200 s. Users: (2400 * 100 + 3600) /
  // 7200 = 33 %; idle (4800 * 100 + 3600) / 7200 = 67 %, busy 33 %.
  const std::string log =
      "{\"level\":30,\"time\":\"2026-12-20T10:00:00.000Z\",\"node\":0,"
      "\"msg\":\"listening on port 8888\"}\n"
      "{\"level\":30,\"time\":1797761400000,\"node\":1,\"msg\":\"connect "
      "from 198.51.100.7\"}\n"
      "  {\"level\":30,\"time\":1797762000000,\"node\":2,\"msg\":\"connect "
      "from 203.0.113.9\"}\n"
      "{\"level\":30,\"time\":\"2026-12-20T11:30:00+01:00\",\"node\":\"2\","
      "\"msg\":\"disconnect\"}\n"
      "{\"level\":40,\"msg\":\"no time\",\"node\":1}\n"
      "{\"level\":30,\"time\":\"2026-12-20T10:40:00Z\",\"node\":\"1\","
      "\"msg\":\"disconnect\",\"extra\":{\"node\":2,\"msg\":\"connect\"}}\n"
      "{\"level\":30,\"time\":\"2026-12-20T11:00:00Z\",\"node\":0,"
      "\"msg\":\"shutting down\"}\n";
  test::ScopedTimeZone tz("UTC");
  test::TempDir dir;
  dir.Write("quendrax.cfg",
            "lines=2\n"
            "json=time msg node\n"
            "  10 Idle disconnect\n"
            "# EE Users connect\n");
  dir.Write("nodes.log", log);
  const test::ProgramResult traced =
      test::RunProgramIn(dir, {"--trace", "nodes.log"});
  EXPECT_EQ(
      LinesBeginning(traced.out, "nodes.log:"),
      (std::vector<std::string>{
          "nodes.log:1: time 20 Dec 2026 10:00:00 key \"0\" text \"listening "
          "on port 8888\": no pattern, nothing changed\n",
          "nodes.log:2: time 20 Dec 2026 10:10:00 key \"1\" text \"connect "
          "from 198.51.100.7\": starts Users by \"connect\"\n",
          "nodes.log:3: time 20 Dec 2026 10:20:00 key \"2\" text \"connect "
          "from 203.0.113.9\": starts Users by \"connect\"\n",
          "nodes.log:4: time 20 Dec 2026 10:30:00 key \"2\" text "
          "\"disconnect\": starts Idle by \"disconnect\"\n",
          "nodes.log:5: neither (JSON: no \"time\"): nothing changed\n",
          "nodes.log:6: time 20 Dec 2026 10:40:00 key \"1\" text "
          "\"disconnect\": starts Idle by \"disconnect\"\n",
          "nodes.log:7: time 20 Dec 2026 11:00:00 key \"0\" text \"shutting "
          "down\": no pattern, nothing changed\n",
      }));
  const test::ProgramResult run = test::RunProgramIn(dir, {"nodes.log"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const std::string asc = test::ReadFile(dir.File("quendrax.asc"));
  EXPECT_NE(asc.find("Lines:      2, at most 2 busy at once"),
            std::string::npos)
      << asc;
  EXPECT_EQ(test::LegendOf(asc),
            (std::vector<std::string>{" Total time 2h", " #  33% Users",
                                      "    33% Total busy"}));
}

TEST(JsonLines, LongLinesAndLinesWithoutAStampInTheTrace) {
  // An object of exactly `bytes` bytes before its line feed, the stamp and
  // the text at its end.
  const auto object = [](size_t bytes, const char* msg) {
    const std::string head = "{\"pad\":\"";
    const std::string tail = std::string(
                                 "\",\"time\":\"2026-12-20T10:00:00Z\","
                                 "\"msg\":\"") +
                             msg + "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'p') + tail +
           "\n";
  };
  const std::string log =
      object(65536, "longest") + object(65537, "too long") +
      "{\"time\":\"2026-12-20T10:01:00Z\",\"msg\":\"after\"}\n"
      "{\"time\":\"2026-12-20T10:02:00Z\",\"msg\":\"x\"\n"
      "{\"time\":\"2026-12-20T10:03:00Z\"}\n"
      "{\"time\":\"2026-12-20T10:04:00\",\"msg\":7}\n"
      "{\"time\":\"2026-02-30T10:05:00Z\",\"msg\":\"x\"}\n"
      "{\"time\":\"1979-12-31T23:59:59Z\",\"msg\":\"x\"}\n"
      "{\"time\":\"2026-12-20T10:06:00Z\",\"msg\":\"tab\\there \\\"q\\\" "
      "\\\\ caf\\u00e9\"}\n"
      "20 Dec 10:07:00 {\"time\":\"2026-12-20T10:07:00Z\",\"msg\":\"x\"}\n";
  test::ScopedTimeZone tz("UTC");
  test::TempDir dir;
  dir.Write("quendrax.cfg", "json=time msg\n# EE Users longest\n");
  dir.Write("long.log", log);
  const test::ProgramResult traced =
      test::RunProgramIn(dir, {"--trace", "long.log"}, "2026-12-22 12:00:00");
  EXPECT_EQ(
      LinesBeginning(traced.out, "long.log:"),
      (std::vector<std::string>{
          "long.log:1: time 20 Dec 2026 10:00:00 text \"longest\": starts "
          "Users by \"longest\"\n",
          "long.log:2: neither (JSON: longer than 65536 bytes): nothing "
          "changed\n",
          "long.log:3: time 20 Dec 2026 10:01:00 text \"after\": no pattern, "
          "nothing changed\n",
          // It ends where a ',' or '}' is due: 41 bytes with its line
          // feed, and the fault found at the end, byte 42.
          "long.log:4: neither (JSON: invalid at byte 42): nothing changed\n",
          "long.log:5: neither (JSON: no \"msg\"): nothing changed\n",
          "long.log:6: neither (JSON: \"msg\" is not a string): nothing "
          "changed\n",
          "long.log:7: neither (JSON: \"time\" is not a stamp): nothing "
          "changed\n",
          "long.log:8: neither (JSON: \"time\" outside 1980-2099): nothing "
          "changed\n",
          "long.log:9: time 20 Dec 2026 10:06:00 text \"tab\\there \\\"q\\\" "
          "\\\\ caf\xc3\xa9\": no pattern, nothing changed\n",
          // Not an object line: the built-in month-name layout reads it.
          "long.log:10: time 20 Dec 2026 10:07:00: no pattern, nothing "
          "changed\n",
      }));
}

}  // namespace
}  // namespace quendrax
