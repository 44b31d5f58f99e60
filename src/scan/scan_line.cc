// Log line recognition: the date headers, the choice between the
// configured and the built-in layouts, and the one step that puts a
// stamp into LastStamp and hands its event text on. A line is looked at
// once, from the left, in place: nothing is copied. The header is read
// byte by byte, each fixed-offset test after a test that the characters
// before it exist; the layouts' readers and the matcher say what they read
// of the spare bytes after the line, and no byte there decides anything.

#include "scan/scan_line.h"

#include <cassert>
#include <cstdint>

#include "common/calendar.h"
#include "common/numbers.h"
#include "scan/match_event.h"
#include "scan/month_name.h"
#include "scan/read_built_in.h"
#include "scan/read_json.h"
#include "scan/read_layout.h"
#include "scan/stamp_reading.h"
#include "scan/zoned_time.h"

namespace quendrax {

namespace {

bool HasCharacters(const char* p, int count) {
  for (int i = 0; i < count; ++i) {
    if (p[i] == '\0') return false;
  }
  return true;
}

// The header year as stored (years since 1900), or -1 when it is not
// accepted. A four-digit year 1980-2099 counts, and so does a two-digit
// one: 80-99 are the 1900s and 00-79 the 2000s; 80 to 100 written as years
// since 1900 count as they stand (2000 is 100 either way). A header whose
// year is refused is ignored, and then every time-only line after it stays
// on the last date read: the lines of years would pile up on one day.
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

// The first digit at or after `p`, or the line's end.
const char* SkipToDigit(const char* p) {
  while (*p != '\0' && !IsDigit(*p)) ++p;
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
// `MayBeZoned` is false for the built-in layouts, which read no zone, so
// that their path holds no test of one. A zoned stamp gets its year first,
// as any dated stamp does, and is then brought to local time, which is the
// date and time of LastStamp for the lines after it; one the conversion
// cannot take (a day outside its month) stays as written. Every zoned
// reading is dated (a layout with %z has a date), so one test suffices:
// with a second one here, the configured layouts' benchmark log took 2 %
// longer (GCC 12, LTO).
template <bool MayBeZoned>
[[gnu::always_inline]] inline void ApplyStamp(ScanState& scan,
                                              AccountState& account,
                                              const ScanRules& rules,
                                              const StampReading& reading) {
  assert(reading.dated || !reading.zoned);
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
  if constexpr (MayBeZoned) {
    if (reading.zoned) ZonedToLocal(rules.clock, reading.zoneMinutes, last);
  }

  scan.LastLine.kind = LineKind::Timestamp;
  // A line before the cut-off still moves the clock; only its event goes.
  if (IsBeforeCutoff(last, rules.cutoff)) {
    scan.LastLine.beforeCutoff = true;
    return;
  }

  if (reading.text == nullptr) return;
  MatchEvent(scan, account, rules, reading.text, reading.key,
             reading.keyLength);
}

// True for a line whose first byte other than a blank or tab is '{'.
bool IsObjectLine(const char* line) {
  while (IsBlankOrTab(*line)) ++line;
  return *line == '{';
}

enum class JsonStep : uint8_t {
  NotObject,  // not an object line: the built-in layouts read it
  NoStamp,    // an object line that gives no stamp
  Stamp,      // an object line with its stamp in `reading`
};

// Reads a line of a run with a json= line, when it begins with '{', as a
// JSON object. A line the reader cut gives no stamp, even if what is left
// of it parses.
[[gnu::noinline]] JsonStep ReadJsonStamp(ScanState& scan,
                                         const ScanRules& rules,
                                         const char* line,
                                         StampReading& reading) {
  if (!IsObjectLine(line)) return JsonStep::NotObject;
  if (rules.keepDetail) scan.Detail.json = true;
  if (scan.Source != nullptr && LastLineCut(*scan.Source)) {
    scan.Json.fault = JsonFault::Cut;
    return JsonStep::NoStamp;
  }
  return ReadJsonLine(rules.tables.Json, line, scan.Json, reading) ==
                 JsonFault::None
             ? JsonStep::Stamp
             : JsonStep::NoStamp;
}

// A line that one of the configured layouts reads, taken through the same
// step as the built-in ones. Out of line, with a reading of its own, so that
// the built-in layouts' reading stays in registers and a run without
// layouts pays only the test of LayoutCount. At the start of a cache line:
// its loops run once per line of a log read by layouts, and at 16 bytes
// past one, where 10 more bytes of code in main put it, the binkd benchmark
// log took 5 % longer (GCC 12, LTO). The rules come as a copy: were their
// address handed out, the log loop would load each of them again after
// every store instead of keeping them in registers (about 2 % on every
// benchmark log). Flattened, so that the matcher's step, which the JSON
// objects' scan takes too, is compiled into it: called, it cost the binkd
// benchmark log about 1 % in both of its runs (GCC 12, LTO). Its loops
// start at 32-byte boundaries (GCC alone takes the option, and here only):
// the binkd benchmark log then takes 1.5 % less time with its layout line
// and 1 % less in line mode; at 64-byte ones, 3 % more in both.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("align-loops=32")
#endif
[[gnu::noinline, gnu::flatten, gnu::aligned(64)]] bool ScanConfiguredLayouts(
    ScanState& scan, AccountState& account, const ScanRules rules,
    const char* line) {
  StampReading reading;
  if (!ReadConfiguredStamp(rules.tables, scan.LastStamp, line, reading)) {
    return false;
  }
  if (rules.keepDetail) {
    scan.Detail.keyText = reading.key;
    scan.Detail.keyLength = reading.keyLength;
  }
  ApplyStamp<true>(scan, account, rules, reading);
  return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

// A line of a run with a json= line that no configured layout reads: when
// it begins with '{' it is JSON and nothing else, stamp or not. A function
// of its own rather than a branch of the layouts' one: there its code took
// the binkd benchmark log, which every layout line reads, 5 % longer.
[[gnu::noinline]] bool ScanJsonObject(ScanState& scan, AccountState& account,
                                      const ScanRules rules, const char* line) {
  StampReading reading;
  const JsonStep step = ReadJsonStamp(scan, rules, line, reading);
  if (step != JsonStep::Stamp) return step == JsonStep::NoStamp;
  if (rules.keepDetail) {
    scan.Detail.keyText = reading.key;
    scan.Detail.keyLength = reading.keyLength;
  }
  ApplyStamp<true>(scan, account, rules, reading);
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
  // Lines that no configured layout reads, and that are no JSON object of
  // a run with a json= line, go on to the built-in ones.
  if (rules.tables.LayoutCount > 0 &&
      ScanConfiguredLayouts(scan, account, rules, line)) {
    return;
  }
  if (rules.tables.Json.on && ScanJsonObject(scan, account, rules, line)) {
    return;
  }
  StampReading reading;
  if (ReadBuiltInStamp(scan.LastStamp, line, reading)) {
    ApplyStamp<false>(scan, account, rules, reading);
  }
}

}  // namespace quendrax
