// The built program on the command line: usage and switch messages, the
// progress line of every log, logs that do not open, and where the program
// looks for its configuration. Runs that reach the report phase with no
// countable time end with "Can't find any valid log-file!" and exit code 9.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

constexpr const char* Config = "* 0E Call CONNECT\n";
constexpr const char* NothingCounted = "Can't find any valid log-file!\n";

const std::string Usage = test::UsageText;
const std::string NoFilesUsage = "ERROR: No files found!\n\n" + Usage;

std::string Incorrect(const std::string& arg) {
  return "Incorrect switch \"" + arg + "\" ignored!\n";
}

// Lines without a digit: read and passed over, so no time is counted.
std::string PlainLog(size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    std::string line(std::min<size_t>(99, bytes - text.size() - 1), 'x');
    text += line + "\n";
  }
  return text;
}

using test::OneBlock;

TEST(DriverE2e, UsageWhenNothingToRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int exitCode;  // 9 when a log was named: no report is written
  };
  const Case cases[] = {
      {"no arguments", {}, Usage, 0},
      {"switches only", {"/l5", "-W8-18", "/d7"}, Usage, 0},
      // Switch messages come before anything else, wherever they stand.
      {"faulty switches only",
       {"/x", "/L5", "-w8"},
       Incorrect("/x") + Incorrect("-w8") + Usage,
       0},
      {"missing files", {"gone.log", "lost.log"}, NoFilesUsage, 9},
      {"missing file, then a faulty switch",
       {"gone.log", "/l0"},
       Incorrect("/l0") + NoFilesUsage,
       9},
      {"a bare dash", {"-"}, Incorrect("-") + Usage, 0},
  };
  for (const Case& c : cases) {
    // No configuration: it must not even be looked for.
    test::TempDir dir;
    test::ProgramResult result = test::RunProgramIn(dir, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc"))) << c.name;
  }
}

// Exit code 0 says that the reports were written, 9 that they were not:
// either no named log exists, and the reports of an earlier run are left
// as they were, or no busy time was found, and none is left. A nightly job
// that copies the reports only after 0 then never publishes stale ones.
TEST(DriverE2e, ExitCodeTellsWhetherTheReportsWereWritten) {
  constexpr const char* StaleChart = "last month's chart\r\n";
  enum class Left { Stale, New, None };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // for --help, what the text begins with
    int exitCode;
    Left reports;
  };
  const Case cases[] = {
      {"a named log is missing", {"gone.log"}, NoFilesUsage, 9, Left::Stale},
      {"by its full path, among switches",
       {"/w8-18", "@/gone.log", "--quiet"},
       NoFilesUsage,
       9,
       Left::Stale},
      {"some exist, some do not",
       {"gone.log", "call.log"},
       "Can't open gone.log, reason: No such file or directory\n" +
           OneBlock("call.log"),
       0,
       Left::New},
      {"none named", {"/d7"}, Usage, 0, Left::Stale},
      {"--help with a missing log",
       {"--help", "gone.log"},
       Usage + "  Long options:\n",
       0,
       Left::Stale},
      // It exists, so the run goes on, reads nothing and counts nothing.
      {"only an unreadable log",
       {"locked.log"},
       "Can't open locked.log, reason: Permission denied\n" +
           std::string(NothingCounted),
       9,
       Left::None},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", "* 0E Call CONNECT\n  07 Idle hung\n");
    dir.Write("call.log",
              "20 Sep 12:00:00 CONNECT 2400\n20 Sep 12:30:00 hung up\n");
    ASSERT_EQ(
        chmod(dir.Write("locked.log", "20 Sep 12:00:00 CONNECT\n").c_str(), 0),
        0);
    // The run is made as nobody, who must be able to replace the reports.
    for (const char* name : {"quendrax.asc", "quendrax.ans"}) {
      ASSERT_EQ(chmod(dir.Write(name, StaleChart).c_str(), 0666), 0);
    }
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg[0] == '@') arg = dir.path() + arg.substr(1);
    }
    const test::ProgramResult result =
        test::RunProgramIn(dir, args, "1996-09-20 18:00:00", true);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    if (args[0] == "--help") {
      EXPECT_EQ(result.out.substr(0, c.out.size()), c.out) << c.name;
    } else {
      EXPECT_EQ(result.out, c.out) << c.name;
    }
    for (const char* name : {"quendrax.asc", "quendrax.ans"}) {
      const std::string report = dir.File(name);
      switch (c.reports) {
        case Left::Stale:
          EXPECT_EQ(test::ReadFile(report), StaleChart)
              << c.name << ": " << name;
          break;
        case Left::New:
          EXPECT_NE(test::WithoutEscapes(test::ReadFile(report))
                        .find("Start time: 20 Sep 1996 12:00:00"),
                    std::string::npos)
              << c.name << ": " << name;
          break;
        case Left::None:
          EXPECT_FALSE(test::FileExists(report)) << c.name << ": " << name;
          break;
      }
    }
  }
}

