// The two report files: the escape sequences of colour changes, the text
// written into both, chart cells drawn solid, the header, the names beside
// the program, and the ways a report can fail (the program then leaves no
// report file behind).

#include "report/report_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/derive_path.h"
#include "driver/driver.h"
#include "driver/run.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

// Everything written so far into a stream opened for update.
std::string Contents(std::FILE* file) {
  std::fflush(file);
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::string bytes(static_cast<size_t>(size), '\0');
  std::rewind(file);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  std::fseek(file, 0, SEEK_END);
  return bytes;
}

// Report files on anonymous temporary streams, for the operations that only
// write.
struct StreamReport {
  StreamReport() {
    report.ReportAsc = test::TempStream();
    report.ReportAns = test::TempStream();
    report.ascName = "report.ReportAsc";
    report.ansName = "report.ReportAns";
  }
  ~StreamReport() {
    if (report.ReportAsc != nullptr) std::fclose(report.ReportAsc);
    if (report.ReportAns != nullptr) std::fclose(report.ReportAns);
  }
  StreamReport(const StreamReport&) = delete;
  StreamReport& operator=(const StreamReport&) = delete;
  std::string Asc() { return Contents(report.ReportAsc); }
  std::string Ans() { return Contents(report.ReportAns); }
  ReportFiles report;
};

TEST(SetTextAttr, SequenceFromAttributeZero) {
  struct Step {
    TextAttr attr;
    const char* bytes;
  };
  const Step steps[] = {
      {0x1E, "\x1b[1;44;33m"},    // bright yellow on blue
      {0x17, "\x1b[0;44;37m"},    // bright is lost: reset first
      {0x9C, "\x1b[5;1;44;31m"},  // blinking bright red on blue
      {0x1E, "\x1b[0;1;44;33m"},  // blink is lost: reset, bright again
      {0x1F, "\x1b[44;37m"},      // bright stays: colours only
      {0x1F, ""},                 // no change, not even ESC [
  };
  StreamReport files;
  ASSERT_EQ(files.report.CurrentAttr, 0);
  std::string before;
  for (const Step& s : steps) {
    SetTextAttr(files.report, s.attr);
    std::string ans = files.Ans();
    EXPECT_EQ(ans.substr(before.size()), s.bytes)
        << "to " << std::hex << int{s.attr};
    EXPECT_EQ(files.report.CurrentAttr, s.attr);
    before = ans;
  }
  EXPECT_EQ(files.Asc(), "");
}

TEST(SetTextAttr, ChangesFromAnyAttribute) {
  struct Case {
    TextAttr from, to;
    const char* bytes;
  };
  const Case cases[] = {
      {0x00, 0x00, ""},
      {0x1E, 0x1E, ""},
      {0x9C, 0x9C, ""},
      // Every colour number in both places: ANSI swaps the red and blue bits.
      {0x00, 0x07, "\x1b[40;37m"},
      {0x07, 0x00, "\x1b[40;30m"},
      {0x00, 0x71, "\x1b[47;34m"},
      {0x00, 0x43, "\x1b[41;36m"},
      {0x00, 0x25, "\x1b[42;35m"},
      {0x00, 0x56, "\x1b[45;33m"},
      {0x00, 0x62, "\x1b[43;32m"},
      {0x00, 0x34, "\x1b[46;31m"},
      // Background and foreground are both sent whatever changed.
      {0x17, 0x47, "\x1b[41;37m"},
      {0x17, 0x12, "\x1b[44;32m"},
      // Gaining bright or blink needs no reset.
      {0x00, 0x0F, "\x1b[1;40;37m"},
      {0x00, 0x80, "\x1b[5;40;30m"},
      {0x00, 0xFF, "\x1b[5;1;47;37m"},
      {0x0E, 0x8E, "\x1b[5;40;33m"},
      {0x1E, 0x1B, "\x1b[44;36m"},
      {0x94, 0x9C, "\x1b[1;44;31m"},
      // Losing either resets both and repeats what the new one keeps.
      {0x0F, 0x07, "\x1b[0;40;37m"},
      {0x9C, 0x1C, "\x1b[0;1;44;31m"},
      {0x9C, 0x94, "\x1b[0;5;44;31m"},
      {0x9C, 0x14, "\x1b[0;44;31m"},
      {0x88, 0x00, "\x1b[0;40;30m"},
  };
  for (const Case& c : cases) {
    StreamReport files;
    files.report.CurrentAttr = c.from;
    SetTextAttr(files.report, c.to);
    EXPECT_EQ(files.Ans(), c.bytes)
        << std::hex << int{c.from} << " to " << int{c.to};
    EXPECT_EQ(files.report.CurrentAttr, c.to);
    EXPECT_EQ(files.Asc(), "");
  }
}

