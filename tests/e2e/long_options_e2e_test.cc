// The built program run as an installed tool on a Unix node: logs named by
// absolute paths and read from a pipe, the configuration and the reports
// named on the command line, and the long options that change what it
// prints.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

// Two events in the layout graph character, colour, name, pattern. The blank in front of Idle
// marks it as the idle event, so time under it does not count as busy; Call is the busy one.
constexpr const char* Config = "* 0E Call CONNECT\n  07 Idle hung\n";
// Gives one busy stretch with Config: "CONNECT" starts Call at 12:00 and "hung" starts Idle at
// 12:30, so a run over this log has half an hour to report and exits with 0.
constexpr const char* CallLog =
    "20 Sep 12:00:00 CONNECT 2400\n20 Sep 12:30:00 hung up\n";
// Expected with exit code 9 when a log was read but gave no busy time. A run whose named logs
// don't exist also exits with 9, but prints "ERROR: No files found!" and the usage text instead.
constexpr const char* NothingCounted = "Can't find any valid log-file!\n";
// The clock is pinned because log lines such as "20 Sep 12:00:00" carry no year, so results would
// otherwise hang on the day the tests run. The last test passes a date of its own to place a
// cut-off.
constexpr const char* FakeDate = "2026-12-24 12:00:00";

// Must stay above Help, which is built from it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string Usage = test::UsageText;

// The complete text, compared byte for byte, so a change to the program's help has to be made here
// as well. The '@' stands for the program's folder, known only at run time, and is filled in by
// At().
const std::string Help =
    Usage +
    "  Long options:\n"
    "--config FILE  - read the configuration from FILE;\n"
    "--report BASE  - write the reports to BASE.asc and BASE.ans;\n"
    "--json FILE    - also write the figures to FILE as JSON;\n"
    "--csv FILE     - also write the half hours to FILE as CSV;\n"
    "--html FILE    - also write the chart to FILE as a web page;\n"
    "--quiet        - no progress line per log;\n"
    "--trace        - show what each log line gave, instead of progress;\n"
    "--help         - show this text;\n"
    "--version      - show the version;\n"
    "--             - every later argument is a log file.\n"
    "  Configuration, without --config:\n"
    "@/quendrax.cfg, or else /etc/quendrax/quendrax.cfg\n"
    "  Exit codes:\n"
    "0 - report written, or this text shown;\n"
    "2 - no configuration;  3 - configuration unreadable;  5 - out of memory;\n"
    "7 - a report can't be written;\n"
    "9 - no report written: no named log exists, or no busy time found.\n";

// `text` with each '@' replaced by `folder`.
std::string At(std::string text, const std::string& folder) {
  // Each search starts again from the front and the loop ends when no '@' is left, so `folder`
  // must not contain one itself. A text without '@' comes back unchanged.
  for (size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, folder);
  }
  return text;
}

// The switch is quoted just as it was typed, including a trailing '=' as in "--report=". The
// program goes on after this message, so the cases put it in front of the output that follows.
std::string Incorrect(const std::string& arg) {
  return "Incorrect switch \"" + arg + "\" ignored!\n";
}

// The progress line of a log that fits in one block.
std::string OneBlock(const std::string& name) {
  // Backspaces overwrite the figure in place: three wipe "00%", four wipe "100%". The first 100%
  // follows the single block, the second closes the log, which is why the figure appears twice.
  return name + "  -  00%\b\b\b100%\b\b\b\b100%\n";
}

// QUENDRAX_SOURCE_DIR comes from the build and points at the source tree, so the tests run on the
// example files kept there and their expected figures change with those files.
std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

