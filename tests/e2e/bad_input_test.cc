// The built program fed what sysops really feed it: empty and binary files,
// DOS and old Mac line ends, Ctrl-Z marks, lines of hundreds of megabytes,
// folders and devices in place of logs, configurations past their limits,
// reports that cannot be written, a program path of 4,000 characters,
// absurd switch values and clocks that jump over decades. Each run must end
// with its message and exit code, and every readable line must still count:
// the logs are laid out so that losing any line of them changes the chart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart_frame.h"
#include "e2e/standard_node.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* Config = test::StandardConfig;
constexpr const char* Log = test::StandardLog;
using test::NothingCounted;

std::string Format(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// A report over the whole day as its file holds it: the chart's frame with
// `cellsOf(row)` in each row and the legend's lines beside them, turned into
// code page 437 with CR LF line ends.
std::string DayReport(const std::string& start, const std::string& end,
                      const std::function<std::string(int)>& cellsOf,
                      const std::vector<std::string>& legend) {
  std::string bytes;
  for (char c : test::Cp437(test::DayChart(start, end, cellsOf, legend))) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::function<std::string(int)> Every(const std::string& cells) {
  return [cells](int) { return cells; };
}

// The report of Log: every column is one event's alone.
std::string StandardAsc() {
  return DayReport(" 1 Mar 1997 00:00:00", " 1 Mar 1997 10:00:00",
                   Every("**********MMMM" + std::string(34, ' ')),
                   {" Total time 10h", " *  50% Call", " M  20% Mail",
                    "    70% Total busy"});
}

// The console bytes of reading a log: its name, the percentages shown after
// the blocks read ("49 100"; a block of which nothing is left once CRs and
// Ctrl-Z are gone shows none) and the closing 100%.
std::string Progress(const std::string& name, const std::string& shown) {
  std::string out = name + "  -  00%";
  std::istringstream percentages(shown);
  for (std::string p; percentages >> p;) {
    out += "\b\b\b";
    out += p;
    out += '%';
  }
  return out + "\b\b\b\b100%\n";
}

// The percentages of a log of 51,200 or more blocks: 00 for the first
// `zeros` blocks, every value from 01 to 99 for 512 blocks each, and 100
// for the last one.
std::string ManyBlocks(int zeros) {
  std::string shown;
  for (int i = 0; i < zeros; ++i) shown += "00 ";
  for (int p = 1; p <= 99; ++p) {
    for (int i = 0; i < 512; ++i) shown += Format("%02d ", p);
  }
  return shown + "100";
}

// The log of random bytes (2^20 of them, 256 blocks): block k has read
// k/256 of it, and no block is all CRs or Ctrl-Z.
constexpr const char* NoiseShown =
    "00 00 01 01 01 02 02 03 03 03 04 04 05 05 05 06 06 07 07 07 08 08 08 09 "
    "09 10 10 10 11 11 12 12 12 13 13 14 14 14 15 15 16 16 16 17 17 17 18 18 "
    "19 19 19 20 20 21 21 21 22 22 23 23 23 24 24 25 25 25 26 26 26 27 27 28 "
    "28 28 29 29 30 30 30 31 31 32 32 32 33 33 33 34 34 35 35 35 36 36 37 37 "
    "37 38 38 39 39 39 40 40 41 41 41 42 42 42 43 43 44 44 44 45 45 46 46 46 "
    "47 47 48 48 48 49 49 50 50 50 51 51 51 52 52 53 53 53 54 54 55 55 55 56 "
    "56 57 57 57 58 58 58 59 59 60 60 60 61 61 62 62 62 63 63 64 64 64 65 65 "
    "66 66 66 67 67 67 68 68 69 69 69 70 70 71 71 71 72 72 73 73 73 74 74 75 "
    "75 75 76 76 76 77 77 78 78 78 79 79 80 80 80 81 81 82 82 82 83 83 83 84 "
    "84 85 85 85 86 86 87 87 87 88 88 89 89 89 90 90 91 91 91 92 92 92 93 93 "
    "94 94 94 95 95 96 96 96 97 97 98 98 98 99 99 100";

// The same bytes and the standard log after a line feed (80 bytes more,
// a 257th block): the blocks that ended on a whole quarter (64, 128, 192
// and 256) now fall just short of it.
constexpr const char* NoisyShown =
    "00 00 01 01 01 02 02 03 03 03 04 04 05 05 05 06 06 07 07 07 08 08 08 09 "
    "09 10 10 10 11 11 12 12 12 13 13 14 14 14 15 15 16 16 16 17 17 17 18 18 "
    "19 19 19 20 20 21 21 21 22 22 23 23 23 24 24 24 25 25 26 26 26 27 27 28 "
    "28 28 29 29 30 30 30 31 31 32 32 32 33 33 33 34 34 35 35 35 36 36 37 37 "
    "37 38 38 39 39 39 40 40 41 41 41 42 42 42 43 43 44 44 44 45 45 46 46 46 "
    "47 47 48 48 48 49 49 49 50 50 51 51 51 52 52 53 53 53 54 54 55 55 55 56 "
    "56 57 57 57 58 58 58 59 59 60 60 60 61 61 62 62 62 63 63 64 64 64 65 65 "
    "66 66 66 67 67 67 68 68 69 69 69 70 70 71 71 71 72 72 73 73 73 74 74 74 "
    "75 75 76 76 76 77 77 78 78 78 79 79 80 80 80 81 81 82 82 82 83 83 83 84 "
    "84 85 85 85 86 86 87 87 87 88 88 89 89 89 90 90 91 91 91 92 92 92 93 93 "
    "94 94 94 95 95 96 96 96 97 97 98 98 98 99 99 99 100";

std::string Random(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);  // the same bytes on every platform
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string Replace(std::string text, char from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size()) {
    text.replace(at, 1, to);
  }
  return text;
}

std::string Replace(std::string text, const std::string& from,
                    const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Compares long texts without printing megabytes when they differ.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  size_t at = 0;
  while (at < actual.size() && at < expected.size() &&
         actual[at] == expected[at]) {
    ++at;
  }
  ADD_FAILURE() << "sizes " << actual.size() << " and " << expected.size()
                << ", first difference at " << at << ": "
                << testing::PrintToString(actual.substr(at, 60)) << " vs "
                << testing::PrintToString(expected.substr(at, 60));
}

bool ReportLeft(const std::string& path) {
  std::error_code ignored;
  return test::FileExists(path) && !fs::is_directory(path, ignored);
}

// Checks the two reports beside `program`: none left when `asc` is empty,
// otherwise the plain report byte for byte and the ANSI one holding the
// same characters behind its colour changes (no configuration here draws
// a solid cell).
void ExpectReports(const std::string& program, const std::string& asc) {
  const std::string ascName = program + ".asc";
  const std::string ansName = program + ".ans";
  if (asc.empty()) {
    EXPECT_FALSE(ReportLeft(ascName));
    EXPECT_FALSE(ReportLeft(ansName));
    return;
  }
  ExpectSameBytes(test::ReadFile(ascName), asc);
  const std::string ans = test::ReadFile(ansName);
  EXPECT_EQ(ans.substr(0, 4), "\x1b[0m");
  ExpectSameBytes(test::WithoutEscapes(ans), asc);
}

// More names and patterns than the tables hold: the 17th name is dropped,
// the 64th pattern is kept and the 65th ends the file, so the fault below
// it is never read.
std::string OverfullConfig() {
  std::string config = "  10 E0 idle\n";
  for (int k = 1; k <= 15; ++k) {
    config += Format("%c 0E E%d K%02d\n", 'A' + k - 1, k, k);
  }
  config += "P 0E E16 K16\n";
  for (int p = 17; p <= 63; ++p) config += Format("A 0E E1 P%02d\n", p);
  config += "C 0E E3 P64\n";
  config += "A 0E E1 P65\n";
  config += "zz\n";
  return config;
}

constexpr const char* OverfullLog =
    "------ 1 Mar 1997\n"
    "00:00:00 P64\n"  // E3 opens
    "01:00:00 K16\n"  // no such event: E3 goes on
    "02:00:00 P65\n"  // no such pattern: E3 goes on
    "03:00:00 K05\n"  // E5 opens
    "04:00:00 idle\n"
    "05:00:00 end\n";

// E3 has 00:00-03:00, E5 03:00-04:00; Idle's hour makes a total of 5 h.
std::string OverfullAsc() {
  return DayReport(
      " 1 Mar 1997 00:00:00", " 1 Mar 1997 05:00:00",
      Every("CCCCCCEE" + std::string(40, ' ')),
      {" Total time 5h", " A   0% E1", " B   0% E2", " C  60% E3", " D   0% E4",
       " E  20% E5", " F   0% E6", " G   0% E7", " H   0% E8", " I   0% E9",
       " J   0% E10", " K   0% E11", " L   0% E12", " M   0% E13",
       " N   0% E14", " O   0% E15", "    80% Total busy"});
}

// NUL bytes end what the scan sees of a line; bytes above 0x7F and control
// characters are text like any other. The lines that would count if a NUL
// were skipped (03:00 EMSI, 06:00 EMSI) would move Mail's start.
const std::string NulHighConfig =
    "  10 Idle waiting\n"
    "* 0E Call CONNECT\n"
    "\xDB 0A Mail\xE9 EMSI\n"
    "\0* 0E Junk X\n"s;

const std::string NulHighLog =
    "\xFF\xFE\x80\x81 \xB3\xC4\xDA\n"
    "------ 1 Mar 1997\n"
    "\0"
    "03:00:00 EMSI\n"
    "00:00:00 CONNECT\xB3\xB3\0 23:59:59 EMSI\n"
    "\x8E\x99\xA5\0 06:00:00 EMSI\n"
    "05:00:00 EMSI\xFF\n"
    "\xE9\xE8\xEA\x7F\x01\x02\x1B[0m\x07\n"
    "07:00:00 waiting\xC9\xCD\xBB\n"
    "\0\n"
    "10:00:00 end\x80\0\xFF\n"s;

// Ctrl-Z as an old end-of-file mark, inside words, and a whole block of
// them: the lines after each still count.
std::string CtrlZLog() {
  return "------ 1 Mar 1997\n00:00:00 CONNECT\n\x1a\n" +
         std::string(8192, '\x1a') +
         "05:00:00 EM\x1aSI\n\x1a\x1a\x1a"
         "07:00:00 waiting\n10:00:00 end\n\x1a";
}

TEST(BadInputE2e, EveryRunEndsWithItsMessageAndLosesNoReadableLine) {
  struct Case {
    const char* title;
    std::optional<std::string> config;  // quendrax.cfg; none if absent
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> folders;  // made in the program's folder
    std::vector<std::string> devFull;  // links to /dev/full
    std::vector<std::string> args;     // "@null" stands for /dev/null
    std::string out;                   // "@" stands for the folder
    std::string otherOut;              // also right, if not empty
    int exitCode;
    std::string asc;  // the plain report; "" for none
  };
  const std::string noise = Random(1 << 20, 1997);
  const std::string noisy = Random(1 << 20, 2024) + "\n" + Log;
  const std::string crs(10000, '\r');
  const std::string highName = "n\xE9ud.log";
  const std::string full = ", reason: No space left on device!\n";
  // The sizes the spelled-out percentages rest on.
  EXPECT_EQ(std::string(Log).size(), 79u);
  EXPECT_EQ(CtrlZLog().size(), 8278u);
  EXPECT_EQ(noisy.size(), (1u << 20) + 80u);
  EXPECT_LT(NulHighLog.size(), 4096u);
  EXPECT_LT(std::string(OverfullLog).size(), 4096u);
  const Case cases[] = {
      {"an empty log beside a readable one",
       Config,
       {{"empty.log", ""}, {"node.log", Log}},
       {},
       {},
       {"empty.log", "node.log"},
       Progress("empty.log", "") + Progress("node.log", "100"),
       "",
       0,
       StandardAsc()},
      {"an empty log alone",
       Config,
       {{"empty.log", ""}},
       {},
       {},
       {"empty.log"},
       Progress("empty.log", "") + NothingCounted,
       "",
       9,
       ""},
      {"an empty configuration",
       "",
       {{"node.log", Log}},
       {},
       {},
       {"node.log"},
       Progress("node.log", "100") + NothingCounted,
       "",
       9,
       ""},
      {"a log of carriage returns only",
       Config,
       {{"cr.log", crs}, {"node.log", Log}},
       {},
       {},
       {"cr.log", "node.log"},
       Progress("cr.log", "") + Progress("node.log", "100"),
       "",
       0,
       StandardAsc()},
      // With CR alone at the line ends the whole log is one header line,
      // whose year reads as 199700.
      {"a log with old Mac line ends",
       Config,
       {{"mac.log", Replace(Log, '\n', "\r")}},
       {},
       {},
       {"mac.log"},
       Progress("mac.log", "100") + NothingCounted,
       "",
       9,
       ""},
      // One event line, Idle, whose pattern is the rest of the file.
      {"a configuration with old Mac line ends",
       Replace(Config, '\n', "\r"),
       {{"node.log", Log}},
       {},
       {},
       {"node.log"},
       Progress("node.log", "100") + NothingCounted,
       "",
       9,
       ""},
      {"Ctrl-Z marks in the middle of a log",
       Config,
       {{"dos.log", CtrlZLog()}},
       {},
       {},
       {"dos.log"},
       // 8,278 bytes; the second block is all Ctrl-Z and shows nothing.
       Progress("dos.log", "49 100"),
       "",
       0,
       StandardAsc()},
      {"NUL bytes and bytes above 0x7F everywhere",
       NulHighConfig,
       {{highName, NulHighLog}},
       {},
       {},
       {highName},
       "Incorrect line in config ignored:\n" + Progress(highName, "100"),
       "",
       0,
       DayReport(" 1 Mar 1997 00:00:00", " 1 Mar 1997 10:00:00",
                 Every("**********\xDB\xDB\xDB\xDB" + std::string(34, ' ')),
                 {" Total time 10h", " *  50% Call", " \xDB  20% Mail\xE9",
                  "    70% Total busy"})},
      {"a log of random bytes",
       Config,
       {{"noise.bin", noise}},
       {},
       {},
       {"noise.bin"},
       Progress("noise.bin", NoiseShown) + NothingCounted,
       "",
       9,
       ""},
      {"random bytes, then readable lines",
       Config,
       {{"noisy.log", noisy}},
       {},
       {},
       {"noisy.log"},
       Progress("noisy.log", NoisyShown),
       "",
       0,
       StandardAsc()},
      {"a folder named as a log",
       Config,
       {{"node.log", Log}},
       {"logs.d"},
       {},
       {"logs.d", "node.log"},
       "Can't open logs.d, reason: Is a directory\n" +
           Progress("node.log", "100"),
       "",
       0,
       StandardAsc()},
      {"a folder as the only log",
       Config,
       {},
       {"logs.d"},
       {},
       {"logs.d"},
       "Can't open logs.d, reason: Is a directory\n"s + NothingCounted,
       "",
       9,
       ""},
      // Named by a relative path, since a leading '/' makes a switch.
      {"a device named as a log",
       Config,
       {{"node.log", Log}},
       {},
       {},
       {"@null", "node.log"},
       Progress("@null", "") + Progress("node.log", "100"),
       "",
       0,
       StandardAsc()},
      {"a log that does not exist beside one that does",
       Config,
       {{"node.log", Log}},
       {},
       {},
       {"missing.log", "node.log"},
       "Can't open missing.log, reason: No such file or directory\n" +
           Progress("node.log", "100"),
       "",
       0,
       StandardAsc()},
      // The configuration is read before any log is opened.
      {"a folder as the configuration",
       std::nullopt,
       {},
       {"quendrax.cfg", "logs.d"},
       {},
       {"logs.d", "@null"},
       "Can't open @/quendrax.cfg, reason: Is a directory!\n",
       "",
       3,
       ""},
      {"17 event names and 65 patterns",
       OverfullConfig(),
       {{"node.log", OverfullLog}},
       {},
       {},
       {"node.log"},
       "Too many events, rest ignored!\nToo many substrings, rest ignored!\n" +
           Progress("node.log", "100"),
       "",
       0,
       OverfullAsc()},
      {"both report names link to /dev/full",
       Config,
       {{"node.log", Log}},
       {},
       {"quendrax.asc", "quendrax.ans"},
       {"node.log"},
       Progress("node.log", "100") + "Can't write file @/quendrax.asc" + full,
       Progress("node.log", "100") + "Can't write file @/quendrax.ans" + full,
       7,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    if (c.config) dir.Write("quendrax.cfg", *c.config);
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    for (const std::string& name : c.folders) {
      fs::create_directory(dir.File(name));
    }
    for (const std::string& name : c.devFull) {
      fs::create_symlink("/dev/full", dir.File(name));
    }
    // The device by a name relative to the folder, such as ../../dev/null.
    const std::string null = fs::relative("/dev/null", dir.path()).string();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@null" ? null : a);
    const test::ProgramResult result = test::RunProgramIn(dir, args);
    const std::string out =
        Replace(Replace(c.out, "@null", null), '@', dir.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    if (c.otherOut.empty() ||
        result.out != Replace(c.otherOut, '@', dir.path())) {
      EXPECT_EQ(result.out, out);
    }
    ExpectReports(dir.File("quendrax"), c.asc);
  }
}

// A long stretch that the default limit of 23 hours drops, then two short
// ones.
constexpr const char* LongIntervalLog =
    "------ 1 Mar 1997\n"
    "00:00:00 CONNECT\n"
    "------ 2 Mar 1997\n"
    "06:00:00 waiting\n"  // 30 hours of Call
    "08:00:00 EMSI\n"     // 2 of Idle
    "09:00:00 end\n";     // 1 of Mail

TEST(BadInputE2e, SwitchNumbersOfAnySizeSaturate) {
  const std::string start = " 1 Mar 1997 00:00:00";
  const std::string end = " 2 Mar 1997 09:00:00";
  // Only Idle 06:00-08:00 and Mail 08:00-09:00 count.
  const std::string limited = DayReport(
      start, end, Every(std::string(16, ' ') + "MM" + std::string(30, ' ')),
      {" Total time 3h", " *   0% Call", " M  33% Mail", "    33% Total busy"});
  // Call's 30 hours count too: 06:00-08:00 is shared half and half with
  // Idle, 08:00-09:00 with Mail (drawn first, at the bottom).
  const std::string unlimited = DayReport(
      start, end,
      [](int row) {
        return row < 10 ? std::string(16, '*') + "MM" + std::string(30, '*')
                        : std::string(12, '*') + "    " + std::string(32, '*');
      },
      {" Total time 33h", " *  91% Call", " M   3% Mail",
       "    94% Total busy"});
  auto bad = [](const char* arg) {
    return "Incorrect switch \""s + arg + "\" ignored!\n";
  };
  struct Case {
    const char* arg;
    std::string message;
    int exitCode;
    std::string asc;
  };
  const Case cases[] = {
      {"/l99999999999", "", 0, unlimited},
      {"/l2147483647", "", 0, unlimited},
      {"/l-2147483648", "", 0, unlimited},
      {"/l-99999999999", "", 0, unlimited},
      // Numbers that wrapped at 32 or 64 bits would become 0 (a bad switch
      // and the default limit) or a limit of 1 (nothing counted at all).
      {"/l4294967296", "", 0, unlimited},
      {"/l18446744073709551617", "", 0, unlimited},
      {"/w99999999999-1", bad("/w99999999999-1"), 0, limited},
      {"/w5-99999999999", bad("/w5-99999999999"), 0, limited},
      {"/w-2147483648-5", bad("/w-2147483648-5"), 0, limited},
      // Wrapped, 4294967304 would be the valid hour 8.
      {"/w4294967304-1", bad("/w4294967304-1"), 0, limited},
      {"/d2147483647", "", 0, limited},
      {"/d99999999999", "", 0, limited},
      // Wrapped, this would keep today only.
      {"/d4294967297", "", 0, limited},
      // A cut-off millions of years from now: every line lies before it.
      {"/d-2147483648", "", 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    test::TempDir dir;
    dir.Write("quendrax.cfg", Config);
    dir.Write("node.log", LongIntervalLog);
    const test::ProgramResult result =
        test::RunProgramIn(dir, {c.arg, "node.log"}, "1997-03-05 12:00:00");
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.message + Progress("node.log", "100") +
                              (c.exitCode == 9 ? NothingCounted : ""));
    ExpectReports(dir.File("quendrax"), c.asc);
  }
}

TEST(BadInputE2e, DatesJumpingOverDecadesWithoutLimit) {
  // Each round goes forward over a century for Call, back, forward over
  // decades for Mail, and back again; Idle's stretches all run backwards and
  // count nothing.
  const std::string round =
      "------ 1 Jan 1980\n00:00:00 CONNECT\n"
      "------ 31 Dec 2099\n23:59:59 waiting\n"
      "------ 15 Jun 1983\n13:45:10 EMSI\n"
      "------ 2 Feb 2071\n08:10:20 waiting\n";
  const int rounds = 1000;
  std::string log;
  for (int i = 0; i < rounds; ++i) log += round;
  log += "------ 1 Jan 1980\n00:00:00 end\n";

  // In the program's calendar every year has 365 days. Call runs 119 years
  // and 364 days and 86,399 seconds a round, 3,784,319,999 seconds; Mail
  // 87 years and 232 days, less 5 hours 34 minutes 50 seconds, 2,763,656,710
  // seconds. A thousand rounds: 6,547,976,709,000 seconds, 1,818,882,419
  // hours (truncated), of which Call has 57.79 % and Mail 42.21 %. Whole
  // days dominate every half hour: Mail holds 42.2 % of each, 8 rows.
  const std::string asc =
      DayReport(" 1 Jan 1980 00:00:00", " 1 Jan 1980 00:00:00",
                [](int row) { return std::string(48, row < 8 ? 'M' : '*'); },
                {" Total time 1818882419h", " *  58% Call", " M  42% Mail",
                 "   100% Total busy"});

  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("decades.log", log);
  const test::ProgramResult result =
      test::RunProgramIn(dir, {"/l-1", "decades.log"});
  EXPECT_EQ(result.exitCode, 0);
  // 139,031 bytes, 34 blocks.
  EXPECT_EQ(log.size(), 139031u);
  EXPECT_EQ(result.out,
            Progress("decades.log",
                     "02 05 08 11 14 17 20 23 26 29 32 35 38 41 44 47 50 53 "
                     "55 58 61 64 67 70 73 76 79 82 85 88 91 94 97 100"));
  ExpectReports(dir.File("quendrax"), asc);
}

constexpr uint64_t TwoHundredMegabytes = uint64_t{200} << 20;

// Writes `head`, then one line of `length` bytes without its line feed,
// then `tail`, without holding the long line in memory. The line repeats
// "12:00:00 EMSI . " so that any piece of it handed out as a line of its
// own would report Mail at noon; its own start is no timestamp.
void WriteWithLongLine(const std::string& path, const std::string& head,
                       uint64_t length, const std::string& tail) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << head << "x9x";
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += "12:00:00 EMSI . ";
  for (uint64_t left = length - 3; left > 0;) {
    const uint64_t n = std::min<uint64_t>(left, chunk.size());
    file.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  file << tail;
}

TEST(BadInputE2e, LogThatIsOne200MegabyteLine) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  WriteWithLongLine(dir.File("huge.log"), "", TwoHundredMegabytes, "");
  const test::ProgramResult result = test::RunProgramIn(dir, {"huge.log"});
  EXPECT_EQ(result.exitCode, 9);
  // 51,200 blocks, of which block k has read k/512 of each hundredth.
  ExpectSameBytes(result.out,
                  Progress("huge.log", ManyBlocks(511)) + NothingCounted);
  ExpectReports(dir.File("quendrax"), "");
}

TEST(BadInputE2e, LinesAfterA200MegabyteLineStillCount) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  const std::string head = "------ 1 Mar 1997\n00:00:00 CONNECT\n";
  const std::string tail = "\n05:00:00 EMSI\n07:00:00 waiting\n10:00:00 end\n";
  WriteWithLongLine(dir.File("huge.log"), head, TwoHundredMegabytes, tail);
  const test::ProgramResult result = test::RunProgramIn(dir, {"huge.log"});
  EXPECT_EQ(result.exitCode, 0);
  // 80 bytes more: a 51,201st block, and each block falls a hair short of
  // k/512 hundredths, so that block 512 still shows 00%.
  EXPECT_EQ(head.size() + tail.size(), 80u);
  ExpectSameBytes(result.out, Progress("huge.log", ManyBlocks(512)));
  ExpectReports(dir.File("quendrax"), StandardAsc());
}

TEST(BadInputE2e, PermissionsRefusedToAnUnprivilegedUser) {
  // Root reads and writes whatever the modes say, so a root run drops to
  // nobody.
  struct Case {
    const char* title;
    bool readOnlyFolder;     // program and configuration in a folder ro/
    const char* lockedName;  // a file of mode 000, or nullptr
    std::vector<std::string> args;
    std::string out;  // "@" stands for the folder
    int exitCode;
    bool reported;  // the standard report beside the program
  };
  const Case cases[] = {
      {"the report folder is read-only",
       true,
       nullptr,
       {"node.log"},
       Progress("node.log", "100") +
           "Can't open file @/ro/quendrax.asc, reason: Permission denied!\n",
       7,
       false},
      {"a log may not be read",
       false,
       "locked.log",
       {"locked.log", "node.log"},
       "Can't open locked.log, reason: Permission denied\n" +
           Progress("node.log", "100"),
       0,
       true},
      {"the configuration may not be read",
       false,
       "quendrax.cfg",
       {"node.log"},
       "Can't open @/quendrax.cfg, reason: Permission denied!\n",
       3,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    dir.OpenToEveryone();
    const std::string home = c.readOnlyFolder ? dir.File("ro") : dir.path();
    if (c.readOnlyFolder) fs::create_directory(home);
    test::CopyProgram(home + "/quendrax");
    dir.Write("node.log", Log);
    std::ofstream(home + "/quendrax.cfg") << Config;
    if (c.lockedName != nullptr) {
      const std::string locked = dir.File(c.lockedName);
      if (!test::FileExists(locked)) std::ofstream(locked) << Log;
      fs::permissions(locked, fs::perms::none);
    }
    if (c.readOnlyFolder) {
      fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read |
                                fs::perms::others_exec);
    }
    const test::ProgramResult result = test::RunCommand(
        {home + "/quendrax", dir.path(), c.args, std::nullopt, "", "", true});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, Replace(c.out, '@', dir.path()));
    ExpectReports(home + "/quendrax", c.reported ? StandardAsc() : "");
  }
}

TEST(BadInputE2e, ProgramPathOf4000Characters) {
  test::TempDir dir;
  const std::string name = "/quendrax";
  const size_t length = 4000;
  std::string folder = dir.path();
  // Folders of up to 200 characters each, none of them empty.
  for (size_t left = length - name.size() - folder.size(); left > 0;) {
    size_t piece = std::min<size_t>(left, 201);
    if (left - piece == 1) --piece;
    folder += '/';
    folder.append(piece - 1, 'd');
    left -= piece;
    ASSERT_TRUE(fs::create_directory(folder)) << folder.size();
  }
  const std::string program = folder + name;
  ASSERT_EQ(program.size(), length);
  test::CopyProgram(program);
  std::ofstream(folder + "/quendrax.cfg") << Config;
  dir.Write("node.log", Log);

  const test::ProgramResult result = test::RunCommand(
      {program, dir.path(), {"node.log"}, std::nullopt, "", "", false});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, Progress("node.log", "100"));
  ExpectReports(program, StandardAsc());
}

}  // namespace
}  // namespace quendrax
