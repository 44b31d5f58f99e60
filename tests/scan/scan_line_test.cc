// Log line recognition: date headers, the three timestamp layouts and their
// shape and range tests, the year taken from today's date, the cut-off date,
// and where the event text begins.
//
// Where the event text begins is seen through the matching that follows:
// event 0 is reported only by a pattern equal to the expected event text,
// event 1 by a pattern for every single character of the line. Event text
// that begins anywhere else, or a line that should yield none, then opens
// event 1 or an interval that should not be there.

#include "scan/scan_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/layout.h"
#include "driver/run.h"
#include "scan/match_event.h"
#include "scan/pattern_index.h"
#include "test_util.h"

namespace quendrax {
namespace {

constexpr LogTime Unset{};                        // no date yet
constexpr LogTime Sep20{96, 8, 20, 0, 0, 0};      // after a header
constexpr LogTime Earlier{96, 7, 3, 11, 11, 11};  // 3 Aug 1996 11:11:11
constexpr Date Sep1996{20, 9, 1996};
constexpr Date Mar1997{20, 3, 1997};
constexpr CutoffDay NoCutoff{};
constexpr CutoffDay Sep15{96, 8, 15};

// Event 0 for exactly `eventText` (when given), event 1 for any character
// of `line`.
void ConfigureWitness(EventTables& t, const std::string& line,
                      const char* eventText) {
  test::AddEvent(t, '*', "Expected");
  test::AddEvent(t, '#', "Elsewhere");
  if (eventText != nullptr) test::AddPattern(t, eventText, 0);
  std::set<char> seen(line.begin(), line.end());
  for (char c : seen) test::AddPattern(t, std::string(1, c), 1);
}

// Scans `line` from a buffer of exactly its size and the reader's spare
// bytes, so that a read past them is caught by the address sanitizer.
void Scan(Run& run, const std::string& line) {
  test::ReadyToScan(run);
  std::vector<char> exact(line.begin(), line.end());
  exact.push_back('\0');
  exact.resize(exact.size() + LineSlack, '\x7f');
  ScanLogLine(run.scan, run.account, ScanRulesOf(run), exact.data());
}

struct Case {
  const char* line;
  LogTime before;         // LastStamp when the line arrives
  LogTime after;          // LastStamp afterwards
  const char* eventText;  // nullptr: the line reports nothing
  Date today = Sep1996;
  CutoffDay cutoff = NoCutoff;
};

// Layouts from the configuration, compiled in this order.
using Formats = std::vector<const char*>;

void RunCases(const Case* begin, const Case* end, const Formats& layouts = {}) {
  for (const Case* c = begin; c != end; ++c) {
    auto run = std::make_unique<quendrax::Run>();
    run->clock.fixed = c->today;
    run->settings.CutoffDate = c->cutoff;
    run->scan.LastStamp = c->before;
    for (const char* format : layouts) {
      EventTables& t = run->tables;
      ASSERT_TRUE(CompileLayout(
          format, t.Layouts[static_cast<size_t>(t.LayoutCount++)]))
          << format;
    }
    ConfigureWitness(run->tables, c->line, c->eventText);
    Scan(*run, c->line);
    const std::string label = testing::PrintToString(std::string(c->line));
    EXPECT_EQ(run->scan.LastStamp, c->after) << label;
    EXPECT_EQ(run->account.OpenInterval.event,
              c->eventText != nullptr ? 0 : NoEvent)
        << label;
  }
}

TEST(ScanLogLine, ExampleBlock) {
  const Case cases[] = {
      // Headers.
      {"----------  Fri 20 Sep 1996, start\n", Unset, Sep20, nullptr},
      {"----------  Fri 20 Sep 1996, start\n", Earlier, Sep20, nullptr},
      {" ----- 5 feb 97\n", Unset, {97, 1, 5, 0, 0, 0}, nullptr},
      {"------\n", Earlier, Earlier, nullptr},
      {"-----\n", Earlier, Earlier, nullptr},
      // Time-only lines.
      {"14:23:45 Connect\n", Unset, Unset, nullptr},
      {"14:23:45 Connect\n", Sep20, {96, 8, 20, 14, 23, 45}, "Connect\n"},
      {"9:05:07 text\n", Sep20, {96, 8, 20, 9, 5, 7}, "text\n"},
      {"23:59:59 text\n", Sep20, {96, 8, 20, 23, 59, 59}, "text\n"},
      {"24:00:00 text\n", Earlier, Earlier, nullptr},
      {"14:23 text\n", Earlier, Earlier, nullptr},
      {"14:23:456 text\n", Earlier, Earlier, nullptr},
      {"! 14:23:45   text\n", Sep20, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"14:23:45.67 text\n", Sep20, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"14:23:45\n", Sep20, {96, 8, 20, 14, 23, 45}, nullptr},
      // Month-name lines.
      {"+ 20 Sep 14:23:45  text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"05 Sep 14:23:45 text\n", Earlier, {96, 8, 5, 14, 23, 45}, "text\n"},
      {"5  Sep 14:23:45 text\n", Earlier, {96, 8, 5, 14, 23, 45}, "text\n"},
      {"5 Sep 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20 sep 9:23:45 text\n", Earlier, Earlier, nullptr},
      {"20 Sep 96 14:23:45 text\n", Earlier, Earlier, nullptr},
      // Numeric-date lines.
      {"20/09/96 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20/09 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"1/2 12:34:56 text\n", Earlier, {96, 1, 1, 12, 34, 56}, "text\n"},
      // The year from today's date, 20 March 1997.
      {"20 Dec 10:00:00 x\n", Earlier, {96, 11, 20, 10, 0, 0}, "x\n", Mar1997},
      {"20 Apr 10:00:00 x\n", Earlier, {96, 3, 20, 10, 0, 0}, "x\n", Mar1997},
      {"20 Mar 10:00:00 x\n", Earlier, {97, 2, 20, 10, 0, 0}, "x\n", Mar1997},
      {"20 Feb 10:00:00 x\n", Earlier, {97, 1, 20, 10, 0, 0}, "x\n", Mar1997},
      {"45 Feb 10:00:00 x\n", Earlier, {96, 1, 45, 10, 0, 0}, "x\n"},
      {"1996-09-20 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"Node 2, line up\n", Earlier, Earlier, nullptr},
      // The search for the event text starts on one of the blanks.
      {"20 Sep    14:23:45 text\n",
       Earlier,
       {96, 8, 20, 14, 23, 45},
       "14:23:45 text\n"},
      // Before the cut-off date the stamp moves but nothing is matched.
      {"14 Sep 10:00:00 x\n",
       Earlier,
       {96, 8, 14, 10, 0, 0},
       nullptr,
       Sep1996,
       Sep15},
      {"15 Sep 10:00:00 x\n",
       Earlier,
       {96, 8, 15, 10, 0, 0},
       "x\n",
       Sep1996,
       Sep15},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ScanLogLine, TimeOnlyShapes) {
  const Case cases[] = {
      // The hour is the whole first number, however many digits it has.
      {"0009:05:07 x\n", Sep20, {96, 8, 20, 9, 5, 7}, "x\n"},
      // The place after the minute's first digit is not examined.
      {"14:2x:45 x\n", Sep20, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"14:5:45 x\n", Earlier, Earlier, nullptr},
      {"14:60:00 x\n", Earlier, Earlier, nullptr},
      {"14:00:60 x\n", Earlier, Earlier, nullptr},
      {"14::23:45 x\n", Earlier, Earlier, nullptr},
      // The seconds begin with a digit: 'A' is none, though it lies 17
      // places after '0'.
      {"> 12:34:Ab x\n", Sep20, Sep20, nullptr},
      // The time-only line keeps the date it finds.
      {"00:00:00 x\n", Earlier, {96, 7, 3, 0, 0, 0}, "x\n"},
      // Tabs separate like blanks.
      {"14:23:45\t \ttext\n", Sep20, {96, 8, 20, 14, 23, 45}, "text\n"},
      // Event text may be the newline alone, or nothing at all.
      {"14:23:45 \n", Sep20, {96, 8, 20, 14, 23, 45}, "\n"},
      {"14:23:45", Sep20, {96, 8, 20, 14, 23, 45}, nullptr},
      {"14:23:45   ", Sep20, {96, 8, 20, 14, 23, 45}, nullptr},
      {"14:", Earlier, Earlier, nullptr},
      {"14", Earlier, Earlier, nullptr},
      {"", Earlier, Earlier, nullptr},
      {"\n", Earlier, Earlier, nullptr},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The common shapes ("14:23:45", "20 Sep 14:23:45", "20/09 14:23:45") are
// read as words; bytes next to the digits and the colon in the code table,
// high bytes whose low half is a digit, other separators and numbers of
// other lengths, at each place, must leave the line to the rules of the
// byte-by-byte reading.
TEST(ScanLogLine, CommonShapesAndTheirNearMisses) {
  const LogTime At142345 = {96, 8, 20, 14, 23, 45};
  const Case cases[] = {
      // Time-only, the clock at the line's start and after a flag.
      {"14:23:45 x\n", Sep20, At142345, "x\n"},
      {"> 14:23:45 x\n", Sep20, At142345, "x\n"},
      // '/' and ':' at a digit place: the first number ends there.
      {"/4:23:45 x\n", Sep20, {96, 8, 20, 4, 23, 45}, "x\n"},
      {"> 1/:23:45 x\n", Earlier, Earlier, nullptr},
      {"> 14:/3:45 x\n", Earlier, Earlier, nullptr},
      {"> 14:2/:45 x\n", Sep20, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"> 14:2::45 x\n", Sep20, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"> 14:23:/5 x\n", Earlier, Earlier, nullptr},
      {"> 14:23:4: x\n", Sep20, {96, 8, 20, 14, 23, 4}, "x\n"},
      // ';' and '9' at a colon place.
      {"> 14;23:45 x\n", Earlier, Earlier, nullptr},
      {"> 14:23;45 x\n", Earlier, Earlier, nullptr},
      {"> 14:23945 x\n", Earlier, Earlier, nullptr},
      // 0xB4 has a digit's low half.
      {"> 14:2\xb4:45 x\n", Sep20, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"> 14:23:4\xb5 x\n", Sep20, {96, 8, 20, 14, 23, 4}, "x\n"},
      // Out of range in each field, and a seconds field that goes on.
      {"> 24:00:00 x\n", Earlier, Earlier, nullptr},
      {"> 23:60:00 x\n", Earlier, Earlier, nullptr},
      {"> 23:59:60 x\n", Earlier, Earlier, nullptr},
      {"> 23:59:590 x\n", Earlier, Earlier, nullptr},
      {"> 23:59:59\n", Sep20, {96, 8, 20, 23, 59, 59}, nullptr},
      // The same in the time field of a dated line.
      {"20 Sep 14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20 Sep 14:2/:45 x\n", Earlier, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"20/09 14:23:4: x\n", Earlier, {96, 8, 20, 14, 23, 4}, "x\n"},
      {"20 Sep 14;23:45 x\n", Earlier, Earlier, nullptr},
      {"20 Sep 14:2\xb4:45 x\n", Earlier, {96, 8, 20, 14, 2, 45}, "x\n"},
      {"20/09 23:59:60 x\n", Earlier, Earlier, nullptr},
      {"20 Sep 23:59:590 x\n", Earlier, Earlier, nullptr},
      // The dated shapes around the time field.
      {"20 Sep 14:23:45.67 x\n", Earlier, At142345, "x\n"},
      {"20 SEP 14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20 Sxp 14:23:45 x\n", Earlier, Earlier, nullptr},
      {"20 Sep  14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20 Sep\t14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20 Se\n", Earlier, Earlier, nullptr},
      {"+ 20/09 14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20/09\t14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20/9 14:23:45 x\n", Earlier, At142345, "x\n"},
      {"20/00 14:23:45 x\n", Earlier, Earlier, nullptr},
      {"20/13 14:23:45 x\n", Earlier, Earlier, nullptr},
      {"20/12 14:23:45 x\n", Earlier, {95, 11, 20, 14, 23, 45}, "x\n"},
      {"00/09 14:23:45 x\n", Earlier, {96, 8, 0, 14, 23, 45}, "x\n"},
      {"20/09 14:23:45\n", Earlier, At142345, nullptr},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// A last line that ends in its first digit: the byte after that digit's
// next one, which tells the shape to test, lies among the spare bytes after
// the terminator. Whatever they hold, they give no stamp.
TEST(ScanLogLine, TheSpareBytesAfterALineGiveNoStamp) {
  for (const char* spare : {":3:45:00 x", " Sep 14:23:45 x", "/09 14:23:45 x"}) {
    auto run = std::make_unique<quendrax::Run>();
    run->clock.fixed = Sep1996;
    run->scan.LastStamp = Sep20;
    ConfigureWitness(run->tables, "x 1", nullptr);
    test::ReadyToScan(*run);
    std::vector<char> buffer = {'x', ' ', '1', '\0'};
    buffer.insert(buffer.end(), spare, spare + std::strlen(spare));
    buffer.resize(4 + LineSlack, '\0');
    ScanLogLine(run->scan, run->account, ScanRulesOf(*run), buffer.data());
    EXPECT_EQ(run->scan.LastStamp, Sep20) << spare;
    EXPECT_EQ(run->account.OpenInterval.event, NoEvent) << spare;
  }
}

TEST(ScanLogLine, DatedLayoutShapes) {
  const Case cases[] = {
      {"20 sEP 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 SEP 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 Sex 14:23:45 text\n", Earlier, Earlier, nullptr},
      // Bytes that are no letters match only themselves, the high bit too.
      {"20 S\xc5p 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20 Se\xf0 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20 Se\x10 14:23:45 text\n", Earlier, Earlier, nullptr},
      // The seconds run over all their digits.
      {"20 Sep 14:23:045 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 Sep 14:23:0000000000045 text\n",
       Earlier,
       {96, 8, 20, 14, 23, 45},
       "text\n"},
      {"20 Sep 14:23:99999999999 text\n", Earlier, Earlier, nullptr},
      {"020 Sep 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20/009 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      // Only a blank after the day selects the month-name layout.
      {"20\tSep 14:23:45 text\n", Earlier, Earlier, nullptr},
      // The places after the hour's and minute's first digits are not
      // examined.
      {"20 Sep 1x:2y:45 text\n", Earlier, {96, 8, 20, 1, 2, 45}, "text\n"},
      {"20 Sep 14:23:60 text\n", Earlier, Earlier, nullptr},
      {"20 Sep 12:34:Ab text\n", Earlier, Earlier, nullptr},
      {"20 Sep 24:00:00 text\n", Earlier, Earlier, nullptr},
      {"20 Sep 14:23:45\ttext\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 Sep 14:23:45\n", Earlier, {96, 8, 20, 14, 23, 45}, nullptr},
      {"20 Sep 14:23:45", Earlier, {96, 8, 20, 14, 23, 45}, nullptr},
      {"20 Sep\n", Earlier, Earlier, nullptr},
      {"20 Sep 14:23\n", Earlier, Earlier, nullptr},
      // Any day is taken as it stands.
      {"00 Sep 10:00:00 x\n", Earlier, {96, 8, 0, 10, 0, 0}, "x\n"},
      {"31 Sep 10:00:00 x\n", Earlier, {96, 8, 31, 10, 0, 0}, "x\n"},
      {"20/9 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20/x9 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20/09\n", Earlier, Earlier, nullptr},
      // Whatever stands between the month and the time is passed over; the
      // event text search then starts on the blank before the time.
      {"20/09 at 14:23:45 text\n",
       Earlier,
       {96, 8, 20, 14, 23, 45},
       "14:23:45 text\n"},
      // Only the three characters three places after the day's first digit
      // name the month; the search for the event text starts eight places
      // after that digit.
      {"20 Sept 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 Sep   14:23:45 text\n",
       Earlier,
       {96, 8, 20, 14, 23, 45},
       "14:23:45 text\n"},
      // A month number outside 1 to 12 makes no date.
      {"20/00 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20/13 14:23:45 text\n", Earlier, Earlier, nullptr},
      {"20/12 10:00:00 x\n", Earlier, {96, 11, 20, 10, 0, 0}, "x\n", Mar1997},
      {"20/03 10:00:00 x\n", Earlier, {97, 2, 20, 10, 0, 0}, "x\n", Mar1997},
      {"31/12 23:59:59 x\n", Earlier, {95, 11, 31, 23, 59, 59}, "x\n"},
      // The year of the clock past 1999.
      {"20 Dec 10:00:00 x\n",
       Earlier,
       {99, 11, 20, 10, 0, 0},
       "x\n",
       {1, 1, 2000}},
      {"20 Jan 10:00:00 x\n",
       Earlier,
       {100, 0, 20, 10, 0, 0},
       "x\n",
       {1, 1, 2000}},
      {"20 Mar 10:00:00 x\n",
       Earlier,
       {123, 2, 20, 10, 0, 0},
       "x\n",
       {31, 12, 2023}},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The event text follows the first blank or tab from the search start (the
// first digit of a time-only line, eight places after the first digit of a
// dated one). Inside the time field only the places that its shape leaves
// untested can hold that blank; one of them before the search start does
// not count.
TEST(ScanLogLine, EventTextSearchThroughTheTimeField) {
  const Case cases[] = {
      // Time-only: the place after the minute's first digit.
      {"14:2 :45 x\n", Earlier, {96, 7, 3, 14, 2, 45}, ":45 x\n"},
      {"14:2\t:45 x\n", Earlier, {96, 7, 3, 14, 2, 45}, ":45 x\n"},
      {"14:23:45 x\n", Earlier, {96, 7, 3, 14, 23, 45}, "x\n"},
      // Dated: the places after the hour's and the minute's first digits.
      {"20 Sep 1 :23:45 text\n",
       Earlier,
       {96, 8, 20, 1, 23, 45},
       ":23:45 text\n"},
      {"20 Sep 14:2 :45 text\n", Earlier, {96, 8, 20, 14, 2, 45}, ":45 text\n"},
      {"20 Sep 1\t:2 :45 text\n",
       Earlier,
       {96, 8, 20, 1, 2, 45},
       ":2 :45 text\n"},
      // A three-digit day moves the search start past the first open place.
      {"120/9 1 :23:45 x\n", Earlier, {96, 8, 120, 1, 23, 45}, "x\n"},
      {"120/9 14:2 :45 x\n", Earlier, {96, 8, 120, 14, 2, 45}, ":45 x\n"},
      // A search start before the time field finds the blanks before it.
      {"1/2      14:23:45 text\n",
       Earlier,
       {96, 1, 1, 14, 23, 45},
       "14:23:45 text\n"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ScanLogLine, HeaderDates) {
  const Case cases[] = {
      {" ----- 29 Feb 1996\n", Earlier, Earlier, nullptr},
      {" ----- 29 Feb 00\n", Earlier, Earlier, nullptr},
      {" ----- 28 Feb 00\n", Earlier, {100, 1, 28, 0, 0, 0}, nullptr},
      {" ----- 20 Sept 1996\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep\t1996\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep\n", Earlier, Earlier, nullptr},
      {" ----- 20 SEP 96\n", Earlier, {96, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20   Sep   96\n", Earlier, {96, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep +96\n", Earlier, {96, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 31 Apr 96\n", Earlier, Earlier, nullptr},
      {" ----- 30 Apr 96\n", Earlier, {96, 3, 30, 0, 0, 0}, nullptr},
      {" ----- 0 Sep 96\n", Earlier, Earlier, nullptr},
      {" ----- 20\n", Earlier, Earlier, nullptr},
      {" ----- 20-Sep-96\n", Earlier, Earlier, nullptr},
      {" ----- no date here\n", Earlier, Earlier, nullptr},
      // The first character may be anything, and the date may follow the
      // hyphens at once.
      {"x-----20 Sep 96 CONNECT\n", Earlier, {96, 8, 20, 0, 0, 0}, nullptr},
      // A header never counts as a timed line, nor reports an event.
      {"------ 20 Sep 96 14:23:45 text\n",
       Earlier,
       {96, 8, 20, 0, 0, 0},
       nullptr},
      {"------ 14:23:45 text\n", Earlier, Earlier, nullptr},
      // Years: 1980 to 2099, and one or two digits for 2000 to 2079.
      {" ----- 20 Sep 1979\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep 1980\n", Earlier, {80, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 80\n", Earlier, {80, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 99\n", Earlier, {99, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 100\n", Earlier, {100, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 2000\n", Earlier, {100, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 00\n", Earlier, {100, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 0\n", Earlier, {100, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 04\n", Earlier, {104, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 79\n", Earlier, {179, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 2001\n", Earlier, {101, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 2099\n", Earlier, {199, 8, 20, 0, 0, 0}, nullptr},
      {" ----- 20 Sep 2100\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep 1900\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep 1901\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep 004\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep 101\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep -5\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep xx\n", Earlier, Earlier, nullptr},
      {" ----- 20 Sep \n", Earlier, Earlier, nullptr},
      // The date already held keeps the time of day; another resets it.
      {"----------  Fri 20 Sep 1996, start\n",
       {96, 8, 20, 14, 23, 45},
       {96, 8, 20, 14, 23, 45},
       nullptr},
      {"----------  Fri 20 Sep 1996, start\n",
       {96, 7, 3, 14, 23, 45},
       {96, 8, 20, 0, 0, 0},
       nullptr},
      {"----------  Fri 20 Sep 1996, start\n",
       {97, 8, 20, 14, 23, 45},
       {96, 8, 20, 0, 0, 0},
       nullptr},
      {"----------  Fri 20 Sep 1996, start\n",
       {96, 9, 20, 14, 23, 45},
       {96, 8, 20, 0, 0, 0},
       nullptr},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ScanLogLine, CutoffDate) {
  const Case cases[] = {
      // Compared by year, then month, then day.
      {"16 Aug 10:00:00 x\n",
       Earlier,
       {96, 7, 16, 10, 0, 0},
       nullptr,
       Sep1996,
       Sep15},
      {"01 Oct 10:00:00 x\n",
       Earlier,
       {95, 9, 1, 10, 0, 0},
       nullptr,
       Sep1996,
       Sep15},
      {"14 Sep 23:59:59 x\n",
       Earlier,
       {96, 8, 14, 23, 59, 59},
       nullptr,
       Sep1996,
       Sep15},
      {"16 Sep 00:00:00 x\n",
       Earlier,
       {96, 8, 16, 0, 0, 0},
       "x\n",
       Sep1996,
       Sep15},
      {"01 Jan 10:00:00 x\n",
       Earlier,
       {96, 0, 1, 10, 0, 0},
       "x\n",
       Sep1996,
       {95, 11, 31}},
      {"31 Dec 10:00:00 x\n",
       Earlier,
       {95, 11, 31, 10, 0, 0},
       "x\n",
       Sep1996,
       {95, 11, 31}},
      {"20/09 10:00:00 x\n",
       Earlier,
       {96, 8, 20, 10, 0, 0},
       "x\n",
       Sep1996,
       {96, 8, 20}},
      // A cut-off day past the end of its month (a negative /d).
      {"20 Sep 10:00:00 x\n",
       Earlier,
       {96, 8, 20, 10, 0, 0},
       nullptr,
       Sep1996,
       {96, 8, 25}},
      // Time-only lines are judged by the date that they find.
      {"10:00:00 x\n",
       {96, 8, 14, 9, 0, 0},
       {96, 8, 14, 10, 0, 0},
       nullptr,
       Sep1996,
       Sep15},
      {"10:00:00 x\n",
       {96, 8, 15, 9, 0, 0},
       {96, 8, 15, 10, 0, 0},
       "x\n",
       Sep1996,
       Sep15},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Today's date is asked for every dated line, so a run that passes midnight
// or a month's end infers the year from the date of each line.
TEST(ScanLogLine, YearFromTodayOfEachLine) {
  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = Date{30, 11, 1996};
  Scan(*run, "20 Dec 10:00:00 x\n");
  EXPECT_EQ(run->scan.LastStamp, (LogTime{95, 11, 20, 10, 0, 0}));
  run->clock.fixed = Date{1, 12, 1996};
  Scan(*run, "20 Dec 10:00:00 x\n");
  EXPECT_EQ(run->scan.LastStamp, (LogTime{96, 11, 20, 10, 0, 0}));
}

// The state carries from line to line: a header, then time-only lines that
// take its date, then a dated line that replaces it, then time-only lines
// that keep it past midnight.
TEST(ScanLogLine, TimeOnlyLinesKeepTheLastDate) {
  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = Sep1996;
  const struct {
    const char* line;
    LogTime after;
  } steps[] = {
      {"23:00:00 before any date\n", Unset},
      {" ----- 18 Sep 96\n", {96, 8, 18, 0, 0, 0}},
      {"23:00:00 late\n", {96, 8, 18, 23, 0, 0}},
      {"19 Sep 08:00:00 early\n", {96, 8, 19, 8, 0, 0}},
      {"23:59:59 late\n", {96, 8, 19, 23, 59, 59}},
      {"00:00:10 after midnight\n", {96, 8, 19, 0, 0, 10}},
      {" ----- 19 Sep 96\n", {96, 8, 19, 0, 0, 10}},
      {"no digits at all\n", {96, 8, 19, 0, 0, 10}},
      {"20/09 01:00:00 next day\n", {96, 8, 20, 1, 0, 0}},
  };
  for (const auto& s : steps) {
    Scan(*run, s.line);
    EXPECT_EQ(run->scan.LastStamp, s.after) << s.line;
  }
}

// Configured layouts come after the header test and before the built-in
// layouts: the first one that accepts decides the line.
TEST(ScanLogLine, ConfiguredLayouts) {
  constexpr Date Jan1997{2, 1, 1997};
  constexpr Date Dec1996{31, 12, 1996};
  const Formats mgetty = {"%m/%d %T %^ "};
  {
    const Case cases[] = {
        // Month first, as the layout says, where the built-in numeric
        // layout would read 7 March.
        {"07/03 10:00:00 yS1  send: ATA\n",
         Unset,
         {96, 6, 3, 10, 0, 0},
         "send: ATA\n"},
        // Lines it refuses go on to the built-in layouts unchanged.
        {"+ 20 Sep 14:23:45  text\n",
         Earlier,
         {96, 8, 20, 14, 23, 45},
         "text\n"},
        {"14:23:45 Connect\n", Sep20, {96, 8, 20, 14, 23, 45}, "Connect\n"},
        {"13/03 10:00:00 yS1 x\n", Earlier, {96, 2, 13, 10, 0, 0}, "yS1 x\n"},
        {"no digits\n", Earlier, Earlier, nullptr},
        // The header test comes first, whatever a layout would make of the
        // line.
        {"-----09/20 10:00:00 yS1 x\n", Earlier, Earlier, nullptr},
        // Year inference as the built-in dated lines: a later month than
        // today's is last year's, the same month this year's.
        {"12/31 23:59:59 yS1 x\n",
         Unset,
         {96, 11, 31, 23, 59, 59},
         "x\n",
         Jan1997},
        {"01/02 00:00:01 yS1 x\n", Unset, {97, 0, 2, 0, 0, 1}, "x\n", Jan1997},
        {"01/31 00:00:01 yS1 x\n", Unset, {97, 0, 31, 0, 0, 1}, "x\n", Jan1997},
        {"01/01 00:00:01 yS1 x\n", Unset, {96, 0, 1, 0, 0, 1}, "x\n", Dec1996},
        // The day is taken as written.
        {"02/31 10:00:00 yS1 x\n", Unset, {96, 1, 31, 10, 0, 0}, "x\n"},
        // The cut-off: the stamp moves, the event is dropped; the cut-off
        // day itself passes.
        {"09/14 10:00:00 yS1 x\n",
         Earlier,
         {96, 8, 14, 10, 0, 0},
         nullptr,
         Sep1996,
         Sep15},
        {"09/15 10:00:00 yS1 x\n",
         Earlier,
         {96, 8, 15, 10, 0, 0},
         "x\n",
         Sep1996,
         Sep15},
        // Event text right after the format may be the line's end (where
        // no fragment but a line feed can match).
        {"09/15 10:00:00 yS1\n", Earlier, {96, 8, 15, 10, 0, 0}, "\n"},
        {"09/15 10:00:00 yS1", Earlier, {96, 8, 15, 10, 0, 0}, nullptr},
    };
    RunCases(std::begin(cases), std::end(cases), mgetty);
  }
  {
    // A year written in the line is taken as written, also around New
    // Year; %y's 00..79 are the 2000s.
    const Case cases[] = {
        {"31 Dec 96 23:59:59 x\n",
         Unset,
         {96, 11, 31, 23, 59, 59},
         "x\n",
         Jan1997},
        {"31 Dec 97 23:59:59 x\n",
         Unset,
         {97, 11, 31, 23, 59, 59},
         "x\n",
         Jan1997},
        {"01 Jan 05 00:00:00 x\n", Unset, {105, 0, 1, 0, 0, 0}, "x\n", Dec1996},
        {"2024.12.31 23:59:59 x\n",
         Unset,
         {124, 11, 31, 23, 59, 59},
         "x\n",
         Jan1997},
        {"1999.01.01 00:00:00 x\n", Unset, {99, 0, 1, 0, 0, 0}, "x\n", Dec1996},
    };
    RunCases(std::begin(cases), std::end(cases),
             {"%d %b %y %T ", "%Y.%m.%d %T "});
  }
  {
    // A time-only layout needs a date: before any, the next layout is
    // tried, and then the built-in ones. The first that accepts wins,
    // even where a later one would read more.
    const Formats layouts = {"%^ %R", "%^ %d:%m %R"};
    const Case cases[] = {
        {"x 20:09 10:20 text\n", Sep20, {96, 8, 20, 20, 9, 0}, "10:20 text\n"},
        {"x 20:09 10:20 text\n", Unset, {96, 8, 20, 10, 20, 0}, "text\n"},
        {"x 20:09 10 text\n", Unset, Unset, nullptr},
        // With a date held, the time alone moves, past the cut-off too.
        {"x 10:20 text\n",
         Earlier,
         {96, 7, 3, 10, 20, 0},
         nullptr,
         Sep1996,
         Sep15},
        {"x 10:20 text\n",
         {96, 8, 15, 1, 2, 3},
         {96, 8, 15, 10, 20, 0},
         "text\n",
         Sep1996,
         Sep15},
    };
    RunCases(std::begin(cases), std::end(cases), layouts);
  }
  {
    // The twelve-hour clock: 12a is midnight, 12p noon.
    const Case cases[] = {
        {"@  12:05a  Fri Sep 20 1996  Node 1\n",
         Unset,
         {96, 8, 20, 0, 5, 0},
         "Node 1\n"},
        {"@  12:05p  Fri Sep 20 1996  Node 1\n",
         Unset,
         {96, 8, 20, 12, 5, 0},
         "Node 1\n"},
        {"@- 01:10p  T: 5\n", Sep20, {96, 8, 20, 13, 10, 0}, "T: 5\n"},
        {"@- 01:10p  T: 5\n", Unset, Unset, nullptr},
    };
    RunCases(std::begin(cases), std::end(cases),
             {"@ %I:%M%p %a %b %d %Y ", "@- %I:%M%p "});
  }
}

// Layouts that refuse every line leave the built-in reading as it was.
TEST(ScanLogLine, RefusingLayoutsChangeNothing) {
  const Case cases[] = {
      {"----------  Fri 20 Sep 1996, start\n", Earlier, Sep20, nullptr},
      {"14:23:45 Connect\n", Unset, Unset, nullptr},
      {"14:23:45 Connect\n", Sep20, {96, 8, 20, 14, 23, 45}, "Connect\n"},
      {"! 14:23:45   text\n", Sep20, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"+ 20 Sep 14:23:45  text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20/09 14:23:45 text\n", Earlier, {96, 8, 20, 14, 23, 45}, "text\n"},
      {"20 Sep    14:23:45 text\n",
       Earlier,
       {96, 8, 20, 14, 23, 45},
       "14:23:45 text\n"},
      {"24:00:00 text\n", Earlier, Earlier, nullptr},
  };
  RunCases(std::begin(cases), std::end(cases));
  RunCases(std::begin(cases), std::end(cases),
           {"Q%R", "%d %b %y %T", "%^ %H:%M:%S.", "%d/%m %T %%"});
}

}  // namespace
}  // namespace quendrax