// The names in a folder.
std::set<std::string> Listing(const std::string& folder) {
  // A set, because directory_iterator gives entries in no particular order. Subfolders are listed
  // by name but not entered.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs the program from `work`, a folder apart from both the program and its configuration. A file
// looked for or written relative to the wrong folder then shows up as a failure. The std::nullopt
// means no standard input is supplied.
test::Command Installed(const test::TempDir& root,
                        const std::vector<std::string>& args) {
  return test::Command{root.File("bin/quendrax"),
                       root.File("work"),
                       args,
                       std::nullopt,
                       FakeDate,
                       "",
                       false};
}

// A node laid out as after an installation: the program in bin/, the
// configuration in etc/, the log in var/log/, the bulletins in bbs/text/,
// and an empty working folder.
void LayOutNode(const test::TempDir& root) {
  // create_directories also makes the parents, so "etc/quendrax" needs no separate entry for
  // "etc".
  for (const char* folder :
       {"bin", "etc/quendrax", "var/log", "bbs/text", "work"}) {
    fs::create_directories(root.File(folder));
  }
  // A copy, because the program looks for quendrax.cfg in its own folder. From here that folder is
  // the temporary bin/, which holds no configuration, so the run depends on --config.
  fs::copy_file(QUENDRAX_BIN, root.File("bin/quendrax"));
  root.Write("etc/quendrax/quendrax.cfg", Source("examples/binkley.cfg"));
  // Only the name differs from the example. The bytes must stay the same, since the reports are
  // later compared with those made from binkley.log itself.
  root.Write("var/log/binkd.log", Source("examples/binkley.log"));
}

TEST(LongOptionsE2e, TheCronLineLeavesExactlyTheTwoReports) {
  test::TempDir root;
  LayOutNode(root);
  const std::string log = root.File("var/log/binkd.log");
  // quendrax --config /etc/quendrax/quendrax.cfg --report /bbs/text/usage
  //          /var/log/binkd.log
  const test::ProgramResult result = test::RunCommand(
      Installed(root, {"--config", root.File("etc/quendrax/quendrax.cfg"),
                       "--report", root.File("bbs/text/usage"), log}));
  // 11895 bytes: 4096 are 34%, 8192 are 68%.
  EXPECT_EQ(result.out,
            log + "  -  00%\b\b\b34%\b\b\b68%\b\b\b100%" + "\b\b\b\b100%\n");
  EXPECT_EQ(result.exitCode, 0);
  // Equality of the whole set also catches leftovers, such as a temporary file or a report under
  // the default name. The listings below check in the same way that the run wrote nothing next to
  // the program, in the working folder or next to the configuration.
  EXPECT_EQ(Listing(root.File("bbs/text")),
            (std::set<std::string>{"usage.asc", "usage.ans"}));
  EXPECT_EQ(Listing(root.File("bin")), std::set<std::string>{"quendrax"});
  EXPECT_EQ(Listing(root.File("work")), std::set<std::string>{});
  EXPECT_EQ(Listing(root.File("etc/quendrax")),
            std::set<std::string>{"quendrax.cfg"});

  // The reports are those of the program run beside its configuration.
  test::TempDir beside;
  // The second run uses no long options: configuration and log lie in one folder and the reports
  // get their default names. Equal bytes then show that neither the options nor the absolute log
  // path leave a trace in the reports.
  beside.Write("quendrax.cfg", Source("examples/binkley.cfg"));
  beside.Write("binkley.log", Source("examples/binkley.log"));
  const test::ProgramResult classic =
      test::RunProgramIn(beside, {"binkley.log"}, FakeDate);
  // Fatal, because without a successful reference run the comparisons below would say nothing
  // about the installed one.
  ASSERT_EQ(classic.exitCode, 0);
  EXPECT_EQ(test::ReadFile(root.File("bbs/text/usage.asc")),
            test::ReadFile(beside.File("quendrax.asc")));
  EXPECT_EQ(test::ReadFile(root.File("bbs/text/usage.ans")),
            test::ReadFile(beside.File("quendrax.ans")));
}

// Each case checks three things together: the console text, the exit code and which reports exist
// afterwards. A run that prints the right message but writes to the wrong place still fails.
TEST(LongOptionsE2e, ConfigurationAndReportsWhereTheCommandLineSays) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // '@' stands for the folder of the program
    int exitCode;
    // Paths relative to the case's folder, such as "node/usage.asc". An empty set demands that no
    // report is left anywhere below it.
    std::set<std::string> reports;  // files the run leaves in the folder
  };
  const Case cases[] = {
      {"a configuration elsewhere",
       {"--config", "node/node.cfg", "call.log"},
       OneBlock("call.log"),
       0,
       {"quendrax.asc", "quendrax.ans"}},
      {"with =",
       {"--config=node/node.cfg", "call.log"},
       OneBlock("call.log"),
       0,
       {"quendrax.asc", "quendrax.ans"}},
      // Messages name the path as given.
      {"a missing configuration",
       {"--config", "gone.cfg", "call.log"},
       "Can't find gone.cfg!\n",
       2,
       {}},
      {"a folder as the configuration",
       {"--config=node", "call.log"},
       "Can't open node, reason: Is a directory!\n",
       3,
       {}},
      // The extensions are appended to BASE as it is.
      {"a bulletin name",
       {"--config", "node/node.cfg", "--report", "BULLET3.ANS", "call.log"},
       OneBlock("call.log"),
       0,
       {"BULLET3.ANS.asc", "BULLET3.ANS.ans"}},
      {"reports in a folder",
       {"--report=node/usage", "--config", "node/node.cfg", "call.log"},
       OneBlock("call.log"),
       0,
       {"node/usage.asc", "node/usage.ans"}},
      {"reports in a missing folder",
       {"--config", "node/node.cfg", "--report", "gone/usage", "call.log"},
       OneBlock("call.log") +
           "Can't open file gone/usage.asc, reason: No such file or "
           "directory!\n",
       7,
       {}},
      {"nothing counted removes the named reports",
       {"--config", "node/node.cfg", "--report", "node/usage", "plain.log"},
       OneBlock("plain.log") + NothingCounted,
       9,
       {}},
      // A missing value changes nothing: the files beside the program.
      {"--config without a value",
       {"call.log", "--config"},
       Incorrect("--config") + "Can't find @/quendrax.cfg!\n" +
           "Can't find /etc/quendrax/quendrax.cfg either: copy an example "
           "from /usr/share/doc/quendrax/examples/ there and edit it.\n",
       2,
       {}},
      {"--report= without a value",
       {"--config", "node/node.cfg", "--report=", "call.log"},
       Incorrect("--report=") + OneBlock("call.log"),
       0,
       {"quendrax.asc", "quendrax.ans"}},
  };
  for (const Case& c : cases) {
    // A new folder per case, so reports left by one case can't satisfy or upset the next.
    test::TempDir dir;
    fs::create_directory(dir.File("node"));
    // Placed in node/ and not beside the program, so a case succeeds only if its --config is
    // obeyed. In the case where --config has no value, the default places are tried and exit code
    // 2 is expected; that also needs a machine without /etc/quendrax/quendrax.cfg.
    dir.Write("node/node.cfg", Config);
    dir.Write("call.log", CallLog);
    // Without digits there is no timestamp, so the log opens and is read but counts nothing.
    dir.Write("plain.log", "no digits here\n");
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.args, FakeDate);
    std::string out = c.out;
    // One replacement is enough here, as no expected text in this table holds more than one '@'.
    if (size_t at = out.find('@'); at != std::string::npos) {
      out.replace(at, 1, dir.path());
    }
    EXPECT_EQ(result.out, out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    std::set<std::string> left;
    // Recursive, because some cases send their reports into node/. The filter on the extension
    // leaves out the configuration, the logs and the program.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = fs::relative(entry.path(), dir.path()).string();
      const std::string extension = entry.path().extension().string();
      if (extension == ".asc" || extension == ".ans") left.insert(name);
    }
    EXPECT_EQ(left, c.reports) << c.name;
  }
}

