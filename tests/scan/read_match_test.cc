// Matching match rules against event texts: the stars' shortest runs, the
// two forms of %t, the exact minutes of %m, the saturation of durations,
// the event texts of real log lines, and the choice among rules.

#include "scan/read_match.h"

#include <gtest/gtest.h>

#include <string>

#include "config/match_rule.h"
#include "test_util.h"

namespace quendrax {
namespace {

MatchRule Compiled(const std::string& text) {
  MatchRule rule;
  EXPECT_TRUE(CompileMatch(text.c_str(), rule)) << text;
  return rule;
}

struct Case {
  std::string match;  // the match text
  std::string text;   // the event text
  bool matches;
  int64_t seconds;  // -1: the rule reads no duration, or no match
};

void ExpectReads(const Case& c) {
  const std::string label =
      testing::PrintToString(c.match) + " on " + testing::PrintToString(c.text);
  const MatchRule rule = Compiled(c.match);
  int64_t seconds = 12345;
  EXPECT_EQ(ReadMatch(rule, c.text.c_str(), seconds), c.matches) << label;
  EXPECT_EQ(seconds, c.seconds) << label;
}

TEST(ReadMatch, LiteralsAndStars) {
  const Case cases[] = {
      // From the first byte of the text; what follows is not looked at.
      {"Login", "Login John\n", true, -1},
      {"Login", "User Login\n", false, -1},
      {"Login", "login John\n", false, -1},  // case counts
      {"Login", "Log", false, -1},
      {"on-line at  ", "on-line at  2400", true, -1},  // trailing blanks
      {"on-line at  ", "on-line at 2400", false, -1},
      // A star matches any run, also none; the text may be empty.
      {"*", "", true, -1},
      {"*", "anything\n", true, -1},
      {"a*b", "ab", true, -1},
      {"a*b", "axxb", true, -1},
      {"a*b", "axx\n", false, -1},
      {"*x", "", false, -1},
      {"**", "", true, -1},
      {"a**b", "a-b", true, -1},
      // Several stars: each run found in turn, and an earlier star longer
      // when a later piece fails.
      {"*a*b*c", "xxaybzc", true, -1},
      {"*a*b*c", "xxcbac", false, -1},
      {"*ab*ab*ab", "abababab", true, -1},
      {"*ab*ab*ab", "ababa b", false, -1},
      // A star runs over the line feed like any byte, and only the zero
      // ends the text.
      {"ab*cd", "ab\ncd", true, -1},
      {"ab*\\*", "ab\nx*", true, -1},
      {"a*\\\\", "a\\", true, -1},
      // Literal star, percent and backslash.
      {"\\*\\*", "**", true, -1},
      {"\\*", "x", false, -1},
      {"50%%", "50%", true, -1},
      {"a\\nb", "a\\nb", true, -1},
      {"a\\nb", "a\nb", false, -1},
      // Texts whose naive search takes exponential time: the answer all
      // the same.
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(120, 'a'), false, -1},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(120, 'a') + "b", true, -1},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*%s", std::string(120, 'a'), false, -1},
      {"*%t*x*y*z", std::string(60, ':') + "1:23" + std::string(60, 'x'), false,
       -1},
  };
  for (const Case& c : cases) ExpectReads(c);
}

TEST(ReadMatch, Clock) {
  const Case cases[] = {
      // H:MM:SS with H of 1..3 digits, else M:SS or MM:SS.
      {"%t", "1:23:45", true, 5025},
      {"%t", "00:00:23", true, 23},
      {"%t", "123:45:06", true, 445506},
      {"%t", "999:99:99", true, 3602439},
      {"%t", "12:34", true, 754},
      {"%t", "1:05", true, 65},
      // Minutes and seconds are not range-checked.
      {"%t", "0:75", true, 75},
      {"%t", "0:99:99", true, 6039},
      // Too many digits before the first ':' for a form: 4 for both, 3 for
      // the short one.
      {"%t", "1234:56:07", false, -1},
      {"%t", "123:45", false, -1},
      {"%t", "0123:45", false, -1},
      // Exactly two digits after each ':'; what follows them is not looked at.
      {"%t", "1:2", false, -1},
      {"%t", "1:23:4", true, 83},  // the long form fails, the short one not
      {"%t", "1:23:456", true, 5025},
      {"%t", ":12", false, -1},
      {"%t", "", false, -1},
      {"%t", "a1:23", false, -1},
      // The long form first; the short one when the rest fails after it.
      {"%t:", "1:23:45:", true, 5025},
      {"%t:", "12:34:", true, 754},
      {"%t:", "12:34:5", true, 754},
      {"%t:00 h", "12:00:00 h", true, 720},
      {"%t:00", "1:00:00:00", true, 3600},
      {"%t x", "1:23:45 x", true, 5025},
      {"%t x", "1:23:45x", false, -1},
      // Stars before and after a clock.
      {"*=%t", "a=b=0:07", true, 7},
      {"*%t", "id 7:15:00", true, 26100},
      {"%t*", "0:07 more", true, 7},
  };
  for (const Case& c : cases) ExpectReads(c);
}

