// Reading timestamps with configured layouts: every directive on lines it
// accepts and lines it refuses (digit counts, ranges, names, the stops of
// %^, blank runs of none and of several), the twelve-hour clock, the years,
// and where the event text begins.

#include "scan/read_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "input/line_reader.h"

namespace quendrax {

namespace {

constexpr int Refused = -1;
constexpr int32_t NoZone = INT32_MIN;

struct Case {
  const char* format;
  const char* line;
  int textAt;  // where the event text begins, or Refused
  int32_t year = -1;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t zone = NoZone;  // minutes east of UTC that %z read, or NoZone
};

// Reads `line` from a buffer of exactly its size and the reader's spare
// bytes, so that a read past them is caught by the address sanitizer.
void Check(const Case& c) {
  const std::string label = testing::PrintToString(std::string(c.format)) +
                            " on " +
                            testing::PrintToString(std::string(c.line));
  Layout layout;
  ASSERT_TRUE(CompileLayout(c.format, layout)) << label;
  const std::string line = c.line;
  std::vector<char> exact(line.begin(), line.end());
  exact.push_back('\0');
  exact.resize(exact.size() + LineSlack, '\x7f');
  StampReading r;
  const bool accepted = ReadLayout(layout, exact.data(), r);
  ASSERT_EQ(accepted, c.textAt != Refused) << label;
  // The plain twin, without the fused clock, reads every line alike.
  StampReading byPieces;
  ASSERT_EQ(ReadLayoutByPieces(layout, exact.data(), byPieces), accepted)
      << label;
  if (!accepted) return;
  EXPECT_EQ(byPieces, r) << label;
  EXPECT_EQ(r.text, exact.data() + c.textAt) << label;
  StampReading want;
  want.dated = layout.dated;
  want.year = c.year;
  want.month = c.month;
  want.day = c.day;
  want.time = TimeOfDay{c.hour, c.minute, c.second};
  want.text = r.text;
  want.zoned = c.zone != NoZone;
  want.zoneMinutes = want.zoned ? c.zone : 0;
  EXPECT_EQ(r, want) << label;
}

TEST(ReadLayout, DateFields) {
  const Case cases[] = {
      // %d and %e: one or two digits, 1..31, greedy.
      {"%d.%m %R", "7.3 10:20 x", 10, -1, 2, 7, 10, 20},
      {"%d.%m %R", "07.03 10:20 x", 12, -1, 2, 7, 10, 20},
      {"%d.%m %R", "31.12 10:20 x", 12, -1, 11, 31, 10, 20},
      {"%d.%m %R", "0.3 10:20 x", Refused},
      {"%d.%m %R", "32.3 10:20 x", Refused},
      {"%d.%m %R", "123.3 10:20 x", Refused},  // %d takes 12, then '3'
      {"%d%m %R", "123 10:20 x", 10, -1, 2, 12, 10, 20},
      {"%e %b %R", "5 Mar 10:20 x", 12, -1, 2, 5, 10, 20},
      {"%d.%m %R", ".3 10:20 x", Refused},
      // %m: 1..12.
      {"%m/%d %T", "04/13 06:14:40 x", 15, -1, 3, 13, 6, 14, 40},
      {"%m/%d %T", "12/31 06:14:40 x", 15, -1, 11, 31, 6, 14, 40},
      {"%m/%d %T", "13/01 06:14:40 x", Refused},
      {"%m/%d %T", "00/01 06:14:40 x", Refused},
      // %b: any case, three letters.
      {"%b %d %T", "apr 13 06:15:01 x", 16, -1, 3, 13, 6, 15, 1},
      {"%b %d %T", "DEC 13 06:15:01 x", 16, -1, 11, 13, 6, 15, 1},
      {"%b %d %T", "Sept 13 06:15:01 x", Refused},
      {"%b %d %T", "Ap", Refused},
      {"%b %d %T", "Xyz 13 06:15:01 x", Refused},
      // %y: exactly two digits; 00..79 are 2000..2079, 80..99 the 1900s.
      {"%d %b %y %T", "14 Mar 98 02:10:05 x", 19, 98, 2, 14, 2, 10, 5},
      {"%d %b %y %T", "14 Mar 00 02:10:05 x", 19, 100, 2, 14, 2, 10, 5},
      {"%d %b %y %T", "14 Mar 79 02:10:05 x", 19, 179, 2, 14, 2, 10, 5},
      {"%d %b %y %T", "14 Mar 80 02:10:05 x", 19, 80, 2, 14, 2, 10, 5},
      {"%d %b %y %T", "14 Mar 9 02:10:05 x", Refused},
      {"%d %b %y %T", "14 Mar 1998 02:10:05 x", Refused},
      // %Y: exactly four digits, 1980..2099.
      {"%Y.%m.%d %T", "2020.10.03 20:21:19 x", 20, 120, 9, 3, 20, 21, 19},
      {"%Y.%m.%d %T", "1980.01.01 00:00:00 x", 20, 80, 0, 1, 0, 0, 0},
      {"%Y.%m.%d %T", "2099.12.31 23:59:59 x", 20, 199, 11, 31, 23, 59, 59},
      {"%Y.%m.%d %T", "1979.12.31 23:59:59 x", Refused},
      {"%Y.%m.%d %T", "2100.01.01 00:00:00 x", Refused},
      {"%Y.%m.%d %T", "202.10.03 20:21:19 x", Refused},
      // %F is %Y-%m-%d.
      {"%F %R", "2024-6-1 08:09 x", 15, 124, 5, 1, 8, 9},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ReadLayout, TimeFields) {
  const Case cases[] = {
      // %H: one or two digits, 0..23.
      {"%H:%M ", "9:05 x", 5, -1, 0, 0, 9, 5},
      {"%H:%M ", "23:59 x", 6, -1, 0, 0, 23, 59},
      {"%H:%M ", "0:00 x", 5, -1, 0, 0, 0, 0},
      {"%H:%M ", "24:00 x", Refused},
      {"%H:%M ", "123:00 x", Refused},
      {"%H:%M ", ":00 x", Refused},
      // %M and %S: exactly two digits, 0..59; no %S gives second 0.
      {"%H:%M ", "10:5 x", Refused},
      {"%H:%M ", "10:60 x", Refused},
      {"%H:%M:%S ", "10:05:59 x", 9, -1, 0, 0, 10, 5, 59},
      {"%H:%M:%S ", "10:05:60 x", Refused},
      {"%H:%M:%S ", "10:05:7 x", Refused},
      {"%T", "10:05:07", 8, -1, 0, 0, 10, 5, 7},
      {"%T", "10:05:078", 8, -1, 0, 0, 10, 5, 7},  // text begins at the 8
      {"%T ", "10:05:0", Refused},
      {"%T ", "24:05:07 x", Refused},
      {"%T ", "10:60:07 x", Refused},
      // The clock's separators are taken as written: ':' is no '.'.
      {"%H:%M.%S ", "14:23:45 x", Refused},
      {"%H:%M.%S ", "14:23.45 x", 9, -1, 0, 0, 14, 23, 45},
      {"%H.%M:%S ", "14:23:45 x", Refused},
      {"%H.%M:%S ", "14.23:45 x", 9, -1, 0, 0, 14, 23, 45},
      // Fields in another order, or another field between the colons.
      {"%H:%S:%M ", "10:05:07 x", 9, -1, 0, 0, 10, 7, 5},
      {"%M %H:%L:%S ", "30 10:05:07 x", 12, -1, 0, 0, 10, 30, 7},
      {"%H:%M:%L ", "10:05:07 x", 9, -1, 0, 0, 10, 5, 0},
      // %I with %p: 12a is 0 h, 12p is 12 h, 1p is 13 h; a, p, am, pm in
      // any case, "m" taken when it is there.
      {"%I:%M%p ", "12:00a x", 7, -1, 0, 0, 0, 0},
      {"%I:%M%p ", "12:30p x", 7, -1, 0, 0, 12, 30},
      {"%I:%M%p ", "1:15p x", 6, -1, 0, 0, 13, 15},
      {"%I:%M%p ", "11:59PM x", 8, -1, 0, 0, 23, 59},
      {"%I:%M%p ", "02:15am x", 8, -1, 0, 0, 2, 15},
      {"%I:%M%p ", "02:15Am x", 8, -1, 0, 0, 2, 15},
      {"%I:%M%p ", "02:15amx", 7, -1, 0, 0, 2, 15},
      {"%I:%M%p ", "02:15pmm", 7, -1, 0, 0, 14, 15},
      {"%I:%M%p ", "02:15x", Refused},
      {"%I:%M%p ", "02:15", Refused},
      {"%I:%M%p ", "0:15a x", Refused},
      {"%I:%M%p ", "13:15a x", Refused},
      {"%p %I:%M", "pm 3:07 x", 8, -1, 0, 0, 15, 7},
      // %a: a weekday, any case, not a date field.
      {"%a %R", "fri 10:20 x", 10, -1, 0, 0, 10, 20},
      {"%a %R", "SAT 10:20 x", 10, -1, 0, 0, 10, 20},
      {"%a %R", "Fry 10:20 x", Refused},
      {"%a %R", "Fr", Refused},
      // %L: one or more digits.
      {"%R.%L ", "10:20.5 x", 8, -1, 0, 0, 10, 20},
      {"%R.%L ", "10:20.0123456789 x", 17, -1, 0, 0, 10, 20},
      {"%R.%L ", "10:20. x", Refused},
      // %z: Z or z, or a sign and the hours, perhaps with minutes, within
      // 14 hours (scan/read_zone.h); where it stands in the format does not
      // matter.
      {"%d.%m %R%z ", "7.3 10:20Z x", 11, -1, 2, 7, 10, 20, 0, 0},
      {"%d.%m %R%z ", "7.3 10:20z x", 11, -1, 2, 7, 10, 20, 0, 0},
      {"%d.%m %R%z ", "7.3 10:20+02:00 x", 16, -1, 2, 7, 10, 20, 0, 120},
      {"%d.%m %R%z ", "7.3 10:20-0530 x", 15, -1, 2, 7, 10, 20, 0, -330},
      {"%d.%m %R%z ", "7.3 10:20+09 x", 13, -1, 2, 7, 10, 20, 0, 540},
      {"%d.%m %R%z ", "7.3 10:20-14:00 x", 16, -1, 2, 7, 10, 20, 0, -840},
      {"%z %d.%m %R ", "+01:00 7.3 10:20 x", 17, -1, 2, 7, 10, 20, 0, 60},
      {"%d.%m %R%z ", "7.3 10:20+14:30 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20+99:99 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20+01:60 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20+2:00 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20+02: x", Refused},
      {"%d.%m %R%z ", "7.3 10:20+02:0 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20 x", Refused},
      {"%d.%m %R%z ", "7.3 10:20 UTC x", Refused},
      {"%d.%m %R %z ", "7.3 10:20 UTC x", Refused},
      // The fused clock of %T is followed by the zone.
      {"%d.%m %T%z ", "07.03 10:20:30+01:00 x", 21, -1, 2, 7, 10, 20, 30, 60},
      {"%d %b %T%z ", "07 Mar 10:20:30-01 x", 19, -1, 2, 7, 10, 20, 30, -60},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ReadLayout, BlanksSkipsAndBytes) {
  const Case cases[] = {
      // A run of blanks in the format takes none, one or several blanks
      // and tabs.
      {"%R x", "10:20x y", 7, -1, 0, 0, 10, 20},
      {"%R x", "10:20 \t  x y", 11, -1, 0, 0, 10, 20},
      // %^ stops at a blank, a tab, the line feed or the line's end, and at
      // the ordinary byte after it in the format.
      {"%^ %R", "+ 10:20 x", 8, -1, 0, 0, 10, 20},
      {"%^ %R", "10:20 x", Refused},  // the skip took the time
      {"%^ %R", " 10:20 x", 7, -1, 0, 0, 10, 20},
      {"%^ %R", "ab\t10:20 x", 9, -1, 0, 0, 10, 20},
      {"%R %^", "10:20 abc\n", 9, -1, 0, 0, 10, 20},
      {"%R %^", "10:20 abc", 9, -1, 0, 0, 10, 20},
      {"%R [%^] ", "10:20 [2751] incoming", 13, -1, 0, 0, 10, 20},
      {"%R [%^] ", "10:20 [] x", 9, -1, 0, 0, 10, 20},
      {"%R [%^] ", "10:20 [27 51] x", Refused},  // stopped at the blank
      {"%R %^: ", "10:20 pppd[4545]: Connect", 18, -1, 0, 0, 10, 20},
      {"%R %^x", "10:20 abxcd", 9, -1, 0, 0, 10, 20},  // first x stops it
      // After %^, a directive or %% gives no stop byte: "%^%%" skips the
      // percent sign too and then needs one.
      {"%R %^%%", "10:20 ab%cd", Refused},
      {"%R %^%%", "10:20 ab% cd", Refused},
      {"%^%R", "10:20", Refused},
      // Ordinary bytes match themselves exactly; %% is a percent sign.
      {"%R%%", "10:20%x", 6, -1, 0, 0, 10, 20},
      {"%R%%", "10:20x", Refused},
      {"@ %R", "@10:20 x", 7, -1, 0, 0, 10, 20},
      {"@ %R", "A 10:20 x", Refused},
      {"[%R]", "[10:20", Refused},
      // The event text starts after the match and any blanks or tabs; no
      // blank is needed, and it may be the line's end.
      {"%R]", "10:20]text", 6, -1, 0, 0, 10, 20},
      {"%R", "10:20 \t text\n", 8, -1, 0, 0, 10, 20},
      {"%R", "10:20\n", 5, -1, 0, 0, 10, 20},
      {"%R", "10:20  ", 7, -1, 0, 0, 10, 20},
      // The format matches from the line's first character.
      {"%R", " 10:20", Refused},
  };
  for (const Case& c : cases) Check(c);
}

// The fused clock takes the five pieces of "%H:%M:%S" at once exactly
// where the line holds a clock of two digits to each field; everywhere
// else the pieces are read one by one. Out of range or not is for
// ReadLayout to judge. The bytes after the line's end, here digits and
// colons, decide nothing.
TEST(ReadFusedClock, TakesTheCommonClockOfPercentT) {
  struct FusedCase {
    const char* format;
    const char* atHour;  // the line from the hour's place on
    bool fused;
    TimeOfDay clock{};
  };
  const FusedCase cases[] = {
      {"%T", "10:05:07", true, {10, 5, 7}},
      {"%H:%M:%S ", "23:59:59 x", true, {23, 59, 59}},
      {"x %T x", "00:00:00 x", true, {0, 0, 0}},
      {"%T", "24:61:99", true, {24, 61, 99}},
      {"%T.%L", "10:05:07.5", true, {10, 5, 7}},
      {"%T", "1:05:07 x", false},
      {"%T", "10:5:07 x", false},
      {"%T", "10:05:7 x", false},
      {"%T", "10-05-07", false},
      {"%T", "10:05:0", false},
      {"%T", "", false},
      {"%H:%M.%S", "10:05:07", false},
      {"%H.%M:%S", "10:05:07", false},
      {"%H:%S:%M", "10:05:07", false},
      {"%M %H:%L:%S", "10:05:07", false},
      {"%H:%M:%L", "10:05:07", false},
      {"%H:%M:", "10:05:07", false},
      {"%R", "10:05:07", false},
  };
  for (const FusedCase& c : cases) {
    const std::string label = testing::PrintToString(std::string(c.format)) +
                              " at " +
                              testing::PrintToString(std::string(c.atHour));
    Layout layout;
    ASSERT_TRUE(CompileLayout(c.format, layout)) << label;
    size_t hour = 0;
    while (layout.pieces[hour].kind != PieceKind::Hour) ++hour;
    std::string line = c.atHour;
    line.push_back('\0');
    line.append(LineSlack, ':');
    for (size_t k = line.size() - LineSlack; k < line.size(); k += 3) {
      line[k] = '5';
    }
    TimeOfDay clock;
    ASSERT_EQ(ReadFusedClock(layout, hour, line.c_str(), clock), c.fused)
        << label;
    if (c.fused) {
      EXPECT_EQ(clock, c.clock) << label;
    }
  }
}

// "%d %b %T" with two digits to the day and one blank between the fields
// is read in two words (the day and name, then the clock at the hour); any
// other spelling of the same fields goes through the pieces, which give
// the same stamp, or refuse the line, as Check shows on every row.
TEST(ReadFusedDate, TakesDayNameAndClockOfTwoWords) {
  struct FusedCase {
    const char* format;
    const char* atDay;  // the line from the day's place on
    bool fused;
    int32_t day = 0;
    int32_t month = 0;
    TimeOfDay clock{};
  };
  const FusedCase cases[] = {
      {"%^ %d %b %T [%k] ", "06 Jan 00:00:31 [53151] call", true, 6, 0,
       {0, 0, 31}},
      {"%d %b %T", "31 dEC 23:59:59", true, 31, 11, {23, 59, 59}},
      {"%d %b %T", "00 Sep 24:61:99", true, 0, 8, {24, 61, 99}},
      {"%e %b %T", "20 Sep 14:23:45", true, 20, 8, {14, 23, 45}},
      {"%d %b %T", "6 Jan 00:00:31", false},     // one digit to the day
      {"%d %b %T", "06  Jan 00:00:31", false},   // two blanks
      {"%d %b %T", "06\tJan 00:00:31", false},   // a tab
      {"%d %b %T", "06 Jan  00:00:31", false},   // two blanks before the hour
      {"%d %b %T", "06 Jax 00:00:31", false},    // no month's name
      {"%d %b %T", "06 Jan 0:00:31 x", false},   // one digit to the hour
      {"%d %b %T", "06 Jan 00:0:31 x", false},   // one digit to the minute
      {"%d %b %T", "06 Jan 00:00", false},       // the line ends
      {"%d %b %R", "06 Jan 00:00:31", false},    // no second: no fused clock
      {"%d %b %H.%M.%S", "06 Jan 00.00.31", false},
      {"%d-%b %T", "06-Jan 00:00:31", false},    // not blanks between
      {"%d %b %y %T", "06 Jan 96 00:00:31", false},
  };
  for (const FusedCase& c : cases) {
    const std::string label = testing::PrintToString(std::string(c.format)) +
                              " at " +
                              testing::PrintToString(std::string(c.atDay));
    Layout layout;
    ASSERT_TRUE(CompileLayout(c.format, layout)) << label;
    size_t day = 0;
    while (layout.pieces[day].kind != PieceKind::Day) ++day;
    std::string line = c.atDay;
    line.push_back('\0');
    line.append(LineSlack, '5');
    int32_t dayOfMonth = -1;
    int32_t month = -1;
    TimeOfDay clock;
    ASSERT_EQ(ReadFusedDate(layout, day, line.c_str(), dayOfMonth, month,
                            clock),
              c.fused)
        << label;
    if (c.fused) {
      EXPECT_EQ(dayOfMonth, c.day) << label;
      EXPECT_EQ(month, c.month) << label;
      EXPECT_EQ(clock, c.clock) << label;
    }
  }
  // The same lines whole, through ReadLayout and its twin.
  const Case lines[] = {
      {"%d %b %T", "06 Jan 00:00:31 x", 16, -1, 0, 6, 0, 0, 31},
      {"%d %b %T", "6 Jan 00:00:31 x", 15, -1, 0, 6, 0, 0, 31},
      {"%d %b %T", "06  Jan\t00:00:31 x", 17, -1, 0, 6, 0, 0, 31},
      {"%d %b %T", "06 Jan 0:00:31 x", 15, -1, 0, 6, 0, 0, 31},
      {"%d %b %T", "32 Jan 00:00:31 x", Refused},
      {"%d %b %T", "00 Jan 00:00:31 x", Refused},
      {"%d %b %T", "06 Jan 24:00:31 x", Refused},
      {"%d %b %T", "06 Jan 23:60:31 x", Refused},
      {"%d %b %T", "06 Jan 00:00", Refused},
  };
  for (const Case& c : lines) Check(c);
}

// The session key: what %k passes over, by the stop rules of %^.
TEST(ReadLayout, TheSessionKey) {
  struct KeyCase {
    const char* format;
    const char* line;
    const char* key;  // nullptr: the line is refused
  };
  const KeyCase cases[] = {
      {"%^ %d %b %T [%k] ", "+ 06 Jan 00:00:31 [53151] call", "53151"},
      {"%^ %d %b %T [%k] ", "+ 06 Jan 00:00:31 [] call", ""},
      {"%^ %d %b %T [%k] ", "+ 06 Jan 00:00:31 [5 3] call", nullptr},
      {"%R %k ", "10:20 ttyS1: RING", "ttyS1:"},  // stops at the blank
      {"%R %k:", "10:20 ttyS1: RING", "ttyS1"},
      {"%k %R", "node7 10:20 x", "node7"},
      {"%R %k", "10:20 abc\n", "abc"},
  };
  for (const KeyCase& c : cases) {
    const std::string label = testing::PrintToString(std::string(c.format)) +
                              " on " +
                              testing::PrintToString(std::string(c.line));
    Layout layout;
    ASSERT_TRUE(CompileLayout(c.format, layout)) << label;
    EXPECT_TRUE(layout.keyed) << label;
    std::string line = c.line;
    line.push_back('\0');
    line.append(LineSlack, '5');
    StampReading r;
    ASSERT_EQ(ReadLayout(layout, line.c_str(), r), c.key != nullptr) << label;
    if (c.key == nullptr) continue;
    ASSERT_NE(r.key, nullptr) << label;
    EXPECT_EQ(std::string(r.key, size_t(r.keyLength)), c.key) << label;
  }
}

// A format of the most pieces there may be, ending in a byte and ending in
// a run of blanks: the last piece is read and nothing after it.
TEST(ReadLayout, TheLastOfFortyEightPieces) {
  const std::string x44(44, 'x');
  const std::string byteLast = "%R" + x44 + "x";  // 3 + 45 pieces
  const std::string blanksLast = "%R" + x44 + " ";
  const std::string byteLine = "10:20" + x44 + "x t";
  const std::string blanksLine = "10:20" + x44 + "  t";
  for (const std::string* format : {&byteLast, &blanksLast}) {
    Layout layout;
    ASSERT_TRUE(CompileLayout(format->c_str(), layout));
    ASSERT_EQ(layout.pieceCount, MaxLayoutPieces);
  }
  Check({byteLast.c_str(), byteLine.c_str(), 51, -1, 0, 0, 10, 20});
  Check({blanksLast.c_str(), blanksLine.c_str(), 51, -1, 0, 0, 10, 20});
  // A run of blanks may take none: the text then starts at the last x.
  Check({blanksLast.c_str(), byteLine.c_str(), 49, -1, 0, 0, 10, 20});
}

TEST(ReadLayout, ReadyMadeLayoutsOnTheirLines) {
  const Case cases[] = {
      {"%^ %d %b %T [%^] ",
       "+ 24 Mar 08:22:24 [2751] incoming session with x\n", 25, -1, 2, 24, 8,
       22, 24},
      {"%^ %d %b %T [%^] ", "  11 Apr 23:18:21 [1081259096] BEGIN, binkd\n", 31,
       -1, 3, 11, 23, 18, 21},
      {"%m/%d %T %^ ", "04/13 06:14:40 yC3  send: ATA[0d]\n", 20, -1, 3, 13, 6,
       14, 40},
      {"%m/%d %T ", "02/18 11:10:05  sending fax to 2710834\n", 16, -1, 1, 18,
       11, 10, 5},
      {"%b %d %T %^ %^: ", "Apr 13 06:15:01 narada pppd[4545]: Connect: ppp0\n",
       35, -1, 3, 13, 6, 15, 1},
      {"%FT%T.%L%z %^ %^: ",
       "2024-06-01T21:05:33.123456+02:00 node pppd[811]: Exit.\n", 49, 124, 5,
       1, 21, 5, 33, 120},
      {"%^ %Y.%m.%d %T %^ %^-",
       "+ 2020.10.03 20:21:19  TELNET 1-Creating terminal process\n", 32, 120,
       9, 3, 20, 21, 19},
      {"%^ %Y.%m.%d %T %^ %^-",
       "+ 2020.10.03 20:21:19  TELNET > Connect on slot 1/254\n", Refused},
      {"%^ %Y.%m.%d %T %^ ",
       "+ 2020.10.03 20:21:19  TELNET > Connect on slot 1/254\n", 30, 120, 9, 3,
       20, 21, 19},
      {"%b %d %Y %R ", "Nov 10 2013 13:16 Connect from 192.0.2.7\n", 18, 113,
       10, 10, 13, 16},
      {"@ %I:%M%p %a %b %d %Y ",
       "@  02:15p  Fri Sep 20 1996            Node   1\n", 38, 96, 8, 20, 14,
       15},
      {"@ %I:%M%p %a %b %d %Y ",
       "@  14:23   Fri Sep 20 1996            Node   1\n", Refused},
      {"@ %H:%M %a %b %d %Y ",
       "@  14:23   Fri Sep 20 1996            Node   1\n", 38, 96, 8, 20, 14,
       23},
      {"@- %I:%M%p ", "@- 02:31p  T: 16   R:  0\n", 11, -1, 0, 0, 14, 31},
      {"[%FT%T.%L%z]  %^: %^ on %^: ",
       "[2018-12-15T16:00:00.002Z]  INFO: ENiGMA\xc2\xbd/25002 on nu-dev: "
       "Performing\n",
       60, 118, 11, 15, 16, 0, 0, 0},
      {"[%FT%T.%L%z]  %^: %^ on %^: ",
       "[2018-12-15T16:00:00.002Z]  INFO: ENiGMA\xc2\xbd BBS/25002 on nu-dev: "
       "Performing\n",
       Refused},
      {"[%FT%T.%L%z]  %^: %^ %^ on %^: ",
       "[2018-12-15T16:00:00.002Z]  INFO: ENiGMA\xc2\xbd BBS/25002 on nu-dev: "
       "Performing\n",
       64, 118, 11, 15, 16, 0, 0, 0},
      {"%d %b %y %T %^]: ",
       "14 Mar 98 02:10:05 ttyS1[913]: calling Some Node\n", 31, 98, 2, 14, 2,
       10, 5},
      {"%d %b %y %T %^]: ", "14 Mar 98 02:00:01 [812]: qico-0.49.9\n", 26, 98,
       2, 14, 2, 0, 1},
      {"%^ %d-%b-%Y %T %^] ",
       "+ 14-Mar-2013 02:10:05 ftncico[913] Calling 2:5020/9999\n", 36, 113, 2,
       14, 2, 10, 5},
      {"%^ %d-%b-%Y %T ", "  14-Mar-2004 02:10:05 [Line1] Dialing 2:5020\n", 23,
       104, 2, 14, 2, 10, 5},
      {"%^ %d-%b %T %^ ", "> 21-Nov 20:48:27 EL01 EleBBS/W32 v0.11.b1\n", 23,
       -1, 10, 21, 20, 48, 27},
      {"%^ %d %b %y %T %^ ",
       "! 12 Jul 95 15:33:02 MAX  Could not find user record!\n", 26, 95, 6, 12,
       15, 33, 2},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace quendrax
