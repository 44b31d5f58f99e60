// The built program with --json and --csv: each option's forms, where its
// file goes, and the report rules it follows: created with the reports,
// exit code 7 when it cannot be created, removed with the reports when
// nothing was counted, and no change to anything else the run writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

constexpr const char* Config = "* 0E Call CONNECT\n  07 Idle hung\n";
constexpr const char* CallLog =
    "20 Sep 12:00:00 CONNECT 2400\n20 Sep 12:30:00 hung up\n";
constexpr const char* FakeDate = "2026-12-24 12:00:00";

std::string Incorrect(const std::string& arg) {
  return "Incorrect switch \"" + arg + "\" ignored!\n";
}

// Every file a run left in `dir`, by relative path, apart from those the
// test put there.
std::set<std::string> FilesLeft(const test::TempDir& dir) {
  const std::set<std::string> given = {"quendrax", "quendrax.cfg",
                                       "call.log", "plain.log"};
  std::set<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), dir.path()).string();
    if (given.count(name) == 0) left.insert(name);
  }
  return left;
}

TEST(FigureFilesE2e, OptionFormsAndTheFilesTheyLeave) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int exitCode;
    std::set<std::string> left;  // every file the run leaves
  };
  const std::set<std::string> reports = {"quendrax.asc", "quendrax.ans"};
  auto with = [&](std::set<std::string> more) {
    more.insert(reports.begin(), reports.end());
    return more;
  };
  const std::string block = test::OneBlock("call.log");
  const std::string noFolder = ", reason: No such file or directory!\n";
  const Case cases[] = {
      {"neither option", {"call.log"}, block, 0, reports},
      {"both, the value in the next argument",
       {"--json", "figures.json", "--csv", "halves.csv", "call.log"},
       block,
       0,
       with({"figures.json", "halves.csv"})},
      {"both with =",
       {"call.log", "--csv=halves.csv", "--json=figures.json"},
       block,
       0,
       with({"figures.json", "halves.csv"})},
      // The path as given: no extension is added, none is replaced.
      {"no extension added",
       {"--json", "figures", "--csv=sub/HALVES.TXT", "call.log"},
       block,
       0,
       with({"figures", "sub/HALVES.TXT"})},
      {"the later one counts",
       {"--json", "first.json", "--json=second.json", "--csv", "a.csv",
        "--csv", "b.csv", "call.log"},
       block,
       0,
       with({"second.json", "b.csv"})},
      // A value that begins with '-' is still the value, as for --config.
      {"a value like a switch",
       {"--json", "-x", "call.log"},
       block,
       0,
       with({"-x"})},
      {"--json= without a value",
       {"--json=", "call.log"},
       Incorrect("--json=") + block,
       0,
       reports},
      {"--csv at the end without a value",
       {"call.log", "--csv"},
       Incorrect("--csv") + block,
       0,
       reports},
      {"a missing value keeps the earlier one",
       {"--csv=halves.csv", "call.log", "--csv="},
       Incorrect("--csv=") + block,
       0,
       with({"halves.csv"})},
      {"no abbreviation", {"--js=f.json", "call.log"},
       Incorrect("--js=f.json") + block, 0, reports},
      // No file can be made in a folder that is missing, whoever runs the
      // program: exit code 7, and none of the files made before it stays.
      {"the JSON in a missing folder",
       {"--json", "gone/figures.json", "--csv", "halves.csv", "call.log"},
       block + "Can't open file gone/figures.json" + noFolder,
       7,
       {}},
      {"the CSV in a missing folder",
       {"--json", "figures.json", "--csv", "gone/halves.csv", "call.log"},
       block + "Can't open file gone/halves.csv" + noFolder,
       7,
       {}},
      {"the reports fail first",
       {"--report", "gone/usage", "--json", "figures.json", "call.log"},
       block + "Can't open file gone/usage.asc" + noFolder,
       7,
       {}},
      {"nothing counted removes them with the reports",
       {"--json", "figures.json", "--csv", "halves.csv", "plain.log"},
       test::OneBlock("plain.log") + "Can't find any valid log-file!\n",
       9,
       {}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", Config);
    dir.Write("call.log", CallLog);
    dir.Write("plain.log", "no digits here\n");
    fs::create_directory(dir.File("sub"));
    fs::permissions(dir.File("sub"), fs::perms::all);
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.args, FakeDate, true);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(FilesLeft(dir), c.left) << c.name;
  }
}