TEST(ReadMatch, MinutesAndSeconds) {
  const std::string thirty(30, '9');
  const Case cases[] = {
      // Minutes, the fraction of a minute exact: 0.6 is 36 s, 1/60 is one.
      {"%m", "0.6", true, 36},
      {"%m", "1.5", true, 90},
      {"%m", "18", true, 1080},
      {"%m", "2.999999", true, 179},
      {"%m", "0.0166666666666666666667", true, 1},
      {"%m", "0.01666666666666666666670000", true, 1},
      {"%m", "0.0166666666666666666666", true, 0},
      {"%m", "0.01666666666666666666666666666666666666666666666667", true, 1},
      {"%m", "0.9999999999999999999999", true, 59},
      {"%m", "007", true, 420},
      // "12." takes the dot; a fraction needs digits before it.
      {"%m", "12.", true, 720},
      {"%m min", "12. min", true, 720},
      {"%m.", "12.", false, -1},
      {"%m", ".5", false, -1},
      {"%m", "x", false, -1},
      {"%m", "", false, -1},
      // Seconds, the fraction dropped.
      {"%s", "95", true, 95},
      {"%s", "95.7", true, 95},
      {"%s", "95.", true, 95},
      {"%s s", "95.75 s", true, 95},
      {"%s", "-5", false, -1},
      {"%s", "0", true, 0},
      // Every duration saturates at 2147483647 s.
      {"%s", "2147483647", true, 2147483647},
      {"%s", "2147483648", true, 2147483647},
      {"%s", thirty, true, 2147483647},
      {"%s", thirty + ".9", true, 2147483647},
      {"%m", "35791394", true, 2147483640},
      {"%m", "35791394.1", true, 2147483646},
      {"%m", "35791394.2", true, 2147483647},
      {"%m", "35791395", true, 2147483647},
      {"%m", thirty, true, 2147483647},
      {"%m x", thirty + "." + thirty + " x", true, 2147483647},
      // All the digits are taken, whatever follows.
      {"%s5", "55", false, -1},
      {"*%s", "ab12 34", true, 12},  // the shortest run before it
      {"*%s s", "1 x 22 s", true, 22},
      {"*%m minutes", "in 3 4.5 minutes", true, 270},
  };
  for (const Case& c : cases) ExpectReads(c);
}

TEST(ReadMatch, EventTextsOfRealLogs) {
  // The event text follows the timestamp and the blanks after it, or a
  // configured layout's match.
  const std::string mgettyAudit =
      "##### fax dev=ttym0, pid=1342, caller=none, name='', id='" +
      std::string(21, ' ') + "', +FHNG=000, pages=1, time=00:01:35";
  const Case cases[] = {
      // mgetty's audit line "07/03 17:58:51 ##### fax dev=ttym0, ...".
      {"##### fax * time=%t", mgettyAudit + "\n", true, 95},
      {"*time=%t", mgettyAudit + "\n", true, 95},
      // The same line is 129 bytes long: cut at 127, as every log line is
      // in a run without match= lines, what is left of its clock reads as
      // M:SS.
      {"##### fax * time=%t", mgettyAudit.substr(0, 127 - 15), true, 1},
      // pppd, "Apr 13 06:15:35 narada pppd[4545]: " read by a layout.
      {"Connect time %m minutes.", "Connect time 0.6 minutes.\n", true, 36},
      {"Connect time %m minutes.", "Connect time 12 minutes\n", false, -1},
      // qico, "14 Mar 98 02:10:53 ttyS1[913]: ".
      {"total: %t online", "total: 0:00:22 online, 24K sent, 11K received\n",
       true, 22},
      // FTNd, "+ 14-Mar-2013 02:10:54 ftncico[913] ".
      {"Connection time %t", "Connection time 00:00:23\n", true, 23},
      {"Connection time %t", "Connected IBN/TCP\n", false, -1},
      // Synchronet's log-off line "@- 14:41   T: 18   R:  3 ...": minutes.
      {"T: %m",
       "T: 18   R:  3   P:  0   E:  1   F:  0   U:    0 0   D:  64k 1\n", true,
       1080},
      {"T: %m",
       "T: 16   R:  0   P:  1   E:  0   F:  1   U:    0 0   D:    0 0\n", true,
       960},
      // RA-style caller lines "> 15:47:22  John Doe on-line at 2400 BPS".
      {"* on-line at", "John Doe on-line at 2400 BPS\n", true, -1},
      {"* on-line at", "John Doe on-line at 14400 BPS\n", true, -1},
      {"* on-line at", "Jane Roe on-line using telnet (192.0.2.7)\n", false,
       -1},
      {"* on-line", "Jane Roe on-line using telnet (192.0.2.7)\n", true, -1},
      {"* on-line at", "User off-line\n", false, -1},
  };
  for (const Case& c : cases) ExpectReads(c);
}

