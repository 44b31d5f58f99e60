// Two node logs with date headers and all three timestamp layouts, read with
// a configuration of three events: the counters they leave, read in-process
// phase by phase and through the whole driver, and the built program's exit
// code, console output and report header.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "account/interval.h"
#include "common/derive_path.h"
#include "config/load_config.h"
#include "driver/driver.h"
#include "driver/run.h"
#include "input/line_reader.h"
#include "platform/file.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

// Idle is drawn with a blank; Hangup is reported only while a call is open.
constexpr const char* Config =
    "  07 Idle Waiting\n"
    "* 0E Call CONNECT\n"
    "+*0C Hangup NO CARRIER\n";

constexpr const char* FirstLog =
    "----------  Fri 19 Mar 2004, start\n"
    "09:59:00 Modem init\n"
    "10:00:00 Waiting for call\n"
    "10:15:00 CONNECT 28800\n"
    "10:20:00 CONNECT 2400 again\n"
    "10:45:30 NO CARRIER\n"
    "19 Mar 10:50:00 Waiting\n"
    "19 Mar 23:40:00 RING\n"
    " ----- 20 Mar 04\n"
    "01:20:00 CONNECT 14400\n"
    "20/03 01:40:00 Waiting\n"
    "20/03 02:00:00 Modem reset\n";

// Starts before the first log ended, with a time-only line that needs the
// date the first log left, and goes back to the evening before.
constexpr const char* SecondLog =
    "01:45:00 NO CARRIER\n"
    "01:50:00 Waiting\n"
    "01:55:00 CONNECT 9600\n"
    "20 Mar 02:05:00 Waiting\n"
    "19/03 23:00:00 CONNECT 2400\n"
    "19/03 23:10:00 Waiting\n";

constexpr Date LogDate{20, 3, 2004};
constexpr int32_t Idle = 0, Call = 1, Hangup = 2;

// Worked out by hand from the two logs.
std::vector<Slots> ExpectedCounters() {
  Slots idle{}, call{}, hangup{};
  idle[20] = 900;  // 10:00 - 10:15
  // 19 Mar 10:50 to 20 Mar 01:20, past midnight.
  idle[21] = 600;
  for (int i = 22; i < 48; ++i) idle[static_cast<size_t>(i)] = 1800;
  idle[0] = 1800;
  idle[1] = 1800;
  idle[2] = 1200;
  idle[3] = 1200 + 300;  // 01:40 - 02:00 at the first end; 01:50 - 01:55
  call[20] = 900;        // 10:15 - 10:45:30
  call[21] = 930;
  call[2] = 600;        // 01:20 - 01:40
  call[3] = 600 + 300;  // and 01:55 - 02:05 in the second log
  call[4] = 300;
  call[46] = 600;    // 19 Mar 23:00 - 23:10, after going back
  hangup[21] = 270;  // 10:45:30 - 10:50
  return {idle, call, hangup};
}

constexpr int64_t ExpectedTotal = 54600 + 4230 + 270;

struct Folder {
  test::TempDir dir;
  std::string first, second;
  Folder() {
    dir.Write("quendrax.cfg", Config);
    first = dir.Write("a.log", FirstLog);
    second = dir.Write("b.log", SecondLog);
  }
};

TEST(ScanE2e, CountersOfTwoLogsReadPhaseByPhase) {
  Folder folder;
  test::CapturedRun captured;
  quendrax::Run& run = captured.run;
  run.programPath = folder.dir.File("quendrax");
  run.ConfigPath = DerivePath(run.programPath, ".cfg");
  run.clock.fixed = LogDate;
  ASSERT_EQ(LoadConfig(run.ConfigPath, run.reader, run.tables, run.out),
            ExitCode::Ok);
  test::ReadyToScan(run);
  ASSERT_EQ(run.tables.EventCount, 3);
  for (const std::string& path : {folder.first, folder.second}) {
    InputFile file;
    ASSERT_TRUE(OpenForReading(path, file)) << path;
    StartInput(run.reader, file, false, run.out);
    while (const char* line = ReadLine(run.reader)) {
      ScanLogLine(run.scan, run.account, ScanRulesOf(run), line);
    }
    if (run.account.OpenInterval.event != NoEvent)
      CloseInterval(run.account, run.scan.LastStamp);
    CloseInput(file);
  }
  EXPECT_EQ(captured.Output(), "");
  const std::vector<Slots> expected = ExpectedCounters();
  for (int32_t e : {Idle, Call, Hangup}) {
    EXPECT_EQ(*run.tables.Events[static_cast<size_t>(e)].slots,
              expected[static_cast<size_t>(e)])
        << "event " << e;
  }
  EXPECT_EQ(run.scan.FirstStamp, (LogTime{104, 2, 19, 10, 0, 0}));
  EXPECT_EQ(run.scan.LastStamp, (LogTime{104, 2, 19, 23, 10, 0}));
  EXPECT_EQ(run.account.OpenInterval.event, NoEvent);
}

// The driver closes the interval at the end of each file and carries the
// date over. The statistics keep the shares apart, and with no working
// window every counter stays as counted.
TEST(ScanE2e, CountersOfTwoLogsThroughTheDriver) {
  Folder folder;
  test::CapturedRun captured;
  quendrax::Run& run = captured.run;
  run.programPath = folder.dir.File("quendrax");
  run.clock.fixed = LogDate;
  // Log names are given relative to the working folder, as a sysop types
  // them: an absolute path would begin like a switch.
  const std::string program = run.programPath;
  const std::string first = std::filesystem::relative(folder.first);
  const std::string second = std::filesystem::relative(folder.second);
  ASSERT_NE(first[0], '/');
  const char* argv[] = {program.c_str(), first.c_str(), second.c_str()};
  ASSERT_EQ(RunProgram(run, 3, argv), ExitCode::Ok);
  EXPECT_EQ(captured.Output(), first + "  -  00%\b\b\b100%\b\b\b\b100%\n" +
                                   second + "  -  00%\b\b\b100%\b\b\b\b100%\n");
  EXPECT_EQ(run.stats.TotalSeconds, ExpectedTotal);
  const std::vector<Slots> expected = ExpectedCounters();
  for (int32_t e : {Idle, Call, Hangup}) {
    EXPECT_EQ(*run.tables.Events[static_cast<size_t>(e)].slots,
              expected[static_cast<size_t>(e)])
        << "event " << e;
  }
}

TEST(ScanE2e, BuiltProgramOnTwoLogs) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("a.log", FirstLog);
  dir.Write("b.log", SecondLog);
  test::ProgramResult result =
      test::RunProgramIn(dir, {"a.log", "b.log"}, "2004-03-20 12:00:00");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "a.log  -  00%\b\b\b100%\b\b\b\b100%\n"
            "b.log  -  00%\b\b\b100%\b\b\b\b100%\n");
  // The header gives the first event of the run and the last dated line,
  // with the full year of the headers.
  const std::string asc = test::ReadFile(dir.File("quendrax.asc"));
  EXPECT_NE(asc.find("Start time: 19 Mar 2004 10:00:00\r\n"
                     "End time:   19 Mar 2004 23:10:00\r\n\r\n"),
            std::string::npos)
      << asc;
}

}  // namespace
}  // namespace quendrax