// A figure file may be a device or a pipe: written like a file, and never
// removed, whatever the run ends with. The runs drop root, so that a fault
// here could not remove a device even so.
TEST(FigureFilesE2e, DevicesAreWrittenButNeverRemoved) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int exitCode;
    std::set<std::string> left;
  };
  const std::string block = test::OneBlock("call.log");
  const Case cases[] = {
      {"into /dev/null",
       {"--json", "/dev/null", "--csv=/dev/null", "call.log"},
       block,
       0,
       {"quendrax.asc", "quendrax.ans"}},
      // The write fails at the latest when the file is closed: the run
      // ends as for a report that cannot be written.
      {"into a full device",
       {"--csv", "/dev/full", "call.log"},
       block + "Can't write file /dev/full, reason: No space left on "
               "device!\n",
       7,
       {}},
      {"nothing counted",
       {"--json", "/dev/null", "plain.log"},
       test::OneBlock("plain.log") + "Can't find any valid log-file!\n",
       9,
       {}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", Config);
    dir.Write("call.log", CallLog);
    dir.Write("plain.log", "no digits here\n");
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.args, FakeDate, true);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(FilesLeft(dir), c.left) << c.name;
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << c.name;
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << c.name;
  }
}

TEST(FigureFilesE2e, TheReportsAreTheSameBytesWithOrWithoutThem) {
  const std::vector<std::vector<std::string>> switches = {
      {}, {"/w8-18"}, {"/w22-6"}};
  for (const std::vector<std::string>& extra : switches) {
    test::TempDir plain;
    test::TempDir figures;
    for (const test::TempDir* dir : {&plain, &figures}) {
      dir->Write("quendrax.cfg", Config);
      dir->Write("call.log", CallLog);
    }
    std::vector<std::string> args = extra;
    args.push_back("call.log");
    const test::ProgramResult before = test::RunProgramIn(plain, args, FakeDate);
    args.insert(args.begin(), {"--json", "f.json", "--csv=f.csv"});
    const test::ProgramResult after =
        test::RunProgramIn(figures, args, FakeDate);
    const std::string label = extra.empty() ? "whole day" : extra[0];
    EXPECT_EQ(after.exitCode, before.exitCode) << label;
    EXPECT_EQ(after.out, before.out) << label;
    for (const char* report : {"quendrax.asc", "quendrax.ans"}) {
      EXPECT_EQ(test::ReadFile(figures.File(report)),
                test::ReadFile(plain.File(report)))
          << label << " " << report;
    }
  }
}

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

// What `command` prints on standard output, and its exit status.
std::pair<std::string, int> Output(const std::string& command) {
  std::string text;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    text.append(chunk, got);
  }
  return {text, pclose(pipe)};
}

// The figures that the .asc shows in words: its header lines up to the
// empty one, then the legend's lines from top to bottom (what follows the
// right axis on the 20 row lines, whatever the window's width), each with
// a LF.
std::string FiguresOfChart(const std::string& asc) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < asc.size();) {
    size_t end = asc.find("\r\n", start);
    if (end == std::string::npos) end = asc.size();
    lines.push_back(asc.substr(start, end - start));
    start = end + 2;
  }
  std::string figures;
  size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) figures += lines[i] + "\n";
  // The empty line, the title, then the rows.
  for (i += 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("  0% ", 0) == 0) break;
    const size_t axis = line.find_last_of("\xB3\xC5");
    if (axis != std::string::npos && axis + 1 < line.size()) {
      figures += line.substr(axis + 1) + "\n";
    }
  }
  return figures;
}