TEST(DriverE2e, ProgressLineOfALogOfThreeBlocks) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  const std::string log = PlainLog(10000);
  ASSERT_EQ(log.size(), 10000u);
  dir.Write("node.log", log);
  test::ProgramResult result = test::RunProgramIn(dir, {"node.log"});
  EXPECT_EQ(result.out,
            std::string("node.log  -  00%\b\b\b40%\b\b\b81%\b\b\b100%") +
                "\b\b\b\b100%\n" + NothingCounted);
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc")));
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.ans")));
}

TEST(DriverE2e, EveryLogGetsItsLineAndTheRunGoesOnPastFaults) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {"two logs", {"a.log", "b.log"}, OneBlock("a.log") + OneBlock("b.log")},
      {"a log named twice is read twice",
       {"a.log", "a.log"},
       OneBlock("a.log") + OneBlock("a.log")},
      // The reader prints no percentage for a file without a block.
      {"an empty log", {"empty.log"}, "empty.log  -  00%\b\b\b\b100%\n"},
      // Switches among the logs are passed over in the loop.
      {"switches between logs",
       {"a.log", "/q", "/l5", "b.log"},
       Incorrect("/q") + OneBlock("a.log") + OneBlock("b.log")},
      {"a missing log among existing ones",
       {"gone.log", "a.log"},
       "Can't open gone.log, reason: No such file or directory\n" +
           OneBlock("a.log")},
      {"a directory as a log",
       {"logs", "a.log"},
       "Can't open logs, reason: Is a directory\n" + OneBlock("a.log")},
      {"only a directory",
       {"logs"},
       "Can't open logs, reason: Is a directory\n"},
      {"a path to a log", {"logs/inner.log"}, OneBlock("logs/inner.log")},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", Config);
    dir.Write("a.log", PlainLog(300));
    dir.Write("b.log", PlainLog(4000));
    dir.Write("empty.log", "");
    ASSERT_EQ(mkdir(dir.File("logs").c_str(), 0755), 0);
    dir.Write("logs/inner.log", PlainLog(50));
    test::ProgramResult result = test::RunProgramIn(dir, c.args);
    EXPECT_EQ(result.out, c.out + NothingCounted) << c.name;
    EXPECT_EQ(result.exitCode, 9) << c.name;
  }
}

TEST(DriverE2e, UnreadableLogIsReportedAndSkipped) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("a.log", PlainLog(300));
  const std::string locked = dir.Write("locked.log", PlainLog(300));
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  test::ProgramResult result =
      test::RunProgramIn(dir, {"locked.log", "a.log"}, "", true);
  EXPECT_EQ(result.out, "Can't open locked.log, reason: Permission denied\n" +
                            OneBlock("a.log") + NothingCounted);
  EXPECT_EQ(result.exitCode, 9);
}

TEST(DriverE2e, ALogWithTimeEndsWithTheReport) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("call.log",
            "20 Sep 12:00:00 CONNECT 2400\n20 Sep 12:30:00 hung up\n");
  test::ProgramResult result =
      test::RunProgramIn(dir, {"call.log"}, "1996-09-20 18:00:00");
  EXPECT_EQ(result.out, OneBlock("call.log"));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(test::FileExists(dir.File("quendrax.asc")));
  EXPECT_TRUE(test::FileExists(dir.File("quendrax.ans")));
}

TEST(DriverE2e, ConfigurationIsFoundBesideTheProgram) {
  // The program lives in its own folder; the log lies in the working one.
  test::TempDir work;
  work.Write("node.log", PlainLog(300));
  test::TempDir home;
  const std::string deep = home.path() + "/" + std::string(150, 'b') + ".old/" +
                           std::string(150, 'c');
  fs::create_directories(deep);
  struct Case {
    const char* name;
    std::string folder;
    std::string argv0;
  };
  const Case cases[] = {
      // Started by a bare name, as from PATH: the system knows the path.
      {"bare name", home.path(), "quendrax"},
      {"full path", home.path(), home.path() + "/quendrax"},
      // A path far longer than a log line.
      {"long path", deep, deep + "/quendrax"},
  };
  for (const Case& c : cases) {
    const std::string program = c.folder + "/quendrax";
    test::CopyProgram(program);
    std::FILE* cfg = std::fopen((c.folder + "/quendrax.cfg").c_str(), "wb");
    ASSERT_NE(cfg, nullptr);
    std::fputs(Config, cfg);
    std::fclose(cfg);
    test::ProgramResult result = test::RunCommand(
        {program, work.path(), {"node.log"}, std::nullopt, "", c.argv0, false});
    EXPECT_EQ(result.out, OneBlock("node.log") + NothingCounted) << c.name;
    EXPECT_EQ(result.exitCode, 9) << c.name;
    // No report is left in the working folder either.
    EXPECT_FALSE(test::FileExists(work.File("quendrax.asc"))) << c.name;
  }
}

}  // namespace
}  // namespace quendrax
