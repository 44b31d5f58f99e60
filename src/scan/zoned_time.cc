// The conversion of a zoned stamp: to seconds since 1970 in UTC, to find
// the local offset at that moment, then the written date and time moved by
// the difference between the two offsets. The day counts are those of the
// proleptic Gregorian calendar, by the era arithmetic of 400-year cycles
// (146097 days each), which needs no table and no loop.

#include "scan/zoned_time.h"

#include <cassert>

namespace quendrax {

namespace {

constexpr int32_t SecondsPerDay = 86400;
constexpr int32_t FirstYear = 1980;  // the years the program reads
constexpr int32_t LastYear = 2099;

bool IsLeapYear(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The length of the month (0..11) of the full `year`.
int32_t MonthLength(int32_t year, int32_t month) {
  static constexpr int32_t Lengths[12] = {31, 28, 31, 30, 31, 30,
                                          31, 31, 30, 31, 30, 31};
  return Lengths[month] + (month == 1 && IsLeapYear(year) ? 1 : 0);
}

// Moves `t` (year since 1900) to the day before or the day after.
void StepDay(LogTime& t, int32_t step) {
  if (step < 0) {
    if (--t.day >= 1) return;
    if (--t.month < 0) {
      t.month = 11;
      --t.year;
    }
    t.day = MonthLength(t.year + 1900, t.month);
    return;
  }
  if (++t.day <= MonthLength(t.year + 1900, t.month)) return;
  t.day = 1;
  if (++t.month > 11) {
    t.month = 0;
    ++t.year;
  }
}

}  // namespace

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
  assert(month >= 0 && month < 12);
  // Counted from March, so that the leap day ends each year.
  const int64_t y = static_cast<int64_t>(year) - (month <= 1 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;  // 0..399
  const int64_t shifted = month >= 2 ? month - 2 : month + 10;  // March: 0
  const int64_t dayOfYear = (153 * shifted + 2) / 5 + day - 1;
  const int64_t dayOfEra =
      yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
  assert(days >= 0);
  const int64_t z = days + 719468;  // from 1 March 0000
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear =
      dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;  // March: 0
  day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int32_t>(shifted < 10 ? shifted + 2 : shifted - 10);
  year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 1 ? 1 : 0));
}

bool IsDayOfMonth(int32_t year, int32_t month, int32_t day) {
  assert(month >= 0 && month < 12);
  return day >= 1 && day <= MonthLength(year, month);
}

// Out of line: inlined into the configured layouts' scan, its arithmetic
// took registers and code room from the lines without a zone.
[[gnu::noinline]] bool ZonedToLocal(Clock& clock, int32_t zoneMinutes,
                                    LogTime& stamp) {
  const int32_t year = stamp.year + 1900;
  if (!IsDayOfMonth(year, stamp.month, stamp.day)) return false;
  const int32_t secondOfDay =
      stamp.hour * 3600 + stamp.minute * 60 + stamp.second;
  const int64_t utc = DaysFromCivil(year, stamp.month, stamp.day) *
                          SecondsPerDay +
                      secondOfDay - int64_t{zoneMinutes} * 60;
  int32_t offset = 0;
  if (!LocalOffsetAt(clock, utc, offset)) return false;
  // Offsets lie within a day of each other, so the local time is at most
  // a day or two away from the written one: stepped, not counted out.
  int32_t local = secondOfDay + offset - zoneMinutes * 60;
  LogTime t = stamp;
  for (; local < 0; local += SecondsPerDay) StepDay(t, -1);
  for (; local >= SecondsPerDay; local -= SecondsPerDay) StepDay(t, 1);
  if (t.year + 1900 < FirstYear || t.year + 1900 > LastYear) return false;
  t.hour = local / 3600;
  t.minute = local / 60 % 60;
  t.second = local % 60;
  stamp = t;
  return true;
}

}  // namespace quendrax