TEST(ReportPrintf, SameTextIntoBothWithCarriageReturns) {
  struct Case {
    const char* format;
    unsigned number;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"%3u%% %s\n", 7, "Mail", "  7% Mail\r\n"},
      {"%3u%% %s\n", 100, "Users", "100% Users\r\n"},
      {"%-2u%s", 5, "|", "5 |"},
      {"%-2u%s", 23, "|", "23|"},
      {"%02u:%s", 7, "05", "07:05"},
      {"%2u %s\n\n", 5, "Mar", " 5 Mar\r\n\r\n"},
      {"\n%u%s\n", 1997, "", "\r\n1997\r\n"},
      // Bytes of code page 437 pass unchanged.
      {"%u%s\n", 0, "\xB3\xC4\xC5\xC1", "0\xB3\xC4\xC5\xC1\r\n"},
  };
  for (const Case& c : cases) {
    StreamReport files;
    ReportPrintf(files.report, c.format, c.number, c.text);
    EXPECT_EQ(files.Asc(), c.expected) << c.format;
    EXPECT_EQ(files.Ans(), c.expected) << c.format;
    EXPECT_EQ(files.report.CurrentAttr, 0);
  }
}

TEST(ReportPrintf, TakesTheColourInForce) {
  StreamReport files;
  SetTextAttr(files.report, 0x1E);
  ReportPrintf(files.report, " Total time %uh\n", 24u);
  ReportPrintf(files.report, "%s", "x");
  EXPECT_EQ(files.Asc(), " Total time 24h\r\nx");
  EXPECT_EQ(files.Ans(), "\x1b[1;44;33m Total time 24h\r\nx");
  EXPECT_EQ(files.report.CurrentAttr, 0x1E);
}

TEST(PutChartCell, SolidWhenBothHalvesAreEqual) {
  struct Case {
    uint8_t ch;
    TextAttr attr;
    const char* ans;   // from CurrentAttr 0
    TextAttr inForce;  // CurrentAttr afterwards
  };
  const Case cases[] = {
      {'#', 0x99, "\x1b[1;44;34m\xDB", 0x19},  // full block, blink dropped
      {'#', 0x11, "\x1b[44;34m ", 0x11},       // blank
      {'#', 0x00, " ", 0x00},                  // blank, nothing to change
      {'#', 0x19, "\x1b[1;44;34m#", 0x19},     // halves 1 and 9
      {'#', 0x91, "\x1b[5;44;34m#", 0x91},     // halves 9 and 1
      {'*', 0xFF, "\x1b[1;47;37m\xDB", 0x7F},
      {'*', 0x77, "\x1b[47;37m ", 0x77},
      {'F', 0x88, "\x1b[1;40;30m\xDB", 0x08},
      {'F', 0x80, "\x1b[5;40;30mF", 0x80},
      {'F', 0x08, "\x1b[1;40;30mF", 0x08},
      {' ', 0x1E, "\x1b[1;44;33m ", 0x1E},
      {0xDB, 0x1C, "\x1b[1;44;31m\xDB", 0x1C},
  };
  for (const Case& c : cases) {
    StreamReport files;
    PutChartCell(files.report, c.ch, c.attr);
    EXPECT_EQ(files.Asc(), std::string(1, static_cast<char>(c.ch)))
        << std::hex << int{c.attr};
    EXPECT_EQ(files.Ans(), c.ans) << std::hex << int{c.attr};
    EXPECT_EQ(files.report.CurrentAttr, c.inForce) << std::hex << int{c.attr};
  }
}

TEST(PutChartCell, ChangesColourOnlyBetweenDifferentCells) {
  StreamReport files;
  PutChartCell(files.report, '*', 0x1A);
  PutChartCell(files.report, '*', 0x1A);
  PutChartCell(files.report, '#', 0x99);  // drawn in 0x19
  PutChartCell(files.report, '#', 0x19);  // already in force
  PutChartCell(files.report, ' ', 0x10);
  EXPECT_EQ(files.Asc(), "**## ");
  EXPECT_EQ(files.Ans(), "\x1b[1;44;32m**\x1b[44;34m\xDB#\x1b[0;44;30m ");
}