// The manual page's example, run by the program: a call from 12:00 to
// 12:45 and one from 13:05 to 13:20, idle from 11:50 between them. Call
// has 1800 s in the half hour from 12:00, 900 from 12:30 and 900 from
// 13:00; Idle 600 from 11:30, 900 from 12:30 and 300 from 13:00. Of the
// 5400 s, Call's 3600 are 66.7 %, 67 %, and Idle's 1800 33.3 %, 33 %.
TEST(FigureFilesE2e, TheManualsExample) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("node.log",
            "20 Sep 11:50:00 hung up\n20 Sep 12:00:00 CONNECT 2400\n"
            "20 Sep 12:45:00 hung up\n20 Sep 13:05:00 CONNECT 2400\n"
            "20 Sep 13:20:00 hung up\n");
  const test::ProgramResult result = test::RunProgramIn(
      dir, {"--json", "day.json", "--csv", "day.csv", "node.log"}, FakeDate);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  std::string csv = "time,Call,Idle\r\n";
  for (int slot = 0; slot < 48; ++slot) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", slot / 2, slot % 2 * 30);
    const char* cells = slot == 23   ? ",0,600"
                        : slot == 24 ? ",1800,0"
                        : slot == 25 ? ",900,900"
                        : slot == 26 ? ",900,300"
                                     : ",0,0";
    csv += std::string(time) + cells + "\r\n";
  }
  EXPECT_EQ(test::ReadFile(dir.File("day.csv")), csv);
  const std::string json = test::ReadFile(dir.File("day.json"));
  auto slots = [](int first, const std::vector<int>& seconds) {
    std::string text = "[";
    for (int slot = 0; slot < 48; ++slot) {
      const int i = slot - first;
      const int value =
          i >= 0 && i < static_cast<int>(seconds.size()) ? seconds[size_t(i)]
                                                         : 0;
      text += (slot > 0 ? ", " : "") + std::to_string(value);
    }
    return text + "]";
  };
  EXPECT_EQ(json,
            "{\n"
            "  \"format\": 1,\n"
            "  \"start\": \"2026-09-20T11:50:00\",\n"
            "  \"end\": \"2026-09-20T13:20:00\",\n"
            "  \"window\": {\n"
            "    \"from\": 0,\n"
            "    \"to\": 24\n"
            "  },\n"
            "  \"total_seconds\": 5400,\n"
            "  \"busy_percent\": 67,\n"
            "  \"idle_percent\": 33,\n"
            "  \"events\": [\n"
            "    {\n"
            "      \"name\": \"Call\",\n"
            "      \"graph\": \"*\",\n"
            "      \"color\": 14,\n"
            "      \"seconds\": 3600,\n"
            "      \"percent\": 67,\n"
            "      \"slots\": " +
                slots(24, {1800, 900, 900}) +
                "\n"
                "    },\n"
                "    {\n"
                "      \"name\": \"Idle\",\n"
                "      \"graph\": \" \",\n"
                "      \"color\": 7,\n"
                "      \"seconds\": 1800,\n"
                "      \"percent\": 33,\n"
                "      \"slots\": " +
                slots(23, {600, 0, 900, 300}) +
                "\n"
                "    }\n"
                "  ]\n"
                "}\n");
}

// Python reads both files of an example run back, with its json and csv
// modules as a script would, checks the documented members and that the
// two files agree, and gives the same start, end, totals and shares as the
// run's .asc.
TEST(FigureFilesE2e, PythonReadsTheSameFiguresAsTheChartShows) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  struct Case {
    const char* config;
    const char* log;
    std::vector<std::string> switches;
  };
  const Case cases[] = {
      {"examples/binkley.cfg", "examples/binkley.log", {}},
      {"examples/frontdoor.cfg", "examples/frontdoor.log", {"/w8-18"}},
      {"examples/binkley.cfg", "examples/binkley.log", {"/w22-6"}},
      {"examples/binkd-lines.cfg", "examples/binkd.log", {}},  // line mode
  };
  const std::string script =
      std::string(QUENDRAX_SOURCE_DIR) + "/tests/e2e/read_figures.py";
  for (const Case& c : cases) {
    const std::string label =
        std::string(c.config) + (c.switches.empty() ? "" : " " + c.switches[0]);
    test::TempDir dir;
    dir.Write("quendrax.cfg", Source(c.config));
    dir.Write("node.log", Source(c.log));
    std::vector<std::string> args = c.switches;
    args.insert(args.end(), {"--json", "figures.json", "--csv", "halves.csv",
                             "node.log"});
    const test::ProgramResult run = test::RunProgramIn(dir, args, FakeDate);
    ASSERT_EQ(run.exitCode, 0) << label << run.out;
    const std::string json = dir.File("figures.json");
    const std::string csv = dir.File("halves.csv");
    EXPECT_EQ(Output("python3 -m json.tool '" + json + "' >/dev/null").second,
              0)
        << label;
    const auto [read, status] =
        Output("python3 '" + script + "' '" + json + "' '" + csv + "'");
    EXPECT_EQ(status, 0) << label;
    const std::string asc = test::ReadFile(dir.File("quendrax.asc"));
    EXPECT_EQ(read, FiguresOfChart(asc)) << label;
    // Line mode's line is among them, and only in line mode.
    EXPECT_EQ(read.find("\nLines: ") != std::string::npos,
              std::string(c.config) == "examples/binkd-lines.cfg")
        << label;
  }
}

}  // namespace
}  // namespace quendrax
