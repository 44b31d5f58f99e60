// Event pattern matching: the longest eligible pattern at the start of the
// event text, the earliest among equals, patterns that need a particular
// event open, FirstStamp, and the hand-over of changes of event.

#include "scan/match_event.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "account/interval.h"
#include "driver/run.h"
#include "input/line_reader.h"
#include "platform/file.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

// The three numbers are the places that events get in the tables, so they must follow the order of
// the AddEvent calls in Configure. Patterns name their event by this number, and the last scanning
// tests use it to index Events.
constexpr int32_t Idle = 0;  // drawn with a blank
constexpr int32_t Call = 1;  // drawn with '*'
constexpr int32_t Fax = 2;   // drawn with '#'
// Expected when nothing eligible matches. The other expected values are places in a case's pattern
// list, counted from zero, and not event numbers.
constexpr int32_t NoPattern = -1;

// One pattern as a case writes it. The event reported is given by number, but the event required
// is given by the character it is drawn with: {"NO CARRIER", Idle, '*'} reports event 0 and is
// eligible only while Call is open.
struct Pat {
  // Compared byte for byte, case included. It may end in a line feed, which then has to be in the
  // text too, and an empty one matches nothing.
  std::string fragment;
  uint8_t event = 0;
  uint8_t required = NoRequirement;
};

// Idle, Call and Fax, with counters, and the given patterns.
void Configure(EventTables& t, const std::vector<Pat>& patterns) {
  // The first event added becomes number 0, the next 1, then 2. Another order here would break the
  // constants above.
  test::AddEvent(t, ' ', "Idle");
  test::AddEvent(t, '*', "Call");
  test::AddEvent(t, '#', "Fax");
  // Patterns go in as listed, so the place in the list is the index that a chooser returns and the
  // one that wins a tie.
  for (const Pat& p : patterns) {
    test::AddPattern(t, p.fragment, p.event, p.required);
  }
}

