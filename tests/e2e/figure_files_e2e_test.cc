// The built program with --json and --csv: each option's forms, where its
// file goes, and the report rules it follows: created with the reports,
// exit code 7 when it cannot be created, removed with the reports when
// nothing was counted, and no change to anything else the run writes.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quendrax
