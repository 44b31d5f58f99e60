// The report files where POSIX permissions and devices decide: a folder
// without write permission, and the built program with a report that
// cannot be created or written to the end.

#include "report/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/run.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

TEST(OpenReportFiles, FolderWithoutWritePermission) {
  // Root may write into any folder, so the reports are opened as nobody.
  test::TempDir dir;
  dir.OpenToEveryone();
  fs::create_directory(dir.File("bbs"));
  ASSERT_EQ(chmod(dir.File("bbs").c_str(), 0555), 0);
  const test::ProgramResult got = test::InChildAsNobody([&] {
    test::CapturedRun captured;
    captured.run.programPath = dir.File("bbs/quendrax");
    captured.run.scan.FirstStamp = {97, 2, 14, 0, 0, 5};
    captured.run.scan.LastStamp = {97, 2, 14, 23, 59, 58};
    const ExitCode code = OpenReports(captured.run);
    return test::ProgramResult{static_cast<int>(code), captured.Output()};
  });
  EXPECT_EQ(got.exitCode, static_cast<int>(ExitCode::ReportFailed));
  EXPECT_EQ(got.out, "Can't open file " + dir.File("bbs/quendrax.asc") +
                         ", reason: Permission denied!\n");
  EXPECT_FALSE(test::FileExists(dir.File("bbs/quendrax.asc")));
  EXPECT_FALSE(test::FileExists(dir.File("bbs/quendrax.ans")));
}

// The built program on a one-call log: every way the report phase can end
// the run, with the console output and what is left in the folder.
TEST(ReportEnd, FailuresLeaveNoReportBehind) {
  constexpr const char* Config =
      "# 1E Users user on\n"
      "  10 Free idle\n";
  constexpr const char* DayLog =
      "----------  Fri 14 Mar 1997\n"
      "20:00:00 user on\n"
      "23:00:00 idle\n";
  constexpr const char* NoEventLog =
      "----------  Fri 14 Mar 1997\n"
      "20:00:00 modem init\n"
      "23:00:00 nothing happened\n";
  constexpr const char* Progress = "node.log  -  00%\b\b\b100%\b\b\b\b100%\n";
  struct Case {
    const char* title;
    const char* directoryAt;  // a directory with this name, or ""
    const char* devFullAt;    // a link to /dev/full with this name, or ""
    const char* log;
    const char* window;  // a /w switch, or ""
    int exitCode;
    std::string message;  // "@" stands for the test folder
  };
  const Case cases[] = {
      {"ReportAsc cannot be created", "quendrax.asc", "", DayLog, "", 7,
       "Can't open file @/quendrax.asc, reason: Is a directory!\n"},
      {"ReportAns cannot be created", "quendrax.ans", "", DayLog, "", 7,
       "Can't open file @/quendrax.ans, reason: Is a directory!\n"},
      {"ReportAsc cannot be written", "", "quendrax.asc", DayLog, "", 7,
       "Can't write file @/quendrax.asc, reason: No space left on device!\n"},
      {"ReportAns cannot be written", "", "quendrax.ans", DayLog, "", 7,
       "Can't write file @/quendrax.ans, reason: No space left on device!\n"},
      {"all time outside the window", "", "", DayLog, "/w8-18", 9,
       "Can't find any valid log-file!\n"},
      {"no event in the log", "", "", NoEventLog, "", 9,
       "Can't find any valid log-file!\n"},
      // A report that is removed anyway has nothing to complain about.
      {"nothing counted and ReportAsc full", "", "quendrax.asc", DayLog,
       "/w8-18", 9, "Can't find any valid log-file!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    dir.Write("quendrax.cfg", Config);
    dir.Write("node.log", c.log);
    if (*c.directoryAt != '\0') fs::create_directory(dir.File(c.directoryAt));
    if (*c.devFullAt != '\0') {
      fs::create_symlink("/dev/full", dir.File(c.devFullAt));
    }
    std::vector<std::string> args;
    if (*c.window != '\0') args.push_back(c.window);
    args.push_back("node.log");
    test::ProgramResult result = test::RunProgramIn(dir, args);
    std::string message = c.message;
    if (size_t at = message.find('@'); at != std::string::npos) {
      message.replace(at, 1, dir.path());
    }
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, Progress + message);
    for (const char* name : {"quendrax.asc", "quendrax.ans"}) {
      if (name == std::string(c.directoryAt)) {
        EXPECT_TRUE(fs::is_directory(dir.File(name)));
      } else {
        EXPECT_FALSE(test::FileExists(dir.File(name))) << name;
      }
    }
    EXPECT_TRUE(fs::exists("/dev/full"));
  }
}

}  // namespace
}  // namespace quendrax