TEST(WriteReportHeader, StartAndEndTime) {
  struct Case {
    LogTime first, last;
    int32_t lineCount, peak;  // line mode; 0 lines: none
    uint32_t text;          // the combined colour
    const char* lines;      // both files
    const char* ansPrefix;  // before the lines in ReportAns
  };
  const Case cases[] = {
      {{97, 2, 14, 0, 0, 5},
       {97, 2, 14, 23, 59, 58},
       0,
       0,
       0x1E,
       "Start time: 14 Mar 1997 00:00:05\r\n"
       "End time:   14 Mar 1997 23:59:58\r\n\r\n",
       "\x1b[0m\x1b[1;44;33m"},
      // A one-digit day is right-aligned; the year is 1900 + its offset.
      {{104, 0, 5, 8, 15, 3},
       {104, 11, 31, 9, 5, 0},
       0,
       0,
       0x17,
       "Start time:  5 Jan 2004 08:15:03\r\n"
       "End time:   31 Dec 2004 09:05:00\r\n\r\n",
       "\x1b[0m\x1b[44;37m"},
      // Only the low byte is an attribute: 0x300 is black on black, the
      // attribute that the reset leaves, so no change follows it.
      {{80, 5, 1, 0, 0, 0},
       {100, 1, 28, 12, 0, 59},
       0,
       0,
       0x300,
       "Start time:  1 Jun 1980 00:00:00\r\n"
       "End time:   28 Feb 2000 12:00:59\r\n\r\n",
       "\x1b[0m"},
      // Line mode: the lines and the peak in the text colour, before the
      // empty line; the numbers are not padded.
      {{126, 8, 18, 0, 0, 41},
       {126, 8, 19, 23, 24, 41},
       8,
       3,
       0x1E,
       "Start time: 18 Sep 2026 00:00:41\r\n"
       "End time:   19 Sep 2026 23:24:41\r\n"
       "Lines:      8, at most 3 busy at once\r\n\r\n",
       "\x1b[0m\x1b[1;44;33m"},
      {{126, 0, 1, 0, 0, 0},
       {126, 0, 1, 1, 0, 0},
       255,
       0,
       0x1E,
       "Start time:  1 Jan 2026 00:00:00\r\n"
       "End time:    1 Jan 2026 01:00:00\r\n"
       "Lines:      255, at most 0 busy at once\r\n\r\n",
       "\x1b[0m\x1b[1;44;33m"},
  };
  for (const Case& c : cases) {
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    StreamReport files;
    std::swap(run.report, files.report);
    run.report.CurrentAttr = 0x9C;  // whatever was there: the reset clears it
    run.tables.colors.text = c.text;
    run.scan.FirstStamp = c.first;
    run.scan.LastStamp = c.last;
    WriteReportHeader(run.report, static_cast<TextAttr>(run.tables.colors.text),
                      run.scan.FirstStamp, run.scan.LastStamp, c.lineCount,
                      c.peak);
    EXPECT_EQ(Contents(run.report.ReportAsc), c.lines);
    EXPECT_EQ(Contents(run.report.ReportAns),
              std::string(c.ansPrefix) + c.lines);
    EXPECT_EQ(run.report.CurrentAttr, static_cast<TextAttr>(c.text));
    EXPECT_EQ(captured.Output(), "");
    std::swap(run.report, files.report);
  }
}

TEST(ReportNames, BesideTheProgramUnderItsBaseName) {
  struct Case {
    const char* program;
    const char* asc;
    const char* ans;
  };
  const Case cases[] = {
      {"D:\\BBS\\QUENDRAX.EXE", "D:\\BBS\\QUENDRAX.asc",
       "D:\\BBS\\QUENDRAX.ans"},
      {"D:\\BBS\\Q.V2.EXE", "D:\\BBS\\Q.asc", "D:\\BBS\\Q.ans"},
      {"D:\\BBS.OLD\\QUENDRAX", "D:\\BBS.OLD\\QUENDRAX.asc",
       "D:\\BBS.OLD\\QUENDRAX.ans"},
      {"QUENDRAX", "QUENDRAX.asc", "QUENDRAX.ans"},
      {"/bbs/stats/quendrax", "/bbs/stats/quendrax.asc",
       "/bbs/stats/quendrax.ans"},
      {"/bbs.old/Q.V2.BIN", "/bbs.old/Q.asc", "/bbs.old/Q.ans"},
      {"/bbs.old/quendrax", "/bbs.old/quendrax.asc", "/bbs.old/quendrax.ans"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DerivePath(c.program, ".asc"), c.asc);
    EXPECT_EQ(DerivePath(c.program, ".ans"), c.ans);
  }
}

