// The built program on logs as they lie on disk: rotated logs gzipped,
// whatever their names, read directly and through a pipe; damaged and
// otherwise compressed logs named in a "Can't read" line while the run goes
// on; configurations and logs saved with a byte-order mark, and
// configurations saved in UTF-16, which end the run. Each compressed log
// must chart exactly as its plain text does, so the reports are compared
// with those of a run on the plain files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/standard_node.h"
#include "test_util.h"

namespace quendrax {
namespace {

using namespace std::string_literals;

struct Reports {
  std::string asc, ans;  // "<missing>" when not written
  bool operator==(const Reports&) const = default;
};

Reports ReportsIn(const test::TempDir& dir) {
  return {test::ReadFile(dir.File("quendrax.asc")),
          test::ReadFile(dir.File("quendrax.ans"))};
}

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(QUENDRAX_SOURCE_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The console bytes of a log read in one block of the file, or (with
// shown "") in none, as a refused or damaged log shows.
std::string Progress(const std::string& name, const std::string& shown) {
  return name + "  -  00%" + (shown.empty() ? "" : "\b\b\b" + shown + "%") +
         "\b\b\b\b100%\n";
}

// Runs the program in a fresh folder holding `config` and `files`, with
// `args`; gives what it printed, its exit code and its reports.
struct Outcome {
  test::ProgramResult result;
  Reports reports;
};
Outcome RunWith(const std::string& config,
                const std::vector<std::pair<std::string, std::string>>& files,
                const std::vector<std::string>& args) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", config);
  for (const auto& [name, bytes] : files) dir.Write(name, bytes);
  Outcome outcome;
  outcome.result = test::RunProgramIn(dir, args, "1997-03-20 12:00:00");
  outcome.reports = ReportsIn(dir);
  return outcome;
}

// `text` as UTF-16 (each byte a code unit), with its byte-order mark.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (char c : text) {
    bytes += bigEndian ? "\0"s + c : std::string(1, c) + '\0';
  }
  return bytes;
}

TEST(CompressedLogsE2e, ARotatedGzipLogChartsAsItsText) {
  // The example binkd log split in three as logrotate leaves it, the third
  // part gzipped: the reports are those of the three plain parts.
  const std::string log = ReadSource("examples/binkd.log");
  const std::string config = ReadSource("examples/binkd.cfg");
  std::vector<std::string> parts(3);
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = log.size();
    if (i < 2)
      end = log.find('\n', log.size() * static_cast<size_t>(i + 1) / 3) + 1;
    parts[static_cast<size_t>(i)] = log.substr(start, end - start);
    start = end;
  }
  ASSERT_FALSE(parts[2].empty());
  const Outcome plain = RunWith(config,
                                {{"binkd.log", parts[0]},
                                 {"binkd.log.1", parts[1]},
                                 {"binkd.log.2", parts[2]}},
                                {"binkd.log", "binkd.log.1", "binkd.log.2"});
  ASSERT_EQ(plain.result.exitCode, 0) << plain.result.out;
  ASSERT_NE(plain.reports.asc, "<missing>");
  const Outcome rotated =
      RunWith(config,
              {{"binkd.log", parts[0]},
               {"binkd.log.1", parts[1]},
               {"binkd.log.2.gz", test::GzipOf(parts[2])}},
              {"binkd.log", "binkd.log.1", "binkd.log.2.gz"});
  EXPECT_EQ(rotated.result.exitCode, 0);
  EXPECT_EQ(rotated.result.out, Progress("binkd.log", "100") +
                                    Progress("binkd.log.1", "100") +
                                    Progress("binkd.log.2.gz", "100"));
  EXPECT_TRUE(rotated.reports == plain.reports);
}

TEST(CompressedLogsE2e, AGzipLogThroughAPipe) {
  test::TempDir plainDir;
  plainDir.Write("quendrax.cfg", test::StandardConfig);
  plainDir.Write("node.log", test::StandardLog);
  ASSERT_EQ(test::RunProgramIn(plainDir, {"node.log"}).exitCode, 0);
  test::TempDir dir;
  dir.Write("quendrax.cfg", test::StandardConfig);
  const std::string program = dir.File("quendrax");
  test::CopyProgram(program);
  test::Command command;
  command.program = program;
  command.workDir = dir.path();
  command.args = {"/dev/stdin"};
  command.input = test::GzipOf(test::StandardLog);
  const test::ProgramResult result = test::RunCommand(command);
  EXPECT_EQ(result.exitCode, 0);
  // No length is known: 00 after the file's one block, then the close.
  EXPECT_EQ(result.out, "/dev/stdin  -  00%\b\b\b00%\b\b\b\b100%\n");
  EXPECT_TRUE(ReportsIn(dir) == ReportsIn(plainDir));
}