// Only ChoosePattern is called here, because these texts have nothing behind their terminating
// zero, while ChoosePatternInLine is given a line with slack behind it.
TEST(ChoosePattern, LongestEligibleAtTheStart) {
  struct Case {
    const char* label;
    std::vector<Pat> patterns;
    // An event number, or NoEvent. With NoEvent, a pattern that has any requirement is out, even
    // one that requires the blank of Idle.
    int32_t openEvent;
    std::string text;
    int32_t expected;
  };
  const std::string long39(39, 'L');
  // Eligibility is settled before length. With Idle open and the text "NO CARRIER 2", the
  // twelve-character pattern that needs '*' drops out and the ten-character "NO CARRIER" is
  // chosen; with Call open the longer one wins. In the same way the first of two equal "RING"
  // patterns loses to the second when its '#' is not the open event.
  const Case cases[] = {
      {"longer one second",
       {{"CONNECT", Call}, {"CONNECT 2400", Fax}},
       NoEvent,
       "CONNECT 2400/ARQ\n",
       1},
      {"longer one first",
       {{"CONNECT 2400", Fax}, {"CONNECT", Call}},
       NoEvent,
       "CONNECT 2400/ARQ\n",
       0},
      {"only the shorter fits",
       {{"CONNECT", Call}, {"CONNECT 2400", Fax}},
       NoEvent,
       "CONNECT 9600\n",
       0},
      {"equal fragments",
       {{"RING", Call}, {"RING", Fax}},
       NoEvent,
       "RING\n",
       0},
      {"equal fragments, the first not eligible",
       {{"RING", Call, '#'}, {"RING", Fax}},
       Idle,
       "RING\n",
       1},
      {"lower case pattern",
       {{"connect", Call}},
       NoEvent,
       "CONNECT\n",
       NoPattern},
      {"upper case pattern",
       {{"CONNECT", Call}},
       NoEvent,
       "connect\n",
       NoPattern},
      {"text further on",
       {{"CONNECT", Call}},
       NoEvent,
       "Modem CONNECT\n",
       NoPattern},
      {"leading blank", {{"CONNECT", Call}}, NoEvent, " CONNECT\n", NoPattern},
      {"longer than the text",
       {{"CONNECT 2400", Call}},
       NoEvent,
       "CONNECT",
       NoPattern},
      {"longer than the line",
       {{"CONNECT 2400", Call}},
       NoEvent,
       "CONNECT 24\n",
       NoPattern},
      {"fragment is the whole text",
       {{"CONNECT", Call}},
       NoEvent,
       "CONNECT",
       0},
      {"requirement, nothing open",
       {{"NO CARRIER", Idle, '*'}},
       NoEvent,
       "NO CARRIER\n",
       NoPattern},
      {"requirement met", {{"NO CARRIER", Idle, '*'}}, Call, "NO CARRIER\n", 0},
      {"requirement not met",
       {{"NO CARRIER", Idle, '*'}},
       Fax,
       "NO CARRIER\n",
       NoPattern},
      {"blank requirement met", {{"RING", Call, ' '}}, Idle, "RING\n", 0},
      {"blank requirement not met",
       {{"RING", Call, ' '}},
       Call,
       "RING\n",
       NoPattern},
      {"blank requirement, nothing open",
       {{"RING", Call, ' '}},
       NoEvent,
       "RING\n",
       NoPattern},
      {"longer ineligible after the shorter",
       {{"NO CARRIER", Idle}, {"NO CARRIER 2", Fax, '*'}},
       Idle,
       "NO CARRIER 2\n",
       0},
      {"longer ineligible before the shorter",
       {{"NO CARRIER 2", Fax, '*'}, {"NO CARRIER", Idle}},
       Idle,
       "NO CARRIER 2\n",
       1},
      {"longer eligible with the requirement",
       {{"NO CARRIER", Idle}, {"NO CARRIER 2", Fax, '*'}},
       Call,
       "NO CARRIER 2\n",
       1},
      {"newline fragment at the end", {{"OK\n", Call}}, NoEvent, "OK\n", 0},
      {"newline fragment, more text",
       {{"OK\n", Call}},
       NoEvent,
       "OK then\n",
       NoPattern},
      {"newline fragment, cut line",
       {{"OK\n", Call}},
       NoEvent,
       "OK",
       NoPattern},
      {"newline makes it longer",
       {{"OK", Fax}, {"OK\n", Call}},
       NoEvent,
       "OK\n",
       1},
      {"newline fragment passed over",
       {{"OK", Fax}, {"OK\n", Call}},
       NoEvent,
       "OK then\n",
       0},
      {"empty fragment", {{"", Call}}, NoEvent, "anything\n", NoPattern},
      {"empty fragment first",
       {{"", Call}, {"a", Fax}},
       NoEvent,
       "anything\n",
       1},
      {"bytes above 127", {{"\x82t\xe9", Call}}, NoEvent, "\x82t\xe9\n", 0},
      {"bytes above 127, other case",
       {{"\x82t\xe9", Call}},
       NoEvent,
       "\x82T\xc9\n",
       NoPattern},
      {"39 characters",
       {{long39, Call}, {"LL", Fax}},
       NoEvent,
       long39 + "\n",
       0},
      {"the open event's own pattern", {{"RING", Call}}, Call, "RING\n", 0},
  };
  for (const Case& c : cases) {
    // A new Run for each case, since Configure adds to the tables and patterns of an earlier case
    // would shift the indexes.
    auto run = std::make_unique<quendrax::Run>();
    Configure(run->tables, c.patterns);
    // Has to come after Configure and before the choice: Configure reaches only the tables, while
    // ChoosePattern is handed only patternIndex, so this is the step that carries the patterns
    // across.
    test::ReadyToScan(*run);
    EXPECT_EQ(ChoosePattern(run->patternIndex, c.openEvent, c.text.c_str()),
              c.expected)
        << c.label;
  }
}

// `start`, then 'x' up to the length of the reader's slack.
std::string Slack(const std::string& start) {
  // `start` must not be longer than LineSlack, or the unsigned subtraction wraps round to a huge
  // count and the string constructor throws.
  return start +
         std::string(static_cast<size_t>(LineSlack) - start.size(), 'x');
}