// The files in `dir` and below, relative to it.
std::vector<std::string> Listing(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    names.push_back(fs::relative(entry.path(), dir.path()).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

constexpr const char* HeaderLines =
    "Start time: 14 Mar 1997 00:00:05\r\n"
    "End time:   14 Mar 1997 23:59:58\r\n\r\n";

void SetStampsAndColours(Run& run) {
  run.scan.FirstStamp = {97, 2, 14, 0, 0, 5};
  run.scan.LastStamp = {97, 2, 14, 23, 59, 58};
  run.tables.colors.text = 0x1E;
}

TEST(OpenReportFiles, CreatesBothFilesWithTheHeader) {
  struct Case {
    const char* folder;   // made first, when not empty
    const char* program;  // relative to the test folder
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"", "quendrax", {"quendrax", "quendrax.ans", "quendrax.asc"}},
      {"", "QUENDRAX.EXE", {"QUENDRAX.EXE", "QUENDRAX.ans", "QUENDRAX.asc"}},
      {"", "Q.V2.EXE", {"Q.V2.EXE", "Q.ans", "Q.asc"}},
      {"bbs.old",
       "bbs.old/QUENDRAX",
       {"bbs.old", "bbs.old/QUENDRAX", "bbs.old/QUENDRAX.ans",
        "bbs.old/QUENDRAX.asc"}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (*c.folder != '\0') fs::create_directory(dir.File(c.folder));
    dir.Write(c.program, "program");
    // Old reports are emptied, not appended to.
    const std::string asc = DerivePath(dir.File(c.program), ".asc");
    const std::string ans = DerivePath(dir.File(c.program), ".ans");
    dir.Write(fs::relative(asc, dir.path()).string(), "old report\n");
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.programPath = dir.File(c.program);
    SetStampsAndColours(run);
    EXPECT_EQ(OpenReports(run), ExitCode::Ok) << c.program;
    EXPECT_EQ(captured.Output(), "");
    EXPECT_EQ(run.report.ascName, asc);
    EXPECT_EQ(run.report.ansName, ans);
    EXPECT_EQ(run.report.CurrentAttr, 0x1E);
    CloseReportFiles(run.report);
    EXPECT_EQ(run.report.writeError, 0);
    EXPECT_EQ(test::ReadFile(asc), HeaderLines) << c.program;
    EXPECT_EQ(test::ReadFile(ans),
              std::string("\x1b[0m\x1b[1;44;33m") + HeaderLines)
        << c.program;
    EXPECT_EQ(Listing(dir), c.files) << c.program;
  }
}

TEST(OpenReportFiles, FailureLeavesNoReportFile) {
  struct Case {
    const char* blocked;  // made a directory, so it cannot be a file
    const char* program;
    const char* failed;  // the name in the message
    const char* reason;
  };
  const Case cases[] = {
      {"quendrax.asc", "quendrax", "quendrax.asc", test::FolderAsFileReason},
      {"quendrax.ans", "quendrax", "quendrax.ans", test::FolderAsFileReason},
      {"", "missing/quendrax", "missing/quendrax.asc",
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (*c.blocked != '\0') fs::create_directory(dir.File(c.blocked));
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.programPath = dir.File(c.program);
    SetStampsAndColours(run);
    EXPECT_EQ(OpenReports(run), ExitCode::ReportFailed) << c.failed;
    EXPECT_EQ(captured.Output(), "Can't open file " + dir.File(c.failed) +
                                     ", reason: " + c.reason + "!\n");
    // Only the directory that stood in the way remains.
    std::vector<std::string> left;
    if (*c.blocked != '\0') left.push_back(c.blocked);
    EXPECT_EQ(Listing(dir), left) << c.failed;
  }
}

// The figure files of --json and --csv are created after the reports and
// follow their rules: any that cannot be created ends the run with every
// file made before it removed, and nothing counted removes all of them.
TEST(OpenReportFiles, FigureFilesComeAndGoWithTheReports) {
  struct Case {
    const char* blocked;  // made a directory, so it cannot be a file
    const char* failed;   // the name in the message; "" for none
  };
  const Case cases[] = {
      {"", ""},
      {"f.json", "f.json"},
      {"f.csv", "f.csv"},  // after f.json was made
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (*c.blocked != '\0') fs::create_directory(dir.File(c.blocked));
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.programPath = dir.File("quendrax");
    run.settings.JsonFile = dir.File("f.json");
    run.settings.CsvFile = dir.File("f.csv");
    SetStampsAndColours(run);
    std::vector<std::string> left;
    if (*c.blocked != '\0') left.push_back(c.blocked);
    if (*c.failed == '\0') {
      EXPECT_EQ(OpenReports(run), ExitCode::Ok);
      EXPECT_EQ(captured.Output(), "");
      CloseReportFiles(run.report);
      EXPECT_EQ(Listing(dir), (std::vector<std::string>{
                                  "f.csv", "f.json", "quendrax.ans",
                                  "quendrax.asc"}));
      DeleteReportFiles(run.report);
    } else {
      EXPECT_EQ(OpenReports(run), ExitCode::ReportFailed) << c.failed;
      EXPECT_EQ(captured.Output(), "Can't open file " + dir.File(c.failed) +
                                       ", reason: " +
                                       test::FolderAsFileReason + "!\n");
    }
    EXPECT_EQ(Listing(dir), left) << c.blocked;
  }
}

}  // namespace
}  // namespace quendrax
