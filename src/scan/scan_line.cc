// Log line recognition. A line is looked at once, from the left, in place:
// nothing is copied and no position past the line's end is ever read (every
// fixed-offset test checks that the characters before it exist).

#include "scan/scan_line.h"

#include <array>
#include <cstdint>

#include "common/calendar.h"
#include "common/numbers.h"
#include "scan/match_event.h"

namespace quendrax {

namespace {

constexpr uint32_t LowerAscii(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte >= 'A' && byte <= 'Z') ? byte - 'A' + 'a' : byte;
}

// Three characters, letters in lower case, as one word.
constexpr uint32_t MonthKey(const char* p) {
  return LowerAscii(p[0]) | LowerAscii(p[1]) << 8 | LowerAscii(p[2]) << 16;
}

constexpr std::array<uint32_t, 12> MonthKeys = [] {
  std::array<uint32_t, 12> keys{};
  for (size_t m = 0; m < 12; ++m) keys[m] = MonthKey(MonthNames[m]);
  return keys;
}();

// A hash that puts the twelve month keys into sixteen slots without a
// collision, so that one comparison decides.
constexpr size_t MonthSlot(uint32_t key) { return ((key * 284u) >> 20) & 15u; }

constexpr std::array<int8_t, 16> MonthBySlot = [] {
  std::array<int8_t, 16> months{};
  months.fill(-1);
  for (size_t m = 0; m < 12; ++m) {
    months[MonthSlot(MonthKeys[m])] = static_cast<int8_t>(m);
  }
  return months;
}();

constexpr bool EveryMonthHasItsSlot() {
  for (size_t m = 0; m < 12; ++m) {
    if (MonthBySlot[MonthSlot(MonthKeys[m])] != static_cast<int8_t>(m)) {
      return false;
    }
  }
  return true;
}
static_assert(EveryMonthHasItsSlot());

// The month whose three-letter name stands at `p` (letters in any case,
// other bytes exactly), or -1. The caller guarantees three characters.
int32_t MatchMonth(const char* p) {
  const uint32_t key = MonthKey(p);
  const int32_t month = MonthBySlot[MonthSlot(key)];
  return month >= 0 && MonthKeys[static_cast<size_t>(month)] == key ? month
                                                                    : -1;
}

bool HasCharacters(const char* p, int count) {
  for (int i = 0; i < count; ++i) {
    if (p[i] == '\0') return false;
  }
  return true;
}

// The header year as stored (years since 1900), or -1 when it is not
// accepted. Four-digit years 1980-2099 count, and so do two-digit ones:
// 80-99 are the 1900s and 00-79 the 2000s.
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

const char* SkipToDigit(const char* p) {
  while (*p != '\0' && !IsDigit(*p)) ++p;
  return p;
}

// A date-header line: "----------  Fri 20 Sep 1996, start". Sets the date
// and resets the time, unless the date is already the current one.
void ApplyHeader(Run& run, const char* line) {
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

  LogTime& last = run.scan.LastStamp;
  if (last.year == year && last.month == month && last.day == day) return;
  last = LogTime{year, month, day, 0, 0, 0};
}

struct TimeOfDay {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

bool InRange(const TimeOfDay& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

// The number of at most two digits at `p`, a digit followed by a character
// and then a non-digit (the colon of a time field).
int32_t ShortNumber(const char* p) {
  return IsDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : p[0] - '0';
}

// The "hh:mm:ss" field of the dated layouts, starting at its first digit:
// digits at 0, 3 and 6, colons at 2 and 5. Returns the end of the seconds,
// or nullptr when the field does not fit or is out of range.
const char* ReadTimeField(const char* p, TimeOfDay& t) {
  if (p[1] == '\0' || p[2] != ':' || !IsDigit(p[3]) || p[4] == '\0' ||
      p[5] != ':' || !IsDigit(p[6])) {
    return nullptr;
  }
  t.hour = ShortNumber(p);
  t.minute = ShortNumber(p + 3);
  const char* end = ReadDigits(p + 6, t.second);
  return InRange(t) ? end : nullptr;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool IsBeforeCutoff(const LogTime& t, const CutoffDate& cutoff) {
  if (t.year != cutoff.year) return t.year < cutoff.year;
  if (t.month != cutoff.month) return t.month < cutoff.month;
  return t.day < cutoff.day;
}

// The year of a dated line: this year, or last year for a month that is
// still to come this year.
int32_t InferYear(Run& run, int32_t month) {
  const Date today = Today(run.clock);
  const int32_t year = today.year - 1900;
  return month > today.month - 1 ? year - 1 : year;
}

}  // namespace

void ScanLogLine(Run& run, const char* line) {
  if (line[0] != '\0' && line[1] == '-' && line[2] == '-' && line[3] == '-' &&
      line[4] == '-' && line[5] == '-') {
    ApplyHeader(run, line);
    return;
  }

  const char* anchor = SkipToDigit(line);
  if (*anchor == '\0') return;
  int32_t first = 0;
  const char* after = ReadDigits(anchor, first);

  LogTime& last = run.scan.LastStamp;
  TimeOfDay time;
  // The event text follows the first blank or tab from the search start:
  // the anchor for a time-only line, eight places after it for a dated one.
  // Between the start and the end of the seconds only the places that the
  // shape tests leave open can hold one; the search goes on from `scanFrom`
  // when none of them does.
  const char* blank = nullptr;
  const char* scanFrom = nullptr;
  if (*after == ':') {
    if (last.year == -1) return;  // no date to put the time on yet
    if (!IsDigit(after[1]) || after[2] == '\0' || after[3] != ':' ||
        !IsDigit(after[4])) {
      return;
    }
    time.hour = first;
    time.minute = ShortNumber(after + 1);
    scanFrom = ReadDigits(after + 4, time.second);
    if (!InRange(time)) return;
    if (IsBlankOrTab(after[2])) blank = after + 2;
  } else if (*after == '/' || *after == ' ') {
    int32_t month = 0;
    const char* timeField = nullptr;
    if (*after == '/') {
      if (!IsDigit(after[1])) return;
      int32_t monthNumber = 0;
      timeField = SkipToDigit(ReadDigits(after + 1, monthNumber));
      if (*timeField == '\0') return;
      scanFrom = ReadTimeField(timeField, time);
      if (scanFrom == nullptr) return;
      if (monthNumber < 1 || monthNumber > 12) return;
      month = monthNumber - 1;
    } else {
      timeField = SkipToDigit(after + 1);
      if (*timeField == '\0') return;
      scanFrom = ReadTimeField(timeField, time);
      if (scanFrom == nullptr) return;
      // The month name begins three places after the day's first digit, as
      // in a two-digit day and one blank. The time field lies at least two
      // places after the anchor, so these three characters exist.
      month = MatchMonth(anchor + 3);
      if (month < 0) return;
    }
    last.year = InferYear(run, month);
    last.month = month;
    last.day = first;
    const char* searchStart = anchor + 8;
    if (searchStart < timeField) {
      scanFrom = searchStart;
    } else if (searchStart <= timeField + 1 && IsBlankOrTab(timeField[1])) {
      blank = timeField + 1;
    } else if (searchStart <= timeField + 4 && IsBlankOrTab(timeField[4])) {
      blank = timeField + 4;
    } else if (searchStart > scanFrom) {
      scanFrom = searchStart;
    }
  } else {
    return;
  }
  last.hour = time.hour;
  last.minute = time.minute;
  last.second = time.second;

  // A line before the cut-off still moves the clock; only its event goes.
  if (IsBeforeCutoff(last, run.settings.Cutoff)) return;

  const char* text = blank;
  if (text == nullptr) {
    text = scanFrom;
    while (*text != '\0' && !IsBlankOrTab(*text)) ++text;
    if (*text == '\0') return;
  }
  while (IsBlankOrTab(*text)) ++text;
  MatchEvent(run, text);
}

}  // namespace quendrax