// A leading '/' can begin a switch or an absolute path. The cases cover both: "/l5" is taken as a
// switch, "/x" is refused as one, and "/no/such/folder/gone.log" is treated as a log that does not
// exist.
TEST(LongOptionsE2e, AbsolutePathsAndPipesAreLogs) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  const std::string call = dir.Write("call.log", CallLog);
  // Its name begins like a switch, so the last case can name it after "--".
  dir.Write("-x.log", CallLog);
  fs::create_directory(dir.File("logs"));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // std::nullopt supplies no input, while an empty string supplies a pipe that ends at once. The
    // case of the empty pipe depends on that difference.
    std::optional<std::string> input;
    std::string out;
    int exitCode;
  };
  // The exit code follows what was counted, not whether every name could be opened: a folder
  // followed by a good log gives an error message and still 0. In the last case "/l5" is likewise
  // a log that can't be opened, but "-x.log" was counted.
  const Case cases[] = {
      {"an existing log", {call}, std::nullopt, OneBlock(call), 0},
      {"among switches",
       {"/l5", call, "/w8-18", "/x"},
       std::nullopt,
       Incorrect("/x") + OneBlock(call),
       0},
      {"a missing log",
       {"/no/such/folder/gone.log"},
       std::nullopt,
       "ERROR: No files found!\n\n" + Usage,
       9},
      {"a folder",
       {dir.File("logs"), call},
       std::nullopt,
       "Can't open " + dir.File("logs") + ", reason: Is a directory\n" +
           OneBlock(call),
       0},
      // A pipe has no known length: 00 after its block, then 100%.
      {"/dev/stdin fed by a pipe",
       {"/dev/stdin"},
       CallLog,
       "/dev/stdin  -  00%\b\b\b00%\b\b\b\b100%\n",
       0},
      {"an empty pipe",
       {"/dev/stdin"},
       "",
       std::string("/dev/stdin  -  00%\b\b\b\b100%\n") + NothingCounted,
       9},
      // After "--" names that begin with '-' or '/' are logs too.
      {"after --",
       {"--", "-x.log", "/l5"},
       std::nullopt,
       OneBlock("-x.log") + "Can't open /l5, reason: No such file or "
                            "directory\n",
       0},
  };
  for (const Case& c : cases) {
    const std::string program = dir.File("quendrax");
    // All cases share one folder, so from the second case on the program is already there, and
    // copy_file would throw without overwrite_existing.
    fs::copy_file(QUENDRAX_BIN, program, fs::copy_options::overwrite_existing);
    // RunCommand is called directly so that the case's standard input can be handed over.
    const test::ProgramResult result = test::RunCommand(test::Command{
        program, dir.path(), c.args, c.input, FakeDate, "", false});
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
  }
}

