// Log line recognition. A line is looked at once, from the left, in place:
// nothing is copied, and no byte past the line's end decides anything.
// Every fixed-offset test of a byte checks that the characters before it
// exist; the word tests of the common shapes may read into the spare bytes
// that the reader leaves after the terminator, and then fail on the
// terminator itself.

#include "scan/scan_line.h"

#include <array>
#include <cstdint>

#include "common/byte_words.h"
#include "common/calendar.h"
#include "common/numbers.h"
#include "scan/match_event.h"
#include "scan/month_name.h"
#include "scan/read_layout.h"
#include "scan/stamp_reading.h"
#include "scan/word_shapes.h"

namespace quendrax {

namespace {

bool HasCharacters(const char* p, int count) {
  for (int i = 0; i < count; ++i) {
    if (p[i] == '\0') return false;
  }
  return true;
}

// The header year as stored (years since 1900), or -1 when it is not
// accepted. Four-digit years 1980-2099 count, and so do two-digit ones:
// 80-99 are the 1900s and 00-79 the 2000s (2000 itself is 100 either way).
// Headers were once read only up to the year 2000; mailers have gone on
// writing them since, and a header that is ignored leaves every time-only
// line after it on the last date that was read, so that years of logs
// would pile up on one day. A year after 2000 is therefore read as the date
// it names, in the same way as the years before it.
int32_t HeaderYear(const char* p) {
  int32_t year = 0;
  const char* end = ReadDecimal(p, year);
  if (end == p) return -1;  // no digits at the year's place
  bool negative = false;
  const char* digits = SkipSpaceAndSign(p, negative);
  if (year > 1900) {
    year -= 1900;
    return year >= 80 && year <= 199 ? year : -1;
  }
  if (end - digits <= 2 && year >= 0 && year <= 79) return year + 100;
  if (year >= 80 && year <= 100) return year;
  return -1;
}

// The bytes that the search for a digit passes over: all but the digits
// and the terminator, so that each byte costs one lookup.
constexpr std::array<bool, 256> PassedBeforeDigit = [] {
  std::array<bool, 256> passed{};
  passed.fill(true);
  passed[0] = false;
  for (int c = '0'; c <= '9'; ++c) passed[static_cast<size_t>(c)] = false;
  return passed;
}();

const char* SkipToDigit(const char* p) {
  while (PassedBeforeDigit[static_cast<uint8_t>(*p)]) ++p;
  return p;
}

// A date-header line: "----------  Fri 20 Sep 1996, start". Sets the date
// and resets the time, unless the date is already the current one.
void ApplyHeader(ScanState& scan, const char* line) {
  const char* p = SkipToDigit(line + 6);
  if (*p == '\0') return;
  int32_t day = 0;
  ReadDigits(p, day);
  while (*p != '\0' && *p != ' ') ++p;
  if (*p == '\0') return;
  while (*p == ' ') ++p;
  if (!HasCharacters(p, 3) || p[3] != ' ') return;
  const int32_t month = MatchMonth(p);
  if (month < 0) return;
  p += 3;
  while (*p == ' ') ++p;
  const int32_t year = HeaderYear(p);
  if (year < 0) return;
  if (day < 1 || day > DaysInMonth[static_cast<size_t>(month)]) return;

  LogTime& last = scan.LastStamp;
  scan.LastLine.kind = LineKind::Header;
  if (last.year == year && last.month == month && last.day == day) return;
  last = LogTime{year, month, day, 0, 0, 0};
}

// The number of at most two digits at `p`, a digit followed by a character
// and then a non-digit (the colon of a time field).
int32_t ShortNumber(const char* p) {
  return IsDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : p[0] - '0';
}

// True if the clock of two digits to each field, followed by no further
// digit, stands at `p` (a place in the line); `t` then holds its values,
// in range or not. The word at `p` reads no more than seven bytes past the
// terminator, and the byte after it lies in the line when the word holds
// no terminator.
bool ReadCommonClock(const char* p, TimeOfDay& t) {
  const uint64_t word = LoadWord(p);
  if (!Fits(word, ClockShape) || IsDigit(p[8])) return false;
  ReadClockWord(word, t);
  return true;
}

// The "hh:mm:ss" field of the dated layouts, starting at its first digit:
// digits at 0, 3 and 6, colons at 2 and 5. Returns the end of its seconds,
// or nullptr when the field does not fit or is out of range.
const char* ReadTimeField(const char* p, TimeOfDay& t) {
  if (ReadCommonClock(p, t)) return InRange(t) ? p + 8 : nullptr;
  if (p[1] == '\0' || p[2] != ':' || !IsDigit(p[3]) || p[4] == '\0' ||
      p[5] != ':' || !IsDigit(p[6])) {
    return nullptr;
  }
  t.hour = ShortNumber(p);
  t.minute = ShortNumber(p + 3);
  const char* end = ReadDigits(p + 6, t.second);
  return InRange(t) ? end : nullptr;
}

bool IsBeforeCutoff(const LogTime& t, const CutoffDay& cutoff) {
  if (t.year != cutoff.year) return t.year < cutoff.year;
  if (t.month != cutoff.month) return t.month < cutoff.month;
  return t.day < cutoff.day;
}

// The year of a dated line: this year, or last year for a month that is
// still to come this year.
int32_t InferYear(Clock& clock, int32_t month) {
  const Date today = Today(clock);
  const int32_t year = today.year - 1900;
  return month > today.month - 1 ? year - 1 : year;
}

// The first blank or tab at or after the reading's search start, or
// nullptr when the line has none.
const char* FindBlank(const StampReading& reading) {
  const char* p = reading.searchFrom;
  if (p >= reading.fieldStart && p < reading.fieldEnd) {
    for (const char* place : reading.open) {
      if (place != nullptr && place >= p && IsBlankOrTab(*place)) return place;
    }
    p = reading.fieldEnd;
  }
  while (*p != '\0' && !IsBlankOrTab(*p)) ++p;
  return *p != '\0' ? p : nullptr;
}

// The timestamp layouts that need no configuration. A line selects one by
// the byte that follows its first number (the number at its first digit,
// the anchor), so no two rows compete and their order is of no meaning.
enum class DateField : uint8_t {
  None,         // time of day only: the date is the one already known
  MonthNumber,  // the month number after the day
  MonthName,    // the month name three places after the day's first digit
};

struct BuiltInLayout {
  char follower;           // the byte after the first number
  DateField date;          // where the month comes from
  int32_t textSearchFrom;  // places after the anchor where the search for
                           // the blank before the event text begins
};

constexpr BuiltInLayout BuiltInLayouts[] = {
    {':', DateField::None, 0},         // "14:23:45 Connect"
    {'/', DateField::MonthNumber, 8},  // "20/09 14:23:45 Connect"
    {' ', DateField::MonthName, 8},    // "20 Sep 14:23:45 Connect"
};

// The row of each follower byte, or -1: one lookup per line.
constexpr std::array<int8_t, 256> LayoutByFollower = [] {
  std::array<int8_t, 256> rows{};
  rows.fill(-1);
  for (size_t i = 0; i < std::size(BuiltInLayouts); ++i) {
    rows[static_cast<uint8_t>(BuiltInLayouts[i].follower)] =
        static_cast<int8_t>(i);
  }
  return rows;
}();

// The follower byte of the row that takes its month from `date`.
consteval char FollowerOf(DateField date) {
  for (const BuiltInLayout& layout : BuiltInLayouts) {
    if (layout.date == date) return layout.follower;
  }
  throw "no built-in layout";  // not a constant: the build stops here
}

const BuiltInLayout* BuiltInLayoutFor(char follower) {
  const int8_t row = LayoutByFollower[static_cast<uint8_t>(follower)];
  return row >= 0 ? &BuiltInLayouts[static_cast<size_t>(row)] : nullptr;
}

// The common shapes of the three built-in layouts, with two digits to each
// number: "14:23:45", "20 Sep 14:23:45" and "20/09 14:23:45" at the anchor,
// followed by no further digit. Each is tested as one or two words and
// read as the rows below would read it. Their search for the blank before
// the event text would start inside the time field, whose open places
// hold digits: so it starts right after the field instead. True when
// one of them read the line; false leaves the line to the rows below,
// which decide it (a clock out of range included).
//
// No word covers the line's first byte: the reader has just put it back
// under the last line's terminator, and a word read over a byte store
// that has not reached the cache waits for it. Each word is read only when
// the bytes before it lie in the line.
bool ReadCommonStamp(const LogTime& last, const char* line, const char* anchor,
                     StampReading& reading) {
  TimeOfDay& time = reading.time;
  // The byte after a first number of two digits selects the row, as it
  // does for the rows below, and so the one shape that can fit: a line is
  // tested against that one alone rather than against each in turn (a
  // numeric date took four word tests, now two). If the anchor is the
  // line's last character, the byte lies past the terminator, among the
  // spare bytes: whatever it holds, the shape's test then fails on the
  // terminator.
  constexpr WordShape NameDate = ShapeOf("d ??? dd");
  constexpr WordShape NumberDate = ShapeOf("d/dd dd:");
  const char* timeField = nullptr;
  int32_t month = -1;
  // The rows' followers as the switch's labels, which compare the byte
  // directly instead of looking the row up.
  switch (anchor[2]) {
    case FollowerOf(DateField::None):
      if (anchor == line || !ReadCommonClock(anchor, time)) return false;
      if (last.year == -1 || !InRange(time)) return false;
      reading.searchFrom = anchor + 8;
      reading.dated = false;
      return true;
    case FollowerOf(DateField::MonthName): {
      // The dated shapes from the day's second digit to the time's second.
      const uint64_t date = LoadWord(anchor + 1);
      if (!Fits(date, NameDate)) return false;
      timeField = anchor + 7;
      month = MatchMonthKey(static_cast<uint32_t>(date >> 16));
      break;
    }
    case FollowerOf(DateField::MonthNumber):
      if (!Fits(LoadWord(anchor + 1), NumberDate)) return false;
      timeField = anchor + 6;
      month = (anchor[3] - '0') * 10 + (anchor[4] - '0') - 1;
      if (month > 11) month = -1;
      break;
    default:
      return false;
  }
  // A month's name is three letters, so the time field lies in the line.
  if (month < 0) return false;
  if (!ReadCommonClock(timeField, time) || !InRange(time)) return false;
  reading.searchFrom = timeField + 8;
  reading.dated = true;
  reading.day = (anchor[0] - '0') * 10 + (anchor[1] - '0');
  reading.month = month;
  return true;
}

// Reads the line with the built-in layout that its first number selects.
// False when the line carries no timestamp of theirs.
bool ReadBuiltInStamp(const LogTime& last, const char* line,
                      StampReading& reading) {
  const char* anchor = SkipToDigit(line);
  if (*anchor == '\0') return false;
  if (ReadCommonStamp(last, line, anchor, reading)) return true;
  int32_t first = 0;
  const char* after = ReadDigits(anchor, first);
  const BuiltInLayout* layout = BuiltInLayoutFor(*after);
  // The line's end is no follower: a line of digits alone has no stamp.
  if (layout == nullptr) return false;
  reading.searchFrom = anchor + layout->textSearchFrom;

  TimeOfDay& time = reading.time;
  const char* timeField = nullptr;
  switch (layout->date) {
    case DateField::None:
      if (last.year == -1) return false;  // no date to put the time on yet
      // The hour is the first number, of any length; then ":m" or ":mm",
      // a colon and the seconds (position 2 is not looked at).
      if (!IsDigit(after[1]) || after[2] == '\0' || after[3] != ':' ||
          !IsDigit(after[4])) {
        return false;
      }
      time.hour = first;
      time.minute = ShortNumber(after + 1);
      reading.fieldStart = anchor;
      reading.fieldEnd = ReadDigits(after + 4, time.second);
      reading.open = {after + 2, nullptr};
      reading.dated = false;
      return InRange(time);
    case DateField::MonthNumber: {
      if (!IsDigit(after[1])) return false;
      int32_t monthNumber = 0;
      timeField = SkipToDigit(ReadDigits(after + 1, monthNumber));
      if (*timeField == '\0') return false;
      reading.fieldEnd = ReadTimeField(timeField, time);
      if (reading.fieldEnd == nullptr) return false;
      // A month outside 1..12 names no month: the line is not a stamp.
      if (monthNumber < 1 || monthNumber > 12) return false;
      reading.month = monthNumber - 1;
      break;
    }
    case DateField::MonthName: {
      timeField = SkipToDigit(after + 1);
      if (*timeField == '\0') return false;
      reading.fieldEnd = ReadTimeField(timeField, time);
      if (reading.fieldEnd == nullptr) return false;
      // The time field lies at least two places after the anchor, so the
      // three characters of the month name exist.
      reading.month = MatchMonth(anchor + 3);
      if (reading.month < 0) return false;
      break;
    }
  }
  // A dated line's time field starts two places after the anchor or
  // later and is seven places long, so the search starts inside the line.
  reading.fieldStart = timeField;
  reading.open = {timeField + 1, timeField + 4};
  reading.dated = true;
  reading.day = first;
  return true;
}

// Reads the line with the layouts of the configuration, in the order of the
// file: the first that accepts it decides. A time-only layout needs a date
// to put its time on.
bool ReadConfiguredStamp(const EventTables& tables, const LogTime& last,
                         const char* line, StampReading& reading) {
  const bool haveDate = last.year != -1;
  for (int32_t i = 0; i < tables.LayoutCount; ++i) {
    const Layout& layout = tables.Layouts[static_cast<size_t>(i)];
    if ((layout.dated || haveDate) && ReadLayout(layout, line, reading)) {
      return true;
    }
  }
  return false;
}

// Puts the reading into LastStamp, applies the cut-off and hands the event
// text to the matcher. Inlined into both of its callers: a call would put
// the built-in layouts' reading into memory, which costs every line.
[[gnu::always_inline]] inline void ApplyStamp(ScanState& scan,
                                              AccountState& account,
                                              const ScanRules& rules,
                                              const StampReading& reading) {
  LogTime& last = scan.LastStamp;
  if (reading.dated) {
    last.year = reading.year >= 0 ? reading.year
                                  : InferYear(rules.clock, reading.month);
    last.month = reading.month;
    last.day = reading.day;
  }
  last.hour = reading.time.hour;
  last.minute = reading.time.minute;
  last.second = reading.time.second;

  scan.LastLine.kind = LineKind::Timestamp;
  // A line before the cut-off still moves the clock; only its event goes.
  if (IsBeforeCutoff(last, rules.cutoff)) {
    scan.LastLine.beforeCutoff = true;
    return;
  }

  const char* text = reading.text;
  if (text == nullptr) {
    text = FindBlank(reading);
    if (text == nullptr) return;
    while (IsBlankOrTab(*text)) ++text;
  }
  MatchEvent(scan, account, rules, text, reading.key, reading.keyLength);
}

// A line that one of the configured layouts reads, taken through the same
// step as the built-in ones. Out of line, with a reading of its own, so that
// the built-in layouts' reading stays in registers and a run without
// layouts pays only the test of LayoutCount. At the start of a cache line:
// its loops run once per line of a log read by layouts, and at 16 bytes
// past one, where 10 more bytes of code in main put it, the binkd benchmark
// log took 5 % longer (GCC 12, LTO).
[[gnu::noinline, gnu::aligned(64)]] bool ScanConfiguredLayouts(
    ScanState& scan, AccountState& account, const ScanRules& rules,
    const char* line) {
  StampReading reading;
  if (!ReadConfiguredStamp(rules.tables, scan.LastStamp, line, reading)) {
    return false;
  }
  if (rules.keepDetail) {
    scan.Detail.keyText = reading.key;
    scan.Detail.keyLength = reading.keyLength;
  }
  ApplyStamp(scan, account, rules, reading);
  return true;
}

}  // namespace

void ScanLogLine(ScanState& scan, AccountState& account, const ScanRules& rules,
                 const char* line) {
  scan.LastLine = LineScan{};
  if (line[0] != '\0' && line[1] == '-' && line[2] == '-' && line[3] == '-' &&
      line[4] == '-' && line[5] == '-') {
    ApplyHeader(scan, line);
    return;
  }
  // Lines that no configured layout reads go on to the built-in ones.
  if (rules.tables.LayoutCount > 0 &&
      ScanConfiguredLayouts(scan, account, rules, line)) {
    return;
  }
  StampReading reading;
  if (ReadBuiltInStamp(scan.LastStamp, line, reading)) {
    ApplyStamp(scan, account, rules, reading);
  }
}

}  // namespace quendrax