// The walk eight places a round ends once at most one longer pattern is
// left and compares the rest of that one in whole words; the bytes after
// the text's end (the reader's slack) must never count, even when they hold
// the rest of a fragment.
TEST(ChoosePattern, InLineTheSameAsByteByByte) {
  const std::string bink = "BINK End of connection attempt";  // 30
  // Holds forty characters. The cases cut patterns of 38 and 39 from it, and the whole string is a
  // text that goes on one character past the longer of them.
  const std::string long39 = "0123456789012345678901234567890123456789";
  // Two full rounds of eight and four places into the third, so patterns that share it stay
  // together until the third round.
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  // Neutral slack: no fragment below contains a small x, so these bytes cannot complete one.
  const std::string xs = Slack("");
  struct Case {
    const char* label;
    std::vector<Pat> patterns;
    int32_t openEvent;
    std::string text;   // up to its terminating zero
    std::string after;  // the slack behind the zero
    int32_t expected;
  };
  // Lengths 30, 9 and 5. On "BINK End..." the first round ends "BINK " and rules out "BINK EMSI",
  // which leaves the long one alone with 22 bytes to compare. If these differ, the answer must
  // fall back to index 2.
  const std::vector<Pat> binks = {
      {bink, Idle}, {"BINK EMSI", Call}, {"BINK ", Fax}};
  // Lengths 12, 16 and 8. "BINK CON" ends exactly with the first round while both others go on, so
  // one round cannot decide. "BINK CONNEXT" then fails both at place 10 and leaves index 2.
  const std::vector<Pat> connects = {
      {"BINK CONNECT", Call}, {"BINK CONNECT FAX", Fax}, {"BINK CON", Idle}};
  // Lengths 22, 27 and 20. The third round covers places 16 to 23, in which the two shorter ones
  // end, and only "567" of the longest remains.
  const std::vector<Pat> shared20 = {
      {twenty + "12", Call}, {twenty + "1234567", Fax}, {twenty, Idle}};
  // Both end inside the fifth round, places 32 to 39. In the case where the text ends after 37
  // characters, the zero stands at place 37 and the slack puts an '8' at place 38, just where the
  // longer pattern wants one, so the zero alone must rule it out.
  const std::vector<Pat> shared38 = {{long39.substr(0, 38), Call},
                                     {long39.substr(0, 39), Fax}};
  // The fallback matters as much as the match. For "ABCDEFGHIJX", "ABCDE" ends in the first round
  // and "ABCDEFGHIJK" goes on alone; its rest "IJK" meets "IJX" and fails, so the earlier find,
  // index 0, has to be remembered.
  const Case cases[] = {
      {"the one left matches", binks, NoEvent, bink + ".\n", xs, 0},
      {"it differs in its last byte", binks, NoEvent,
       "BINK End of connection attemp_\n", xs, 2},
      {"the text ends inside it", binks, NoEvent, "BINK End of con", xs, 2},
      {"the slack holds its rest", binks, NoEvent, "BINK End of con",
       Slack("nection attempt"), 2},
      {"the text ends where it ends", binks, NoEvent, bink, xs, 0},
      {"39 characters and more",
       {{long39.substr(0, 39), Call}, {"0", Fax}},
       NoEvent,
       long39 + "\n",
       xs,
       0},
      {"a shorter one ended in its round",
       {{"ABCDE", Call}, {"ABCDEFGHIJK", Fax}},
       NoEvent,
       "ABCDEFGHIJX\n",
       xs,
       0},
      {"both end in one round",
       {{"ABX", Call}, {"ABCDEF", Fax}},
       NoEvent,
       "ABCDEF\n",
       xs,
       1},
      {"the longer one not eligible",
       {{"CONNECT", Call}, {"CONNECT 2400", Fax, '#'}},
       Call,
       "CONNECT 2400\n",
       xs,
       0},
      {"the longer one eligible",
       {{"CONNECT", Call}, {"CONNECT 2400", Fax, '*'}},
       Call,
       "CONNECT 2400\n",
       xs,
       1},
      {"a line feed in the fragment",
       {{"NO CARRIER\n", Idle}},
       NoEvent,
       "NO CARRIER",
       Slack("\n"),
       NoPattern},
      {"equal ones, the earlier",
       {{"RING", Call}, {"RING", Fax}},
       NoEvent,
       "RING\n",
       xs,
       0},
      {"an empty text", binks, NoEvent, "", Slack("BINK En"), NoPattern},
      // Two longer than eight alive after the first round: a second round.
      {"two alive, the longest", connects, NoEvent, "BINK CONNECT FAX\n", xs,
       1},
      {"two alive, the shorter", connects, NoEvent, "BINK CONNECT 2400\n", xs,
       0},
      {"two alive, the slack holds the rest", connects, NoEvent, "BINK CONNECT",
       Slack(" FAX"), 0},
      {"two alive, neither", connects, NoEvent, "BINK CONNEXT\n", xs, 2},
      // Alive together up to place 20: the rest compared from place 24.
      {"shared twenty, the longest", shared20, NoEvent, twenty + "1234567\n",
       xs, 1},
      {"shared twenty, its last byte differs", shared20, NoEvent,
       twenty + "1234568\n", xs, 0},
      {"shared twenty, the text ends in it", shared20, NoEvent, twenty + "123",
       Slack("4567"), 0},
      {"shared twenty, only the shortest", shared20, NoEvent, twenty + "1\n",
       xs, 2},
      // Alive together through the last round, no rest left to compare.
      {"shared 38, the longest", shared38, NoEvent, long39.substr(0, 39), xs,
       1},
      {"shared 38, the shorter", shared38, NoEvent, long39.substr(0, 38) + "_",
       xs, 0},
      {"shared 38, the text ends", shared38, NoEvent, long39.substr(0, 37),
       Slack("89"), NoPattern},
  };
  for (const Case& c : cases) {
    auto run = std::make_unique<quendrax::Run>();
    Configure(run->tables, c.patterns);
    test::ReadyToScan(*run);
    // A shorter `after` would leave fewer bytes behind the zero than the word reads may count on.
    ASSERT_EQ(c.after.size(), static_cast<size_t>(LineSlack)) << c.label;
    // The zero is added as a single character, since a string literal "\0" would add nothing. The
    // string then holds text, zero and slack in one piece, and c_str() hands over all of it.
    const std::string line = c.text + '\0' + c.after;
    EXPECT_EQ(ChoosePattern(run->patternIndex, c.openEvent, line.c_str()),
              c.expected)
        << c.label;
    // Same line and same expected index as for ChoosePattern, so a difference between the two ways
    // of matching shows up as a failure of one of them.
    EXPECT_EQ(ChoosePatternInLine(run->patternIndex, c.openEvent, line.c_str()),
              c.expected)
        << c.label;
  }
}