TEST(ChooseMatch, FirstRuleThatMayBeChosenAndMatches) {
  EventTables tables;
  test::AddEvent(tables, ' ', "Idle");   // 0
  test::AddEvent(tables, '*', "Call");   // 1
  test::AddEvent(tables, '#', "Users");  // 2
  test::AddEvent(tables, '*', "Fax");    // 3
  struct Rule {
    const char* match;
    uint8_t event;
    uint8_t required;
  };
  const Rule rules[] = {
      {"T: %m x", 1, NoRequirement},   // 0: reads a duration, then fails
      {"T: *", 2, NoRequirement},      // 1
      {"* on-line at", 2, '*'},        // 2: only while Call or Fax is open
      {"* on-line", 1, ' '},           // 3: only while Idle is open
      {"*time=%t", 3, NoRequirement},  // 4
      {"*time=%t", 0, NoRequirement},  // 5: hidden by 4
      {"Joe on-line at", 0, NoRequirement},  // 6
  };
  for (const Rule& r : rules) {
    MatchRule& rule = tables.Matches[static_cast<size_t>(tables.MatchCount++)];
    rule = Compiled(r.match);
    rule.event = r.event;
    rule.requiredGraph = r.required;
  }
  struct Choice {
    int32_t open;  // the open event, NoEvent for none
    std::string text;
    int32_t chosen;
    int64_t seconds;
  };
  const Choice choices[] = {
      // The duration of a rule that failed does not stay.
      {NoEvent, "T: 18 R: 3\n", 1, -1},
      {NoEvent, "T: 18 x\n", 0, 1080},
      // A requirement: the open event's graph character.
      {1, "Joe on-line at 2400\n", 2, -1},
      {3, "Joe on-line at 2400\n", 2, -1},  // another event, the same '*'
      {2, "Joe on-line at 2400\n", 6, -1},
      {NoEvent, "Joe on-line at 2400\n", 6, -1},
      {0, "Joe on-line at 2400\n", 3, -1},
      {0, "Joe on-line using telnet\n", 3, -1},
      {1, "Joe on-line using telnet\n", -1, -1},
      // The first in file order wins.
      {NoEvent, "fax pages=1, time=00:01:35\n", 4, 95},
      {NoEvent, "fax pages=1, time=\n", -1, -1},
      {2, "nothing of the kind\n", -1, -1},
  };
  for (const Choice& c : choices) {
    const std::string label =
        testing::PrintToString(c.text) +
        std::string(" open ").append(std::to_string(c.open));
    int64_t seconds = 12345;
    EXPECT_EQ(ChooseMatch(tables, c.open, c.text.c_str(), seconds), c.chosen)
        << label;
    EXPECT_EQ(seconds, c.seconds) << label;
  }
}

TEST(ChooseMatch, NoRules) {
  EventTables tables;
  test::AddEvent(tables, '*', "Call");
  int64_t seconds = 12345;
  EXPECT_EQ(ChooseMatch(tables, NoEvent, "anything\n", seconds), -1);
  EXPECT_EQ(seconds, -1);
}

}  // namespace
}  // namespace quendrax
