// The command line as a walk over its arguments: which are log names, which
// are switches, which value a long option takes; and what the long options
// set, with the message of each faulty one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "test_util.h"

namespace quendrax {
namespace {

std::string Incorrect(const std::string& arg) {
  return "Incorrect switch \"" + arg + "\" ignored!\n";
}

// One argument as the walk reads it, in words: "log NAME", "switch TEXT"
// with "-> ROW" for a known one and "= VALUE" when it has a value.
std::string Describe(const Argument& arg) {
  if (arg.kind == ArgumentKind::LogName) return std::string("log ") + arg.text;
  std::string words = std::string("switch ") + arg.text;
  words += arg.row != nullptr ? std::string(" -> ") + arg.row->name : " -> ?";
  if (arg.value != nullptr) words += std::string(" = ") + arg.value;
  return words;
}

std::vector<std::string> Walk(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"quendrax"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const int argc = static_cast<int>(argv.size());
  std::vector<std::string> seen;
  for (ArgumentWalk walk; walk.next < argc;) {
    seen.push_back(Describe(NextArgument(walk, argc, argv.data())));
  }
  return seen;
}

TEST(CommandLine, EachArgumentIsALogNameOrASwitchWithItsValue) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      // An absolute path holds a '/' after its first character.
      {{"/var/log/binkd.log"}, {"log /var/log/binkd.log"}},
      {{"/dev/stdin", "/dev/fd/63"}, {"log /dev/stdin", "log /dev/fd/63"}},
      {{"//"}, {"log //"}},
      {{"/l12/"}, {"log /l12/"}},
      {{"binkley.log", "logs/max.log"},
       {"log binkley.log", "log logs/max.log"}},
      // Every switch of the short kind keeps its meaning.
      {{"/l12", "-W8-18", "/D7"},
       {"switch /l12 -> l = 12", "switch -W8-18 -> w = 8-18",
        "switch /D7 -> d = 7"}},
      {{"/", "-", "/x", "-x/y"},
       {"switch / -> ? = ", "switch - -> ? = ", "switch /x -> ? = ",
        "switch -x/y -> ? = /y"}},
      // A long option's value: after '=', or the next argument, whatever
      // it is.
      {{"--config", "a.cfg", "x.log"},
       {"switch --config -> config = a.cfg", "log x.log"}},
      {{"--config=a.cfg", "x.log"},
       {"switch --config=a.cfg -> config = a.cfg", "log x.log"}},
      {{"--config=a=b"}, {"switch --config=a=b -> config = a=b"}},
      {{"--report", "-x", "--report", "/l5", "--config", "--"},
       {"switch --report -> report = -x", "switch --report -> report = /l5",
        "switch --config -> config = --"}},
      {{"--report", "", "a.log"},
       {"switch --report -> report = ", "log a.log"}},
      {{"--config", "--quiet", "-x"},
       {"switch --config -> config = --quiet", "switch -x -> ? = "}},
      // A missing value: the option is last, or '=' has nothing after it.
      {{"a.log", "--config"}, {"log a.log", "switch --config -> config"}},
      {{"--report=", "a.log"}, {"switch --report= -> report", "log a.log"}},
      // Options without a value.
      {{"--quiet", "--trace", "--help", "--version"},
       {"switch --quiet -> quiet", "switch --trace -> trace",
        "switch --help -> help", "switch --version -> version"}},
      // Exact names only: no abbreviation, case counts, no '=' where no
      // value is taken.
      {{"--qui", "--Quiet", "--quiet=1", "--QUIET", "--configx", "--c"},
       {"switch --qui -> ?", "switch --Quiet -> ?", "switch --quiet=1 -> ?",
        "switch --QUIET -> ?", "switch --configx -> ?", "switch --c -> ?"}},
      {{"--l5", "--=x", "---", "--help=", "--version=x"},
       {"switch --l5 -> ?", "switch --=x -> ?", "switch --- -> ?",
        "switch --help= -> ?", "switch --version=x -> ?"}},
      // A letter is no long name, whatever its case.
      {{"--l", "--w", "--d", "--L", "--W", "--D"},
       {"switch --l -> ?", "switch --w -> ?", "switch --d -> ?",
        "switch --L -> ?", "switch --W -> ?", "switch --D -> ?"}},
      // A long name after one lead character is a letter switch of its
      // first character, and no letter stands for a long option: its value
      // is glued on and the next argument is a log name.
      {{"-config", "a.cfg", "/config", "-c", "/C"},
       {"switch -config -> ? = onfig", "log a.cfg",
        "switch /config -> ? = onfig",
        "switch -c -> ? = ", "switch /C -> ? = "}},
      {{"-report", "usage", "/r", "-quiet", "/q", "-trace", "/T"},
       {"switch -report -> ? = eport", "log usage",
        "switch /r -> ? = ", "switch -quiet -> ? = uiet",
        "switch /q -> ? = ", "switch -trace -> ? = race", "switch /T -> ? = "}},
      {{"-help", "/h", "/?", "-version", "/V"},
       {"switch -help -> ? = elp", "switch /h -> ? = ", "switch /? -> ? = ",
        "switch -version -> ? = ersion", "switch /V -> ? = "}},
      // An unknown long option takes no value from the next argument.
      {{"--colour", "x.log"}, {"switch --colour -> ?", "log x.log"}},
      // After "--" every argument is a log name.
      {{"--", "-x", "/l5", "--quiet", "--", "/var/log/a.log"},
       {"switch -- -> ", "log -x", "log /l5", "log --quiet", "log --",
        "log /var/log/a.log"}},
      {{"/l5", "--", "-"}, {"switch /l5 -> l = 5", "switch -- -> ", "log -"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Walk(c.args), c.seen) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, LongOptionsSetTheirSettingsAndReportFaults) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
    std::optional<std::string> config;
    std::optional<std::string> report;
    bool quiet = false;
    bool trace = false;
    bool help = false;
    bool version = false;
    int32_t maxHours = 23;
  };
  const std::nullopt_t none = std::nullopt;
  const Case cases[] = {
      {{"--config", "/etc/quendrax/quendrax.cfg"},
       "",
       "/etc/quendrax/quendrax.cfg",
       none},
      {{"--config=node.cfg"}, "", "node.cfg", none},
      {{"--config", ""}, "", "", none},
      {{"--report", "/bbs/text/usage"}, "", none, "/bbs/text/usage"},
      {{"--report=BULLET3.ANS"}, "", none, "BULLET3.ANS"},
      {{"--report", "-x"}, "", none, "-x"},
      // The later one counts.
      {{"--config", "a.cfg", "--config=b.cfg"}, "", "b.cfg", none},
      {{"--report=a", "--report", "b"}, "", none, "b"},
      // A missing value is reported and changes nothing.
      {{"--config"}, Incorrect("--config"), none, none},
      {{"--config="}, Incorrect("--config="), none, none},
      {{"--config=a.cfg", "--config="}, Incorrect("--config="), "a.cfg", none},
      {{"--report=a", "--report"}, Incorrect("--report"), none, "a"},
      {{"--quiet"}, "", none, none, true},
      {{"--trace"}, "", none, none, false, true},
      {{"--help"}, "", none, none, false, false, true},
      {{"--version"}, "", none, none, false, false, false, true},
      {{"--quiet", "--quiet"}, "", none, none, true},
      // Unknown long options draw the message of any faulty switch.
      {{"--quiet=1"}, Incorrect("--quiet=1"), none, none},
      {{"--Trace"}, Incorrect("--Trace"), none, none},
      {{"--verbose"}, Incorrect("--verbose"), none, none},
      {{"--rep=x"}, Incorrect("--rep=x"), none, none},
      // A long option written with one lead character is an unknown
      // letter switch: it sets nothing and takes no value from the next
      // argument.
      {{"-config", "a.cfg"}, Incorrect("-config"), none, none},
      {{"/config=a.cfg"}, Incorrect("/config=a.cfg"), none, none},
      {{"-c"}, Incorrect("-c"), none, none},
      {{"-report", "usage"}, Incorrect("-report"), none, none},
      {{"/R"}, Incorrect("/R"), none, none},
      {{"-quiet"}, Incorrect("-quiet"), none, none},
      {{"/q"}, Incorrect("/q"), none, none},
      {{"/trace"}, Incorrect("/trace"), none, none},
      {{"-t"}, Incorrect("-t"), none, none},
      {{"-help"}, Incorrect("-help"), none, none},
      {{"/H"}, Incorrect("/H"), none, none},
      {{"/version"}, Incorrect("/version"), none, none},
      {{"-v"}, Incorrect("-v"), none, none},
      // A letter after "--" is no long option either.
      {{"--c"}, Incorrect("--c"), none, none},
      {{"--l"}, Incorrect("--l"), none, none},
      {{"--d"}, Incorrect("--d"), none, none},
      {{"--w"}, Incorrect("--w"), none, none},
      // Long options and switches in any order, each applied at once.
      {{"/l5", "--quiet", "/x", "--report", "/l0", "--nope"},
       Incorrect("/x") + Incorrect("--nope"),
       none,
       "/l0",
       true,
       false,
       false,
       false,
       5},
      // "--" ends the switches: what follows sets nothing.
      {{"--", "--quiet", "/l5"}, "", none, none},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.args);
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    std::vector<const char*> argv = {"quendrax"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    const int argc = static_cast<int>(argv.size());
    for (ArgumentWalk walk; walk.next < argc;) {
      const Argument arg = NextArgument(walk, argc, argv.data());
      if (arg.kind == ArgumentKind::Switch) ApplySwitch(run, arg);
    }
    const RunSettings& s = run.settings;
    EXPECT_EQ(captured.Output(), c.output) << label;
    EXPECT_EQ(s.ConfigFile, c.config) << label;
    EXPECT_EQ(s.ReportBase, c.report) << label;
    EXPECT_EQ(s.Quiet, c.quiet) << label;
    EXPECT_EQ(s.Trace, c.trace) << label;
    EXPECT_EQ(s.ShowHelp, c.help) << label;
    EXPECT_EQ(s.ShowVersion, c.version) << label;
    EXPECT_EQ(s.MaxIntervalHours, c.maxHours) << label;
    EXPECT_EQ(s.WorkFrom, 0) << label;
    EXPECT_EQ(s.WorkTo, 0) << label;
    EXPECT_TRUE(s.CutoffDate == CutoffDay{}) << label;
  }
}

}  // namespace
}  // namespace quendrax