TEST(ChoosePattern, AllSixtyFourPatternsTakePart) {
  struct Case {
    const char* label;
    std::vector<Pat> patterns;
    // How many of the patterns are in use, which may be fewer than the list holds.
    int32_t patternCount;
    std::string text;
    int32_t expected;
  };
  // Indexes 0 to 62 are equal and index 63 is longer: "CONNECT 28800" must give 63, and "CONNECT
  // 2400", which fits only the equal ones, must give 0.
  std::vector<Pat> equalThenLonger(63, Pat{"CONNECT", Call});
  equalThenLonger.push_back({"CONNECT 28800", Fax});
  std::vector<Pat> onlyTheLast;
  // Makes X0 to X62, none of which can match "RING", so a match can come only from index 63.
  for (int i = 0; i < 63; ++i) {
    std::string name = "X";
    name += std::to_string(i);
    onlyTheLast.push_back({name, Call});
  }
  onlyTheLast.push_back({"RING", Fax});
  // Sixty-three as long before it, so that the 64th is the last in the
  // order of choice, and the one whose rest is compared once they differ.
  std::vector<Pat> equalsFirst(63, Pat{"CONNECT 28800/ARQ/V42", Call});
  // Also 21 characters long. It parts from the others at place 9, in the second round, so it goes
  // on alone with "/LAPM" from place 16. The text ending in "LAPX" differs only at place 20, and
  // with no shorter pattern to fall back on, nothing matches.
  equalsFirst.push_back({"CONNECT 2400/ARQ/LAPM", Fax});
  const Case cases[] = {
      {"the last in order, left alone", equalsFirst, 64,
       "CONNECT 2400/ARQ/LAPM\n", 63},
      {"the last in order, its last byte differs", equalsFirst, 64,
       "CONNECT 2400/ARQ/LAPX\n", NoPattern},
      {"longest is the 64th", equalThenLonger, 64, "CONNECT 28800\n", 63},
      {"only the 64th matches", onlyTheLast, 64, "RING\n", 63},
      {"a 64th not in use", onlyTheLast, 63, "RING\n", NoPattern},
      {"equal ones before it", equalThenLonger, 64, "CONNECT 2400\n", 0},
  };
  for (const Case& c : cases) {
    auto run = std::make_unique<quendrax::Run>();
    Configure(run->tables, c.patterns);
    // Overrides the count that Configure left. With 63 the last fragment is still in the tables
    // but must not be found. It has to be set before ReadyToScan.
    run->tables.PatternCount = c.patternCount;
    test::ReadyToScan(*run);
    EXPECT_EQ(ChoosePattern(run->patternIndex, NoEvent, c.text.c_str()),
              c.expected)
        << c.label;
    EXPECT_EQ(ChoosePatternInLine(run->patternIndex, NoEvent,
                                  test::WithLineSlack(c.text).c_str()),
              c.expected)
        << c.label;
  }
}

