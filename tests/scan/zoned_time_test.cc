// The real calendar of the zone conversion: day numbers across leap years,
// centuries and the program's range of years, and which days lie within
// their month.

#include "scan/zoned_time.h"

#include <gtest/gtest.h>

namespace quendrax {
namespace {

TEST(DaysFromCivil, CountsLeapDaysOfTheRealCalendarBothWays) {
  struct Case {
    int32_t year, month, day;  // month 0..11
    int64_t days;              // since 1970-01-01
  };
  const Case cases[] = {
      {1970, 0, 1, 0},
      {1969, 11, 31, -1},
      {1970, 11, 31, 364},
      {1972, 1, 29, 365 + 365 + 59},  // 1972 is a leap year
      {1972, 2, 1, 365 + 365 + 60},
      {1980, 0, 1, 10 * 365 + 2},  // 1972 and 1976
      // 2000 is a leap year, although a century: 30 years with 7 leap days.
      {2000, 0, 1, 30 * 365 + 7},
      {2000, 2, 1, 30 * 365 + 7 + 31 + 29},
      {2024, 1, 29, 54 * 365 + 13 + 31 + 28},
      {2024, 2, 1, 54 * 365 + 13 + 31 + 29},
      {2026, 11, 20, 56 * 365 + 14 + 353},  // 20 December: day 354 of 365
      {2099, 11, 31, 130 * 365 + 32 - 1},
      // 2100 is not a leap year: 1 March follows 28 February.
      {2100, 2, 1, 130 * 365 + 32 + 31 + 28},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days)
        << c.year << '-' << c.month + 1 << '-' << c.day;
    if (c.days < 0) continue;  // CivilFromDays counts on from 1970
    int32_t year = 0, month = 0, day = 0;
    CivilFromDays(c.days, year, month, day);
    EXPECT_EQ(year, c.year) << c.days;
    EXPECT_EQ(month, c.month) << c.days;
    EXPECT_EQ(day, c.day) << c.days;
  }
}

TEST(IsDayOfMonth, TwentyNinthOfFebruaryOnlyInLeapYears) {
  struct Case {
    int32_t year, month, day;
    bool within;
  };
  const Case cases[] = {
      {2024, 1, 29, true},   {2023, 1, 29, false}, {2000, 1, 29, true},
      {2100, 1, 29, false},  {1996, 1, 29, true},  {2024, 1, 30, false},
      {2026, 3, 30, true},   {2026, 3, 31, false},  // April has 30
      {2026, 11, 31, true},  {2026, 0, 32, false}, {2026, 0, 0, false},
      {2026, 6, 45, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDayOfMonth(c.year, c.month, c.day), c.within)
        << c.year << '-' << c.month + 1 << '-' << c.day;
  }
}

}  // namespace
}  // namespace quendrax