TEST(LongOptionsE2e, AGzippedLogThroughStandardInputChartsAsThePlainLog) {
  test::TempDir plain;
  plain.Write("quendrax.cfg", Source("examples/binkley.cfg"));
  plain.Write("binkley.log", Source("examples/binkley.log"));
  const test::ProgramResult expected =
      test::RunProgramIn(plain, {"binkley.log"}, FakeDate);
  ASSERT_EQ(expected.exitCode, 0);

  test::TempDir piped;
  piped.Write("quendrax.cfg", Source("examples/binkley.cfg"));
  const std::string gz = piped.File("binkley.log.gz");
  // The single quotes keep a path with spaces in one piece for the shell. With -c gzip writes to
  // its output and leaves the plain log in place.
  const std::string zip =
      "gzip -c '" + plain.File("binkley.log") + "' > '" + gz + "'";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  // zcat binkley.log.gz | quendrax /dev/stdin
  std::string unpacked;
  std::FILE* zcat = popen(("zcat '" + gz + "'").c_str(), "r");
  ASSERT_NE(zcat, nullptr);
  char chunk[4096];
  // fread returns 0 at the end of the data and also on an error; the exit status checked below
  // tells the two apart for a failing zcat. The length is passed to append because the chunk has
  // no terminating zero and may be partly filled.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, zcat)) > 0;) {
    unpacked.append(chunk, got);
  }
  // pclose waits for zcat and returns its status. Anything but 0 could mean that `unpacked` is
  // incomplete, and the comparison of reports would then fail for the wrong reason.
  ASSERT_EQ(pclose(zcat), 0);
  const std::string program = piped.File("quendrax");
  fs::copy_file(QUENDRAX_BIN, program);
  const test::ProgramResult result = test::RunCommand(test::Command{
      program, piped.path(), {"/dev/stdin"}, unpacked, FakeDate, "", false});
  EXPECT_EQ(result.exitCode, 0);
  // However the pipe splits the bytes, every block shows 00.
  EXPECT_TRUE(std::regex_match(
      result.out, std::regex("/dev/stdin  -  00%(\b\b\b00%)+\b\b\b\b100%\n")))
      << testing::PrintToString(result.out);
  // The reports must not depend on how the log arrived: by name with a known length, or through a
  // pipe without one.
  EXPECT_EQ(test::ReadFile(piped.File("quendrax.asc")),
            test::ReadFile(plain.File("quendrax.asc")));
  EXPECT_EQ(test::ReadFile(piped.File("quendrax.ans")),
            test::ReadFile(plain.File("quendrax.ans")));
}