// Scans the lines in order on one Run. Calling it again continues with the stamps already there,
// which the test of two files relies on.
void ScanAll(Run& run, const std::vector<std::string>& lines) {
  test::ReadyToScan(run);
  for (const std::string& line : lines) {
    // The padded copy is a temporary that lives until the end of this statement, so the pointer is
    // good for this call only.
    ScanLogLine(run.scan, run.account, ScanRulesOf(run),
                test::WithLineSlack(line).c_str());
  }
}

// The whole road of a line: what the last of `lines` leaves open, and the
// first stamp of the run.
TEST(MatchEvent, ChangesOfEventAndFirstStamp) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    Interval open;  // afterwards
    // LogTime counts years from 1900 and months from zero: 20 Sep 96 at ten o'clock is {96, 8, 20,
    // 10, 0, 0}.
    LogTime first;  // FirstStamp afterwards
  };
  // Call has two patterns, so "RING" after "CONNECT" is no change of event. "RING\n" ends in a
  // line feed, so "RING more" and "RING later" match nothing.
  const std::vector<Pat> patterns = {
      {"Waiting", Idle},         {"CONNECT", Call}, {"CONNECT FAX", Fax},
      {"NO CARRIER", Idle, '*'}, {"RING\n", Call},
  };
  const LogTime unset{};
  // In the requirement case, "NO CARRIER" at 09:00:00 finds no Call open and reports nothing, so
  // "RING" at 09:30:00 is the first event and gives both the start and FirstStamp.
  const Case cases[] = {
      {"no line reports an event",
       {" ----- 20 Sep 96\n", "10:00:00 Modem init\n", "10:01:00 RING more\n"},
       {},
       unset},
      {"the first event sets FirstStamp",
       {" ----- 20 Sep 96\n", "09:00:00 Modem init\n",
        "10:00:00 Waiting for call\n"},
       {Idle, {96, 8, 20, 10, 0, 0}},
       {96, 8, 20, 10, 0, 0}},
      {"a requirement cannot report the first event",
       {" ----- 20 Sep 96\n", "09:00:00 NO CARRIER\n", "09:30:00 RING\n"},
       {Call, {96, 8, 20, 9, 30, 0}},
       {96, 8, 20, 9, 30, 0}},
      {"later events leave FirstStamp",
       {" ----- 20 Sep 96\n", "10:00:00 Waiting\n", "10:05:00 CONNECT 2400\n",
        "10:20:00 NO CARRIER\n"},
       {Idle, {96, 8, 20, 10, 20, 0}},
       {96, 8, 20, 10, 0, 0}},
      {"the same event again keeps the start",
       {" ----- 20 Sep 96\n", "10:00:00 CONNECT 2400\n",
        "10:05:00 CONNECT 9600\n", "10:06:00 RING\n"},
       {Call, {96, 8, 20, 10, 0, 0}},
       {96, 8, 20, 10, 0, 0}},
      {"a longer fragment of another event",
       {" ----- 20 Sep 96\n", "10:00:00 CONNECT 2400\n",
        "10:05:00 CONNECT FAX\n"},
       {Fax, {96, 8, 20, 10, 5, 0}},
       {96, 8, 20, 10, 0, 0}},
      {"an unmatched line leaves the interval",
       {" ----- 20 Sep 96\n", "10:00:00 Waiting\n", "10:05:00 junk\n",
        "10:06:00 RING later\n"},
       {Idle, {96, 8, 20, 10, 0, 0}},
       {96, 8, 20, 10, 0, 0}},
      {"the event text decides, not the whole line",
       {" ----- 20 Sep 96\n", "10:00:00 Waiting\n", "CONNECT 10:05:00 junk\n"},
       {Idle, {96, 8, 20, 10, 0, 0}},
       {96, 8, 20, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    auto run = std::make_unique<quendrax::Run>();
    // A fixed day keeps the result independent of the day the test is run. Date counts months from
    // one, unlike LogTime.
    run->clock.fixed = Date{20, 9, 1996};
    Configure(run->tables, patterns);
    ScanAll(*run, c.lines);
    EXPECT_EQ(run->account.OpenInterval.event, c.open.event) << c.label;
    // With no event open the start has no meaning, so it is compared only when one is expected.
    if (c.open.event != NoEvent) {
      EXPECT_EQ(run->account.OpenInterval.start, c.open.start) << c.label;
    }
    EXPECT_EQ(run->scan.FirstStamp, c.first) << c.label;
  }
}

// FirstStamp belongs to the whole run: the end of a log file, which closes
// the interval, does not let the next file's first event set it again.
TEST(MatchEvent, FirstStampSurvivesTheEndOfAFile) {
  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = Date{20, 9, 1996};
  Configure(run->tables, {{"Waiting", Idle}, {"CONNECT", Call}});
  ScanAll(*run,
          {" ----- 20 Sep 96\n", "10:00:00 Waiting\n", "10:10:00 CONNECT\n"});
  // Stands for the end of the first file and closes the Call interval at 10:10:00, the last stamp
  // read.
  CloseInterval(run->account, run->scan.LastStamp);
  // The second file is dated a day earlier, so FirstStamp must stay with the first event scanned
  // and not move to the smallest time.
  ScanAll(*run, {" ----- 19 Sep 96\n", "08:00:00 CONNECT\n"});
  EXPECT_EQ(run->scan.FirstStamp, (LogTime{96, 8, 20, 10, 0, 0}));
  EXPECT_EQ(run->account.OpenInterval.event, Call);
  EXPECT_EQ(run->account.OpenInterval.start, (LogTime{96, 8, 19, 8, 0, 0}));
}

// The change of event hands LastStamp over: the open event gets the seconds
// up to the new line, the new one none yet.
TEST(MatchEvent, CreditsTheEventThatWasOpen) {
  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = Date{20, 9, 1996};
  Configure(run->tables, {{"Waiting", Idle}, {"CONNECT", Call}});
  // Only the last line changes the event. The second "CONNECT" and the unmatched line move
  // LastStamp but must not split or end the interval that began at 10:00:00.
  ScanAll(*run, {" ----- 20 Sep 96\n", "10:00:00 CONNECT 2400\n",
                 "10:05:00 CONNECT 9600\n", "10:07:00 unmatched\n",
                 "10:10:00 Waiting\n"});
  Slots call{};
  // The 600 seconds from 10:00:00 to 10:10:00 are all expected in slot 20. Comparing the whole of
  // Slots also shows that no other slot received any.
  call[20] = 600;
  EXPECT_EQ(*run->tables.Events[Call].slots, call);
  // Idle opened with the last line and nothing has closed it, so it has no seconds yet.
  EXPECT_EQ(*run->tables.Events[Idle].slots, Slots{});
}

// A line that the reader cuts at 127 characters has lost its line feed, so a
// fragment that ends in one cannot match it; one character shorter, the
// line keeps it.
TEST(MatchEvent, CutLineNeverMatchesAFragmentEndingInALineFeed) {
  test::TempDir dir;
  // 8 + 115 + 4 = 127 characters before the line feed; the line below has one blank fewer and
  // comes to 126.
  const std::string cut = "10:00:00" + std::string(115, ' ') + "BUSY";
  const std::string whole = "10:01:00" + std::string(114, ' ') + "BUSY";
  ASSERT_EQ(cut.size(), 127u);
  ASSERT_EQ(whole.size(), 126u);
  const std::string path =
      dir.Write("node.log", " ----- 20 Sep 96\n" + cut + "\n" + whole + "\n");

  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = Date{20, 9, 1996};
  Configure(run->tables, {{"BUSY\n", Call}});
  InputFile file;
  ASSERT_TRUE(OpenForReading(path, file));
  StartInput(run->reader, file, false, nullptr);
  // What must hold after each line read. The date line sets midnight, the cut line still moves
  // LastStamp to 10:00:00 but opens nothing, and the whole line opens Call.
  struct {
    LogTime last;
    int32_t open;
  } const expected[] = {
      {{96, 8, 20, 0, 0, 0}, NoEvent},
      {{96, 8, 20, 10, 0, 0}, NoEvent},
      {{96, 8, 20, 10, 1, 0}, Call},
  };
  for (const auto& e : expected) {
    const char* line = ReadLine(run->reader);
    ASSERT_NE(line, nullptr);
    // Called before every line here, so it must leave LastStamp alone: the time-only lines take
    // their date from the first line.
    test::ReadyToScan(*run);
    ScanLogLine(run->scan, run->account, ScanRulesOf(*run), line);
    EXPECT_EQ(run->scan.LastStamp, e.last);
    EXPECT_EQ(run->account.OpenInterval.event, e.open);
  }
  // Exactly three lines come out, so the line feed cut off the long line is not delivered as a
  // line of its own.
  EXPECT_EQ(ReadLine(run->reader), nullptr);
  CloseInput(file);
}

}  // namespace
}  // namespace quendrax
