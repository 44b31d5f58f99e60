// The conversion of a zoned stamp: to seconds since 1970 in UTC, then by the
// local offset at that moment back to a date and time. The day counts are
// those of the proleptic Gregorian calendar, by the era arithmetic of
// 400-year cycles (146097 days each), which needs no table and no loop.

#include "scan/zoned_time.h"

#include <cassert>

namespace quendrax {

namespace {

constexpr int64_t SecondsPerDay = 86400;
constexpr int32_t FirstYear = 1980;  // the years the program reads
constexpr int32_t LastYear = 2099;

bool IsLeapYear(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The date of `days` since 1970-01-01: full year, month 0..11, day.
void CivilFromDays(int64_t days, int32_t& year, int32_t& month,
                   int32_t& day) {
  // Counted from 0000-03-01, so that the leap day ends each year.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;  // 0..146096
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) /
      365;  // 0..399
  const int64_t dayOfYear =
      dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;  // 0..11, March first
  day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int64_t monthFromJanuary = shifted < 10 ? shifted + 2 : shifted - 10;
  month = static_cast<int32_t>(monthFromJanuary);
  year = static_cast<int32_t>(yearOfEra + era * 400 +
                              (monthFromJanuary <= 1 ? 1 : 0));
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

bool IsDayOfMonth(int32_t year, int32_t month, int32_t day) {
  static constexpr int32_t Lengths[12] = {31, 28, 31, 30, 31, 30,
                                          31, 31, 30, 31, 30, 31};
  assert(month >= 0 && month < 12);
  const int32_t length =
      Lengths[month] + (month == 1 && IsLeapYear(year) ? 1 : 0);
  return day >= 1 && day <= length;
}

bool ZonedToLocal(Clock& clock, int32_t zoneMinutes, LogTime& stamp) {
  const int32_t year = stamp.year + 1900;
  if (!IsDayOfMonth(year, stamp.month, stamp.day)) return false;
  const int64_t utc =
      DaysFromCivil(year, stamp.month, stamp.day) * SecondsPerDay +
      stamp.hour * 3600 + stamp.minute * 60 + stamp.second -
      int64_t{zoneMinutes} * 60;
  int32_t offset = 0;
  if (!LocalOffsetAt(clock, utc, offset)) return false;
  const int64_t local = utc + offset;
  // Floor division: a moment before 1970 lies on the day below.
  const int64_t days = local >= 0 ? local / SecondsPerDay
                                  : -((-local + SecondsPerDay - 1) /
                                      SecondsPerDay);
  const int64_t secondOfDay = local - days * SecondsPerDay;
  int32_t localYear = 0;
  int32_t month = 0;
  int32_t day = 0;
  CivilFromDays(days, localYear, month, day);
  if (localYear < FirstYear || localYear > LastYear) return false;
  stamp = LogTime{localYear - 1900,
                  month,
                  day,
                  static_cast<int32_t>(secondOfDay / 3600),
                  static_cast<int32_t>(secondOfDay / 60 % 60),
                  static_cast<int32_t>(secondOfDay % 60)};
  return true;
}

}  // namespace quendrax