TEST(LongOptionsE2e, QuietHelpAndVersionPrintOnlyWhatTheySay) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int exitCode;
  };
  // An option works wherever it stands: in the second case --quiet comes after call.log and still
  // suppresses its progress line. Asking for nothing is no error, so --quiet alone prints the
  // usage with 0, whereas naming only a missing log gives 9.
  const Case cases[] = {
      {"--quiet: no progress line", {"--quiet", "call.log"}, "", 0},
      {"--quiet keeps every other message",
       {"call.log", "/x", "gone.log", "--quiet"},
       Incorrect("/x") +
           "Can't open gone.log, reason: No such file or directory\n",
       0},
      {"--quiet with nothing counted",
       {"--quiet", "plain.log"},
       NothingCounted,
       9},
      {"--quiet and no log", {"--quiet"}, Usage, 0},
      {"the same run without --quiet",
       {"call.log", "/x", "gone.log"},
       Incorrect("/x") + OneBlock("call.log") +
           "Can't open gone.log, reason: No such file or directory\n",
       0},
      // --help and --version read nothing else: the configuration named
      // here is missing and is not even looked for.
      {"--help", {"--help"}, Help, 0},
      {"--help after the messages",
       {"/x", "call.log", "--help", "--config", "gone.cfg", "gone.log"},
       Incorrect("/x") + Help,
       0},
      {"--version",
       {"--version", "call.log", "--config=gone.cfg"},
       "Quendrax ver 0.6   Sep 20 1996\n"
       "(c) The Quendrax authors. Freeware, use at your own risk.\n",
       0},
      {"--help wins over --version", {"--version", "--help"}, Help, 0},
      {"--help= is unknown",
       {"--help=", "gone.log"},
       Incorrect("--help=") + "ERROR: No files found!\n\n" + Usage,
       9},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // A valid configuration lies beside the program. A case with "--config gone.cfg" would
    // therefore print "Can't find gone.cfg!" and exit with 2 if --help or --version let the run go
    // on to read it.
    dir.Write("quendrax.cfg", Config);
    dir.Write("call.log", CallLog);
    dir.Write("plain.log", "no digits here\n");
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.args, FakeDate);
    // Help holds "@/quendrax.cfg", which has to become this case's folder before comparing.
    EXPECT_EQ(result.out, At(c.out, dir.path())) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
  }
}