TEST(CompressedLogsE2e, FaultsAndEncodingsOfLogsAndConfigurations) {
  const std::string config = test::StandardConfig;
  const std::string log = test::StandardLog;
  const Reports standard =
      RunWith(config, {{"node.log", log}}, {"node.log"}).reports;
  ASSERT_NE(standard.asc, "<missing>");
  const Reports none{"<missing>", "<missing>"};
  const std::string gzip = test::GzipOf(log);
  std::string invalid = gzip;
  invalid[10] = static_cast<char>(invalid[10] | 0x06);  // block type 3
  const std::string half = log.substr(0, 40);
  const std::string mark = "\xef\xbb\xbf";
  std::string crlfConfig;
  for (char c : config) crlfConfig += c == '\n' ? "\r\n"s : std::string(1, c);
  const std::string utf16 =
      "Can't read @/quendrax.cfg, reason: UTF-16 text, save it as ANSI or "
      "UTF-8!\n";
  struct Case {
    const char* title;
    std::string config;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string out;  // "@" stands for the folder
    int exitCode;
    Reports reports;
  };
  const Case cases[] = {
      {"a gzip log",
       config,
       {{"node.log.gz", gzip}},
       {"node.log.gz"},
       Progress("node.log.gz", "100"),
       0,
       standard},
      {"gzip by another name",
       config,
       {{"node.log", gzip}},
       {"node.log"},
       Progress("node.log", "100"),
       0,
       standard},
      {"a .gz name holding text",
       config,
       {{"node.log.gz", log}},
       {"node.log.gz"},
       Progress("node.log.gz", "100"),
       0,
       standard},
      {"two members parted inside a line",
       config,
       {{"node.log.gz", test::GzipOf(half) + test::GzipOf(log.substr(40))}},
       {"node.log.gz"},
       Progress("node.log.gz", "100"),
       0,
       standard},
      // Cut in its trailer, the text whole: it charts, and says so.
      {"cut short",
       config,
       {{"node.log.gz", gzip.substr(0, gzip.size() - 4)}},
       {"node.log.gz"},
       Progress("node.log.gz", "100") +
           "Can't read node.log.gz, reason: unexpected end of file\n",
       0,
       standard},
      {"damaged beside a plain log",
       config,
       {{"bad.log.gz", invalid}, {"node.log", log}},
       {"bad.log.gz", "node.log"},
       Progress("bad.log.gz", "") +
           "Can't read bad.log.gz, reason: invalid compressed data\n" +
           Progress("node.log", "100"),
       0,
       standard},
      {"bytes after the member",
       config,
       {{"node.log.gz", gzip + "x\n"}},
       {"node.log.gz"},
       Progress("node.log.gz", "100") +
           "Can't read node.log.gz, reason: trailing bytes that are not gzip "
           "data\n",
       0,
       standard},
      {"xz beside a plain log",
       config,
       {{"node.log.xz",
         "\xfd"
         "7zXZ\0\0\x04\xe6"s},
        {"node.log", log}},
       {"node.log.xz", "node.log"},
       Progress("node.log.xz", "") +
           "Can't read node.log.xz, reason: compressed with xz\n" +
           Progress("node.log", "100"),
       0,
       standard},
      {"zstd alone",
       config,
       {{"node.log.zst", "\x28\xb5\x2f\xfd\x24\x05"}},
       {"node.log.zst"},
       Progress("node.log.zst", "") +
           "Can't read node.log.zst, reason: compressed with zstd\n" +
           test::NothingCounted,
       9,
       none},
      {"bzip2 alone",
       config,
       {{"node.log.bz2", "BZh91AY&SY\x01"}},
       {"node.log.bz2"},
       Progress("node.log.bz2", "") +
           "Can't read node.log.bz2, reason: compressed with bzip2\n" +
           test::NothingCounted,
       9,
       none},
      // Notepad's byte-order mark, before a configuration and a log.
      {"a configuration with a mark",
       mark + crlfConfig,
       {{"node.log", log}},
       {"node.log"},
       Progress("node.log", "100"),
       0,
       standard},
      {"a log with a mark",
       config,
       {{"node.log", mark + log}},
       {"node.log"},
       Progress("node.log", "100"),
       0,
       standard},
      {"a gzip log with a mark",
       config,
       {{"node.log.gz", test::GzipOf(mark + log)}},
       {"node.log.gz"},
       Progress("node.log.gz", "100"),
       0,
       standard},
      // UTF-16 configurations end the run before any log.
      {"UTF-16 little endian",
       Utf16(config, false),
       {{"node.log", log}},
       {"node.log"},
       utf16,
       3,
       none},
      {"UTF-16 big endian",
       Utf16(config, true),
       {{"node.log", log}},
       {"node.log"},
       utf16,
       3,
       none},
      {"an empty UTF-16 file",
       "\xff\xfe",
       {{"node.log", log}},
       {"node.log"},
       utf16,
       3,
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    dir.Write("quendrax.cfg", c.config);
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.args, "1997-03-20 12:00:00");
    std::string out = c.out;
    if (const size_t at = out.find('@'); at != std::string::npos) {
      out.replace(at, 1, dir.path());
    }
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, out);
    EXPECT_TRUE(ReportsIn(dir) == c.reports);
  }
}

}  // namespace
}  // namespace quendrax
