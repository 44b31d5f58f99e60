// Hour stepping in the program's own calendar: fixed month lengths,
// February of 28 days in every year; and stepping back, by days and by
// seconds, in the same calendar.

#include "account/step_hour.h"

#include <gtest/gtest.h>

#include "common/log_time.h"

namespace quendrax {
namespace {

TEST(StepHour, CarriesIntoDayMonthAndYear) {
  struct Case {
    LogTime before, after;
  };
  const Case cases[] = {
      {{96, 4, 5, 10, 15, 20}, {96, 4, 5, 11, 15, 20}},
      {{96, 4, 5, 23, 0, 0}, {96, 4, 6, 0, 0, 0}},
      {{96, 0, 31, 23, 45, 10}, {96, 1, 1, 0, 45, 10}},
      // 28 February is the month's last day in every year.
      {{95, 1, 28, 23, 0, 0}, {95, 2, 1, 0, 0, 0}},
      {{96, 1, 28, 23, 0, 0}, {96, 2, 1, 0, 0, 0}},
      {{100, 1, 28, 23, 0, 0}, {100, 2, 1, 0, 0, 0}},
      {{96, 3, 30, 23, 0, 0}, {96, 4, 1, 0, 0, 0}},
      {{99, 11, 31, 23, 59, 59}, {100, 0, 1, 0, 59, 59}},
      // Days that the month does not have, as dated lines may bring them.
      {{96, 1, 29, 23, 0, 0}, {96, 2, 1, 0, 0, 0}},
      {{96, 5, 0, 23, 0, 0}, {96, 5, 1, 0, 0, 0}},
      {{96, 3, 31, 23, 0, 0}, {96, 4, 1, 0, 0, 0}},
      {{96, 11, 45, 23, 30, 0}, {97, 0, 1, 0, 30, 0}},
      // Within a day that the month does not have, only the hour moves.
      {{96, 1, 29, 10, 0, 0}, {96, 1, 29, 11, 0, 0}},
      {{96, 3, 29, 23, 1, 2}, {96, 3, 30, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    LogTime t = c.before;
    StepHour(t);
    EXPECT_EQ(t, c.after) << testing::PrintToString(c.before);
  }
}

TEST(PreviousDay, GoesBackOverMonthsAndYears) {
  struct Case {
    int32_t year, month, day;
    int32_t toYear, toMonth, toDay;
  };
  const Case cases[] = {
      {96, 4, 5, 96, 4, 4},
      {96, 4, 1, 96, 3, 30},
      // 1 March is preceded by 28 February in every year.
      {96, 2, 1, 96, 1, 28},
      {100, 2, 1, 100, 1, 28},
      {100, 0, 1, 99, 11, 31},
      {96, 7, 1, 96, 6, 31},
      // Days that the month does not have, as dated lines may bring them.
      {96, 5, 0, 96, 4, 31},
      {96, 0, 0, 95, 11, 31},
      {96, 3, 31, 96, 3, 30},
      {96, 1, 29, 96, 1, 28},
      {96, 11, 45, 96, 11, 44},
  };
  for (const Case& c : cases) {
    int32_t year = c.year, month = c.month, day = c.day;
    PreviousDay(year, month, day);
    EXPECT_EQ(year, c.toYear) << c.year << '/' << c.month << '/' << c.day;
    EXPECT_EQ(month, c.toMonth) << c.year << '/' << c.month << '/' << c.day;
    EXPECT_EQ(day, c.toDay) << c.year << '/' << c.month << '/' << c.day;
  }
}

TEST(StepBack, MovesBackBySecondsOverDaysAndYears) {
  constexpr int64_t Day = 86400;
  constexpr int64_t Year = 365 * Day;
  struct Case {
    const char* label;
    LogTime before;
    int64_t seconds;
    LogTime after;
  };
  const Case cases[] = {
      {"nothing", {96, 4, 5, 10, 15, 20}, 0, {96, 4, 5, 10, 15, 20}},
      {"within a day", {96, 4, 5, 10, 15, 20}, 4521, {96, 4, 5, 8, 59, 59}},
      {"to midnight", {96, 4, 5, 10, 15, 20}, 36920, {96, 4, 5, 0, 0, 0}},
      {"over midnight", {96, 4, 6, 0, 10, 0}, 1200, {96, 4, 5, 23, 50, 0}},
      {"a whole day", {96, 4, 6, 0, 10, 0}, Day, {96, 4, 5, 0, 10, 0}},
      {"over a month's start",
       {96, 2, 1, 0, 0, 30},
       60,
       {96, 1, 28, 23, 59, 30}},
      {"over New Year", {100, 0, 1, 0, 0, 0}, 1, {99, 11, 31, 23, 59, 59}},
      {"thirty days over a month's start",
       {96, 2, 15, 12, 0, 0},
       30 * Day,
       {96, 1, 13, 12, 0, 0}},
      // Day 0 goes back to the month before's last day, 31 April to 30
      // April; within such a day only the clock moves.
      {"from day 0", {96, 5, 0, 5, 0, 0}, 6 * 3600, {96, 4, 31, 23, 0, 0}},
      {"within day 0", {96, 5, 0, 5, 0, 0}, 3600, {96, 5, 0, 4, 0, 0}},
      {"from 31 April", {96, 3, 31, 1, 0, 0}, 2 * 3600, {96, 3, 30, 23, 0, 0}},
      {"within 31 April", {96, 3, 31, 10, 0, 0}, 3600, {96, 3, 31, 9, 0, 0}},
      {"a year from 31 April",
       {96, 3, 31, 10, 0, 0},
       Year + 1,
       {95, 4, 1, 9, 59, 59}},
      {"a year from day 0", {96, 5, 0, 12, 0, 0}, Year, {95, 5, 1, 12, 0, 0}},
      // Each of days 45 down to 32 of December is a day of its own.
      {"a year from 45 December",
       {96, 11, 45, 0, 0, 0},
       Year + 1,
       {96, 0, 13, 23, 59, 59}},
      // Years of 365 days: a whole number of them keeps the date.
      {"three years", {96, 5, 15, 12, 0, 0}, 3 * Year, {93, 5, 15, 12, 0, 0}},
      {"ten years, twenty days and an hour",
       {96, 5, 15, 12, 0, 0},
       10 * Year + 20 * Day + 3600,
       {86, 4, 26, 11, 0, 0}},
      {"a year and a day from 1 March",
       {96, 2, 1, 0, 0, 0},
       Year + Day,
       {95, 1, 28, 0, 0, 0}},
      // 24855 days (68 years and 35 days), 3:14:07.
      {"the longest duration",
       {170, 2, 15, 12, 0, 0},
       2147483647,
       {102, 1, 8, 8, 45, 53}},
      // Nothing goes back past 1 January 1900.
      {"to the floor", {0, 0, 2, 0, 0, 10}, Day + 10, {0, 0, 1, 0, 0, 0}},
      {"past the floor", {0, 0, 2, 0, 0, 10}, Day + 20, {0, 0, 1, 0, 0, 0}},
      {"past the floor within its day", {0, 0, 1, 0, 0, 10}, 11,
       {0, 0, 1, 0, 0, 0}},
      {"years past the floor", {1, 5, 1, 0, 0, 0}, 3 * Year,
       {0, 0, 1, 0, 0, 0}},
      {"the longest duration past the floor",
       {50, 5, 1, 0, 0, 0},
       2147483647,
       {0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    LogTime t = c.before;
    StepBack(t, c.seconds);
    EXPECT_EQ(t, c.after) << c.label;
  }
}

// Over two years of hours, each hour back is the hour StepHour came from.
TEST(StepBack, UndoesStepHour) {
  LogTime t{95, 0, 1, 0, 17, 5};
  const LogTime first = t;
  int64_t hours = 0;
  for (; hours < 2 * 365 * 24; ++hours) {
    const LogTime before = t;
    StepHour(t);
    LogTime back = t;
    StepBack(back, 3600);
    ASSERT_EQ(back, before) << "after " << hours << " hours";
  }
  EXPECT_EQ(t, (LogTime{97, 0, 1, 0, 17, 5}));
  StepBack(t, hours * 3600);
  EXPECT_EQ(t, first);
}

}  // namespace
}  // namespace quendrax