TEST(LongOptionsE2e, TraceShowsWhatEachLineGave) {
  // A hand-made table for the BinkleyTerm example: CONNECT counts only
  // while the line is idle (the blank graph character), and hanging up
  // keeps the idle event that the end of the connection started.
  const std::string table =
      "  10 Idle BINK begin\n"
      "  10 Idle BINK End of connection\n"
      "  10 Idle BINK Modem hang up\n"
      "<_ BB Incoming BINK CONNECT\n"
      "> CC Outgoing BINK Dialing\n"
      "* AA Mail BINK Remote Uses\n";
  test::TempDir dir;
  dir.Write("quendrax.cfg", table);
  dir.Write("binkley.log", Source("examples/binkley.log"));
  const test::ProgramResult result =
      test::RunProgramIn(dir, {"--trace", "binkley.log"}, FakeDate);
  EXPECT_EQ(result.exitCode, 0);
  const std::string nothing = ": no pattern, nothing changed\n";
  const std::string firstLines =
      "binkley.log:1: time 18 Sep 2026 00:00:41: starts Idle by "
      "\"BINK begin\"\n"
      "binkley.log:2: time 18 Sep 2026 00:00:41" +
      nothing + "binkley.log:3: time 18 Sep 2026 00:00:43" + nothing +
      "binkley.log:4: time 18 Sep 2026 00:00:44" + nothing +
      "binkley.log:5: time 18 Sep 2026 02:15:00: starts Outgoing by "
      "\"BINK Dialing\"\n"
      // Outgoing is open, not the idle event: CONNECT does not count.
      "binkley.log:6: time 18 Sep 2026 02:15:27" +
      nothing + "binkley.log:7: time 18 Sep 2026 02:15:32" + nothing +
      "binkley.log:8: time 18 Sep 2026 02:15:32" + nothing +
      "binkley.log:9: time 18 Sep 2026 02:15:32: starts Mail by "
      "\"BINK Remote Uses\"\n"
      "binkley.log:10: time 18 Sep 2026 02:15:32" +
      nothing + "binkley.log:11: time 18 Sep 2026 02:15:32" + nothing +
      "binkley.log:12: time 18 Sep 2026 02:15:33" + nothing +
      "binkley.log:13: time 18 Sep 2026 02:15:33" + nothing +
      "binkley.log:14: time 18 Sep 2026 02:15:41" + nothing +
      "binkley.log:15: time 18 Sep 2026 02:21:44" + nothing +
      "binkley.log:16: time 18 Sep 2026 02:21:51" + nothing +
      "binkley.log:17: time 18 Sep 2026 02:21:52" + nothing +
      "binkley.log:18: time 18 Sep 2026 02:21:53: starts Idle by "
      "\"BINK End of connection\"\n"
      "binkley.log:19: time 18 Sep 2026 02:21:54: \"BINK Modem hang up\" "
      "keeps Idle, nothing changed\n"
      "binkley.log:20: time 18 Sep 2026 02:21:56" +
      nothing + "binkley.log:21: time 18 Sep 2026 03:00:00" + nothing +
      "binkley.log:22: time 18 Sep 2026 03:04:37: starts Incoming by "
      "\"BINK CONNECT\"\n";
  // substr stops at the end of a shorter output, so a run that printed too little fails as a
  // mismatch. The lines after the 22nd are checked by their number alone.
  EXPECT_EQ(result.out.substr(0, firstLines.size()), firstLines);
  // One line for each of the 239 log lines, and no progress line.
  size_t lines = 0;
  for (char c : result.out) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 239u);
  // A progress line rewrites its figure with backspaces, so finding none shows that the trace took
  // its place.
  EXPECT_EQ(result.out.find('\b'), std::string::npos);
  // Together with the count above, this shows that the numbering reaches 239 and that the last
  // line is complete.
  EXPECT_TRUE(result.out.ends_with("\n") &&
              result.out.rfind("binkley.log:239: ") != std::string::npos);
}

TEST(LongOptionsE2e, TraceNamesHeadersCutOffAndLinesOfNeither) {
  test::TempDir dir;
  dir.Write("quendrax.cfg",
            "  10 Idle BINK begin\n> CC Outgoing BINK Dialing\n");
  dir.Write("node.log",
            "----------  Thu 17 Sep 2026, start\n"
            "10:00:00 BINK Dialing out\n"
            "a line without a time\n"
            "----------  Fri 18 Sep 2026, start\n"
            "11:00:00 BINK Dialing 2:2448/1\n"
            "11:30:00 BINK begin\n"
            "12:00 BINK Dialing\n");
  // On 20 September, /d3 counts 18 September and later.
  const test::ProgramResult result = test::RunProgramIn(
      dir, {"/d3", "--trace", "--quiet", "node.log"}, "2026-09-20 12:00:00");
  EXPECT_EQ(result.out,
            "node.log:1: header 17 Sep 2026: nothing changed\n"
            "node.log:2: time 17 Sep 2026 10:00:00: before the cut-off, "
            "nothing changed\n"
            "node.log:3: neither: nothing changed\n"
            "node.log:4: header 18 Sep 2026: nothing changed\n"
            "node.log:5: time 18 Sep 2026 11:00:00: starts Outgoing by "
            "\"BINK Dialing\"\n"
            "node.log:6: time 18 Sep 2026 11:30:00: starts Idle by "
            "\"BINK begin\"\n"
            "node.log:7: neither: nothing changed\n");
  EXPECT_EQ(result.exitCode, 0);
  // Half an hour of Outgoing was counted, between 11:00 and 11:30.
  EXPECT_NE(test::ReadFile(dir.File("quendrax.asc")).find("> 100% Outgoing"),
            std::string::npos);
}

}  // namespace
}  // namespace quendrax
