// The built program on log lines longer than 127 characters: a run whose
// configuration has a match= line keeps up to 255 characters of each log
// line, so that mgetty's fax audit line (129 characters; 147 as syslog
// writes it) keeps the call's length at its end; a run without match=
// lines cuts every line at 127 as always.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

constexpr const char* FakeDate = "2026-12-22 12:00:00";

// mgetty's layout without the tty tag (the %^ takes the audit line's
// "#####"), its syslog form, and an idle event whose fragment ends in a line
// feed: it matches a line only while the line keeps its line feed.
constexpr const char* Layouts =
    "layout=%m/%d %T %^ \n"
    "layout=%b %d %T %^ %^: \n"
    "  10 Idle NO CARRIER\\n\n";
constexpr const char* FaxMatch = "match=F 0F Fax fax dev=* time=%t\n";

// A real fax call's last lines, the audit line 129 characters long, after a
// line that reports NO CARRIER after 120 blanks (138 characters).
const std::string FaxLog =
    "03/03 21:46:22  waiting for ``RING'' ** found **\n"
    "21:46:22" +
    std::string(120, ' ') +
    "NO CARRIER\n"
    "03/03 21:46:56 ##### fax dev=tty4d, pid=4807, caller=none, name='', "
    "id='+31 20 6147110       ', +FHNG=000, pages=1, time=00:00:33\n";
// The audit line of another call as syslog has it: 147 characters, the
// last a blank.
constexpr const char* SyslogLog =
    "Mar  3 18:41:56 greenie mgetty[1866]: fax dev=tty4d, pid=1866, "
    "caller=none, name='', id='49 89 3243328        ', +FHNG=100, pages=1, "
    "time=00:00:29 \n";

void WriteLogs(const test::TempDir& dir) {
  dir.Write("fax.log", FaxLog);
  dir.Write("syslog.log", SyslogLog);
}

TEST(LongLinesE2e, MatchLinesKeepTheFaxAuditLinesWhole) {
  ASSERT_EQ(test::LinesOf(FaxLog)[1].size(), 139u);
  ASSERT_EQ(test::LinesOf(FaxLog)[2].size(), 130u);
  ASSERT_EQ(std::string(SyslogLog).size(), 148u);
  const std::string match = "by match \"fax dev=* time=%t\", then Idle\n";
  struct Case {
    const char* name;
    std::string config;
    std::string out;
    int exitCode;
  };
  const Case cases[] = {
      // The whole clock is read: 33 and 29 seconds. The line of blanks
      // keeps its line feed, so its fragment matches.
      {"with a match= line", std::string(Layouts) + FaxMatch,
       "fax.log:1: time 3 Mar 2026 21:46:22: no pattern, nothing changed\n"
       "fax.log:2: time 3 Mar 2026 21:46:22: starts Idle by "
       "\"NO CARRIER\\n\"\n"
       "fax.log:3: time 3 Mar 2026 21:46:56: Fax back-dated 33 s to "
       "3 Mar 2026 21:46:23 " +
           match +
           "syslog.log:1: time 3 Mar 2026 18:41:56: Fax back-dated 29 s to "
           "3 Mar 2026 18:41:27 " +
           match,
       0},
      // Cut at 127, the line of blanks has lost "NO CARRIER": nothing is
      // counted at all.
      {"without", Layouts,
       "fax.log:1: time 3 Mar 2026 21:46:22: no pattern, nothing changed\n"
       "fax.log:2: time 3 Mar 2026 21:46:22: no pattern, nothing changed\n"
       "fax.log:3: time 3 Mar 2026 21:46:56: no pattern, nothing changed\n"
       "syslog.log:1: time 3 Mar 2026 18:41:56: no pattern, nothing changed\n"
       "Can't find any valid log-file!\n",
       9},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", c.config);
    WriteLogs(dir);
    const test::ProgramResult result =
        test::RunProgramIn(dir, {"--trace", "fax.log", "syslog.log"}, FakeDate);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
  }
}

TEST(LongLinesE2e, MatchLinesCountTheWholeCallsInTheChart) {
  // Read as a log is read without --trace. Idle from the NO CARRIER line at
  // 21:46:22 to the fax's start at 21:46:23, then 33 s of Fax; the syslog
  // call 29 s. Of 63 s, Fax has 62 (98.4 %) and Idle 1 (1.6 %), which the
  // legend does not list, but which "Total busy" leaves out.
  test::TempDir dir;
  dir.Write("quendrax.cfg", std::string(Layouts) + FaxMatch);
  WriteLogs(dir);
  const test::ProgramResult result =
      test::RunProgramIn(dir, {"--quiet", "fax.log", "syslog.log"}, FakeDate);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(test::LegendOf(test::ReadFile(dir.File("quendrax.asc"))),
            (std::vector<std::string>{" Total time 0h", " F  98% Fax",
                                      "    98% Total busy"}));
}

}  // namespace
}  // namespace quendrax
