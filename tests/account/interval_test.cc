// Interval accounting: seconds credited to the half-hour counters of the
// event that was open, the /l limit, time going backwards, ends that hour
// stepping never reaches, and the open interval across lines and files.

#include "account/interval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/calendar.h"
#include "common/log_time.h"
#include "driver/run.h"
#include "scan/match_event.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

// Tables of start and end stamps go through CountInterval, and the seconds added to the 48
// half-hour counters are compared with sums worked out by hand. A further test replaces the
// hand-made sums with a walk that credits one second at a time, so the two kinds of expectation
// support each other. The last two tests work on a whole Run: one calls ChangeEvent and
// CloseInterval directly, the other feeds log lines to ScanLogLine and closes at each file's end.
// There the stamp last read is both the end of the open interval and the start of the next.
constexpr int32_t Off = -1;
// A half-hour counter gains at most 30 * 60 = 1800 seconds a day, so n whole days add n * 1800 to
// each of the 48.
constexpr int64_t Day = 1800;  // what a whole day adds to every counter

// Counters holding `value` in slots `from` to `to`, on top of `base`.
Slots Fill(int from, int to, int64_t value, Slots base = {}) {
  // Both ends are included, so Fill(20, 23, 1800) covers 10:00 to 12:00. As `base` is a copy that
  // is added to, calls can be nested to build up ranges and odd seconds.
  for (int i = from; i <= to; ++i) base[static_cast<size_t>(i)] += value;
  return base;
}

Slots Only(std::initializer_list<std::pair<int, int64_t>> values,
           Slots base = {}) {
  // A slot named twice gets the sum of its values, and slots not named keep what `base` holds,
  // which is zero by default.
  for (const auto& [slot, value] : values)
    base[static_cast<size_t>(slot)] += value;
  return base;
}

// Counters already hold time from earlier intervals; crediting adds to it.
constexpr int64_t Before = 7;

// Runs one interval on counters that already hold 7 and returns only the difference. Code that
// assigned 930 instead of adding it would show up as 923, and code that cleared the counters of a
// dropped interval as -7, where counters starting at zero would hide both.
Slots Counted(const LogTime& start, const LogTime& end, int32_t limit) {
  Slots slots;
  slots.fill(Before);
  CountInterval(start, end, limit, slots);
  for (int64_t& s : slots) s -= Before;
  return slots;
}

// One row: stamps are written as year since 1900, month from 0, day, hour, minute, second, so {96,
// 8, 20, 10, 5, 0} is 20 September 1996, 10:05:00. `added` is the gain alone, without the 7 the
// counters start with.
struct Case {
  const char* label;
  LogTime start, end;
  int32_t limit;
  Slots added;
};

void CheckAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    // A row that fails does not stop the loop, so one run reports all the rows that differ; the
    // label and limit tell them apart.
    EXPECT_EQ(Counted(c->start, c->end, c->limit), c->added)
        << c->label << ", limit " << c->limit;
  }
}

TEST(CountInterval, HalfHoursHoursAndTheLimit) {
  Slots dayLess = Fill(0, 47, 1800);
  dayLess[17] = 1799;
  dayLess[18] = 0;
  dayLess[19] = 0;
  const Slots almostDay =
      Fill(22, 47, 1800, Fill(0, 17, 1800, Only({{21, 1}})));
  const Case cases[] = {
      {"within a half hour",
       {96, 8, 20, 10, 5, 0},
       {96, 8, 20, 10, 20, 30},
       23,
       Only({{20, 930}})},
      {"across the half hour",
       {96, 8, 20, 10, 25, 0},
       {96, 8, 20, 10, 40, 0},
       23,
       Only({{20, 300}, {21, 600}})},
      {"in the second half",
       {96, 8, 20, 10, 30, 0},
       {96, 8, 20, 10, 45, 0},
       23,
       Only({{21, 900}})},
      {"ending on the half hour",
       {96, 8, 20, 10, 10, 0},
       {96, 8, 20, 10, 30, 0},
       23,
       Only({{20, 1200}})},
      {"past midnight",
       {96, 8, 20, 23, 50, 0},
       {96, 8, 21, 0, 10, 0},
       23,
       Only({{47, 600}, {0, 600}})},
      {"past a month's end",
       {96, 0, 31, 23, 0, 0},
       {96, 1, 1, 1, 0, 0},
       23,
       Only({{46, 1800}, {47, 1800}, {0, 1800}, {1, 1800}})},
      {"past a year's end",
       {96, 11, 31, 23, 30, 0},
       {97, 0, 1, 0, 30, 0},
       23,
       Only({{47, 1800}, {0, 1800}})},
      {"22 hour steps",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 21, 8, 59, 59},
       23,
       dayLess},
      {"23 hour steps", {96, 8, 20, 10, 59, 59}, {96, 8, 21, 9, 0, 0}, 23, {}},
      {"two days, limit off",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 22, 10, 0, 0},
       Off,
       Fill(0, 47, 3600)},
      {"two days, limit 0",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 22, 10, 0, 0},
       0,
       Fill(0, 47, 3600)},
      {"earlier end", {96, 8, 20, 10, 50, 0}, {96, 8, 20, 10, 10, 0}, 23, {}},
      {"limit 1", {96, 8, 20, 10, 50, 0}, {96, 8, 20, 11, 10, 0}, 1, {}},
      {"limit 2",
       {96, 8, 20, 10, 50, 0},
       {96, 8, 20, 11, 10, 0},
       2,
       Only({{21, 600}, {22, 600}})},
      // Around the limit.
      {"22 hour steps, limit 22",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 21, 8, 59, 59},
       22,
       {}},
      {"23 hour steps, limit 24",
       {96, 8, 20, 10, 59, 59},
       {96, 8, 21, 9, 0, 0},
       24,
       almostDay},
      {"23 hour steps, limit off",
       {96, 8, 20, 10, 59, 59},
       {96, 8, 21, 9, 0, 0},
       Off,
       almostDay},
      {"same clock hour, limit 1",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 20, 10, 59, 59},
       1,
       Only({{20, 1800}, {21, 1799}})},
      // Ends and seconds.
      {"the same second", {96, 8, 20, 10, 0, 0}, {96, 8, 20, 10, 0, 0}, 23, {}},
      {"one second",
       {96, 8, 20, 10, 29, 59},
       {96, 8, 20, 10, 30, 0},
       23,
       Only({{20, 1}})},
      {"a second each side",
       {96, 8, 20, 10, 29, 59},
       {96, 8, 20, 10, 30, 1},
       23,
       Only({{20, 1}, {21, 1}})},
      {"into the next year",
       {99, 11, 31, 23, 59, 59},
       {100, 0, 1, 0, 0, 1},
       23,
       Only({{47, 1}, {0, 1}})},
      {"from the half hour to the hour",
       {96, 8, 20, 10, 30, 0},
       {96, 8, 20, 11, 0, 0},
       23,
       Only({{21, 1800}})},
      // Over several hours from the half hour, with seconds: all of them
      // in the second half hour of the start's hour.
      {"from half past and some seconds, for hours",
       {96, 8, 20, 10, 30, 15},
       {96, 8, 20, 13, 0, 0},
       23,
       Fill(22, 25, 1800, Only({{21, 1785}}))},
      {"second halves",
       {96, 8, 20, 10, 45, 0},
       {96, 8, 20, 11, 45, 0},
       23,
       Only({{21, 900}, {22, 1800}, {23, 900}})},
      // The day's last half hours: nothing runs past slot 47.
      {"in the day's last hour",
       {96, 8, 20, 23, 10, 0},
       {96, 8, 20, 23, 50, 0},
       23,
       Only({{46, 1200}, {47, 1200}})},
      {"an hour and a half to the day's end",
       {96, 8, 20, 22, 10, 0},
       {96, 8, 20, 23, 40, 0},
       23,
       Only({{44, 1200}, {45, 1800}, {46, 1800}, {47, 600}})},
      // Earlier is decided by year, then month, then day.
      {"earlier month, later day",
       {96, 8, 1, 10, 0, 0},
       {96, 7, 30, 10, 0, 0},
       Off,
       {}},
      {"earlier year, later month",
       {97, 0, 1, 10, 0, 0},
       {96, 11, 31, 10, 0, 0},
       Off,
       {}},
      {"earlier day, later hour",
       {96, 8, 20, 10, 0, 0},
       {96, 8, 19, 23, 0, 0},
       Off,
       {}},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// Stepping never produces 29 February, day 0 or 31 April, so an end dated
// on such a day after its start's date is out of reach and counts nothing,
// whatever the limit. A start on such a day is followed at midnight by the
// 1st of the next month.
TEST(CountInterval, EndsThatSteppingNeverReaches) {
  const Slots lateAndEarly = Fill(44, 47, 1800, Fill(0, 1, 1800));
  for (int32_t limit : {23, Off}) {
    const Case cases[] = {
        {"to 29 February",
         {96, 1, 28, 22, 0, 0},
         {96, 1, 29, 1, 0, 0},
         limit,
         {}},
        {"from 29 February",
         {96, 1, 29, 22, 0, 0},
         {96, 2, 1, 1, 0, 0},
         limit,
         lateAndEarly},
        {"within 29 February",
         {96, 1, 29, 10, 0, 0},
         {96, 1, 29, 12, 0, 0},
         limit,
         Fill(20, 23, 1800)},
        {"within an hour of 29 February",
         {96, 1, 29, 10, 0, 0},
         {96, 1, 29, 10, 20, 0},
         limit,
         Only({{20, 1200}})},
        {"to day 0", {96, 4, 31, 23, 0, 0}, {96, 5, 0, 0, 30, 0}, limit, {}},
        // Stepping from 30 August goes on from 31 August to 1 September
        // and never lands on day 0: nothing, not the 14 hours that
        // counting days from 31 August would give.
        {"to day 0 after the month's last",
         {96, 7, 30, 20, 0, 0},
         {96, 8, 0, 10, 0, 0},
         limit,
         {}},
        {"from day 0",
         {96, 5, 0, 23, 0, 0},
         {96, 5, 1, 0, 30, 0},
         limit,
         Only({{46, 1800}, {47, 1800}, {0, 1800}})},
        {"to 31 April", {96, 3, 30, 22, 0, 0}, {96, 3, 31, 1, 0, 0}, limit, {}},
        {"from 31 April",
         {96, 3, 31, 22, 0, 0},
         {96, 4, 1, 1, 0, 0},
         limit,
         lateAndEarly},
        {"to day 45", {96, 1, 20, 10, 0, 0}, {96, 1, 45, 10, 0, 0}, limit, {}},
        {"to 29 February a year on",
         {96, 0, 1, 0, 0, 0},
         {97, 1, 29, 0, 0, 0},
         limit,
         {}},
        {"to 29 February, earlier",
         {96, 1, 29, 10, 0, 0},
         {96, 1, 29, 9, 0, 0},
         limit,
         {}},
    };
    CheckAll(std::begin(cases), std::end(cases));
  }
}

// With the limit off, whole days are counted at once; the counters must be
// those that stepping through every hour would give.
TEST(CountInterval, LongIntervalsWithTheLimitOff) {
  // Years have 365 days throughout, leap years included, so a century is 36500 days. Odd starts
  // still add up to whole days: 29 February 22:00 gives two hours, then 1 March 1996 to 28
  // February 2006 22:00 gives 3649 days and 22 hours, together 3650 days.
  const Case cases[] = {
      {"three years",
       {96, 0, 1, 0, 0, 0},
       {99, 0, 1, 0, 0, 0},
       Off,
       Fill(0, 47, 3 * 365 * Day)},
      {"a century",
       {80, 5, 15, 13, 17, 42},
       {180, 5, 15, 13, 17, 42},
       Off,
       Fill(0, 47, 36500 * Day)},
      {"ten years and half an hour",
       {96, 0, 1, 10, 15, 0},
       {106, 0, 1, 10, 45, 0},
       Off,
       Only({{20, 900}, {21, 900}}, Fill(0, 47, 3650 * Day))},
      {"two years and a day across February",
       {96, 1, 27, 23, 30, 0},
       {98, 2, 1, 0, 30, 0},
       Off,
       Only({{47, 1800}, {0, 1800}}, Fill(0, 47, 731 * Day))},
      {"one second and a century",
       {96, 11, 31, 23, 59, 59},
       {197, 0, 1, 0, 0, 0},
       Off,
       Only({{47, 1}}, Fill(0, 47, 36500 * Day))},
      // 29 February 22:00 is followed by 1 March: two hours on that day.
      {"from 29 February for ten years",
       {96, 1, 29, 22, 0, 0},
       {106, 1, 28, 22, 0, 0},
       Off,
       Fill(0, 47, 3650 * Day)},
      // Day 0 12:00 is followed by the 1st at midnight: twelve hours.
      {"from day 0 for a year",
       {96, 5, 0, 12, 0, 0},
       {97, 5, 1, 12, 0, 0},
       Off,
       Fill(0, 47, 366 * Day)},
      {"a long one ending out of reach",
       {96, 0, 1, 0, 0, 0},
       {196, 3, 31, 0, 0, 0},
       Off,
       {}},
      {"a long one with the limit on",
       {96, 0, 1, 0, 0, 0},
       {99, 0, 1, 0, 0, 0},
       23,
       {}},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// A slow and plain model of the rule: every second from the start up to the
// end, in the program's calendar, goes to the half hour it begins in.
void NextSecond(LogTime& t) {
  if (++t.second < 60) return;
  t.second = 0;
  if (++t.minute < 60) return;
  t.minute = 0;
  if (++t.hour < 24) return;
  t.hour = 0;
  // The day is raised before it is compared, which settles the odd days: 29 February becomes 30,
  // above 28, and turns into 1 March, while day 0 becomes 1 and stays in its month. The month must
  // be 0 to 11, as it indexes the table.
  if (++t.day <= DaysInMonth[static_cast<size_t>(t.month)]) return;
  t.day = 1;
  if (++t.month < 12) return;
  t.month = 0;
  ++t.year;
}

// Minutes and seconds are left out on purpose: the limit counts steps between clock hours, so
// 10:59:59 and 10:00:00 are the same place.
bool SameClockHour(const LogTime& a, const LogTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day &&
         a.hour == b.hour;
}

// A rough day number, enough to leave out pairs too far apart to walk.
int64_t RoughDay(const LogTime& t) {
  // It follows the 365-day calendar, so 31 December and 1 January differ by one. 29 February gets
  // the same number as 1 March, an error of one day that does no harm in a rough filter.
  int64_t days = int64_t{t.year} * 365 + t.day;
  for (int m = 0; m < t.month; ++m) days += DaysInMonth[static_cast<size_t>(m)];
  return days;
}

TEST(CountInterval, EqualsCreditingSecondBySecond) {
  // The stamps crowd around the borders of half hours, days, months and years. Each is paired with
  // each, in both orders and with itself, so a new stamp adds many pairs.
  const LogTime stamps[] = {
      {96, 0, 31, 22, 47, 13},  {96, 0, 31, 23, 29, 59},
      {96, 0, 31, 23, 30, 0},   {96, 1, 1, 0, 0, 0},
      {96, 1, 1, 0, 59, 59},    {96, 1, 1, 13, 5, 7},
      {96, 1, 1, 13, 5, 59},    {96, 1, 1, 13, 45, 0},
      {96, 1, 2, 9, 30, 30},    {96, 1, 28, 23, 59, 59},
      {96, 1, 29, 22, 10, 0},   {96, 2, 1, 0, 0, 1},
      {96, 2, 1, 21, 44, 0},    {96, 2, 2, 23, 0, 0},
      {96, 11, 31, 23, 15, 0},  {97, 0, 1, 0, 45, 0},
      {97, 0, 1, 10, 0, 0},     {97, 0, 2, 10, 0, 0},
      {99, 11, 31, 23, 59, 59}, {100, 0, 1, 0, 0, 0},
      {100, 0, 1, 0, 29, 59},   {100, 0, 1, 0, 30, 0},
      {100, 0, 2, 7, 7, 7},     {100, 0, 3, 0, 0, 0},
  };
  // The values lie on either side of step counts that the table produces: 1 January 10:00 to 2
  // January 10:00 takes 24 steps, which limit 24 drops and limit 48 keeps.
  const int32_t limits[] = {Off, 1, 2, 23, 24, 48};
  int compared = 0;
  for (const LogTime& s : stamps) {
    for (const LogTime& e : stamps) {
      const std::string label = testing::PrintToString(s) + " to " +
                                testing::PrintToString(e) + ", limit ";
      // Only the end's own date is tested. That is enough while the table has a single stamp on 29
      // February; a second one on that day would form a pair that does count, as no midnight lies
      // between them.
      const bool reachable =
          e.day >= 1 &&
          e.day <=
              DaysInMonth[static_cast<size_t>(e.month)];  // or the same date
      // These pairs must be sorted out before the walk below, which runs until it meets the end
      // exactly and would not stop for an end it cannot meet. They are checked at any distance,
      // since they need no walk.
      if (!(s < e) || !reachable) {
        for (int32_t limit : limits) {
          EXPECT_EQ(Counted(s, e, limit), Slots{}) << label << limit;
        }
        continue;
      }
      // Each day between the stamps costs 86,400 steps, so distant pairs are left to the tables
      // above.
      if (RoughDay(e) - RoughDay(s) > 3) continue;
      Slots expected{};
      // The end itself is not credited, so equal stamps would give nothing. The slot is twice the
      // hour plus one from minute 30 on: 10:29:59 goes to 20 and 10:30:00 to 21.
      for (LogTime t = s; t != e; NextSecond(t)) {
        ++expected[static_cast<size_t>(t.hour * 2 + t.minute / 30)];
      }
      int32_t hourSteps = 0;
      LogTime hour = s;
      // A step of 3600 seconds keeps the minute and second and moves on exactly one clock hour, so
      // none is skipped. It may pass the end itself: from 10:50 the step lands on 11:50 for an end
      // at 11:10, which still counts as one.
      while (!SameClockHour(hour, e)) {
        for (int i = 0; i < 3600; ++i) NextSecond(hour);
        ++hourSteps;
      }
      for (int32_t limit : limits) {
        // Zero and negative limits switch the test off; otherwise the steps must stay below the
        // limit.
        const bool counted = limit <= 0 || hourSteps <= limit - 1;
        EXPECT_EQ(Counted(s, e, limit), counted ? expected : Slots{})
            << label << limit << ", " << hourSteps << " hour steps";
      }
      ++compared;
    }
  }
  // Without this floor, a changed table or filter could skip nearly all the pairs and the test
  // would still pass.
  EXPECT_GT(compared, 40);  // the table must keep covering many pairs
}

// The open interval: ChangeEvent counts it for the event that was open and
// opens the new one at the stamp it is given; CloseInterval counts it and
// leaves none open. Either way the counting may add nothing.
TEST(ChangeEvent, CountsTheOpenEventAndOpensAtTheStamp) {
  constexpr int32_t Close = -2;  // CloseInterval instead of ChangeEvent
  struct Step {
    const char* label;
    int32_t limit;
    Interval open;  // before
    LogTime last;
    int32_t change;       // the new event, or Close
    Slots first, second;  // added to events 0 and 1
    Interval after;
  };
  const LogTime t1000{96, 8, 20, 10, 0, 0};
  const LogTime t1020{96, 8, 20, 10, 20, 0};
  const LogTime t1050{96, 8, 20, 10, 50, 0};
  const LogTime t1010{96, 8, 20, 10, 10, 0};
  const LogTime t1110{96, 8, 20, 11, 10, 0};
  const LogTime late{96, 8, 20, 10, 59, 59};
  const LogTime nextMorning{96, 8, 21, 9, 0, 0};
  const Slots almostDay =
      Fill(22, 47, 1800, Fill(0, 17, 1800, Only({{21, 1}})));
  const Step steps[] = {
      {"nothing open", 23, {}, t1000, 1, {}, {}, {1, t1000}},
      {"counted for the open event",
       23,
       {0, t1000},
       t1020,
       1,
       Only({{20, 1200}}),
       {},
       {1, t1020}},
      {"the other way round",
       23,
       {1, t1000},
       {96, 8, 20, 10, 30, 0},
       0,
       {},
       Only({{20, 1800}}),
       {0, {96, 8, 20, 10, 30, 0}}},
      {"backwards", 23, {0, t1050}, t1010, 1, {}, {}, {1, t1010}},
      {"dropped by limit 1", 1, {0, t1050}, t1110, 1, {}, {}, {1, t1110}},
      {"dropped by the default limit",
       23,
       {0, late},
       nextMorning,
       1,
       {},
       {},
       {1, nextMorning}},
      {"kept with the limit off",
       Off,
       {0, late},
       nextMorning,
       1,
       almostDay,
       {},
       {1, nextMorning}},
      {"to 29 February",
       Off,
       {0, {96, 1, 28, 22, 0, 0}},
       {96, 1, 29, 1, 0, 0},
       1,
       {},
       {},
       {1, {96, 1, 29, 1, 0, 0}}},
      {"closed", 23, {0, t1000}, t1020, Close, Only({{20, 1200}}), {}, {}},
      {"closed backwards", 23, {0, t1050}, t1010, Close, {}, {}, {}},
      {"closed with nothing open", 23, {}, t1020, Close, {}, {}, {}},
  };
  for (const Step& s : steps) {
    auto tables = std::make_unique<EventTables>();
    test::AddEvent(*tables, ' ', "Idle");
    test::AddEvent(*tables, '*', "Call");
    AccountState account;
    StartAccounting(account, *tables, s.limit);
    account.OpenInterval = s.open;
    if (s.change == Close) {
      CloseInterval(account, s.last);
    } else {
      ChangeEvent(account, s.last, s.change);
    }
    EXPECT_EQ(*tables->Events[0].slots, s.first) << s.label;
    EXPECT_EQ(*tables->Events[1].slots, s.second) << s.label;
    EXPECT_EQ(account.OpenInterval.event, s.after.event) << s.label;
    if (s.after.event != NoEvent) {
      EXPECT_EQ(account.OpenInterval.start, s.after.start) << s.label;
    }
  }
}

// Logs read line by line; an empty string stands for the end of a file,
// where the driver closes the interval that is open.
TEST(ChangeEvent, IntervalsOfLogLines) {
  struct LogCase {
    const char* label;
    std::vector<std::string> lines;
    Slots idle, call;
  };
  const LogCase cases[] = {
      {"the same event twice",
       {" ----- 20 Sep 96\n", "10:00:00 CONNECT 2400\n",
        "10:10:00 CONNECT 9600\n", "10:20:00 Waiting\n", ""},
       {},
       Only({{20, 1200}})},
      {"the file ends at its last dated line",
       {" ----- 20 Sep 96\n", "10:00:00 CONNECT\n", "10:45:00 unmatched\n",
        "no time here\n", ""},
       {},
       Only({{20, 1800}, {21, 900}})},
      {"time before the first event",
       {" ----- 20 Sep 96\n", "08:00:00 junk\n", "09:00:00 junk\n",
        "10:00:00 CONNECT\n", "10:10:00 Waiting\n", ""},
       {},
       Only({{20, 600}})},
      {"time before the first event of the next file",
       {" ----- 20 Sep 96\n", "10:00:00 CONNECT\n", "10:10:00 Waiting\n", "",
        "11:00:00 junk\n", "11:30:00 Waiting\n", "11:40:00 CONNECT\n", ""},
       Only({{23, 600}}),
       Only({{20, 600}})},
      {"a second file that starts earlier",
       {" ----- 20 Sep 96\n", "12:00:00 CONNECT\n", "12:30:00 Waiting\n",
        "13:00:00 junk\n", "", " ----- 19 Sep 96\n", "08:00:00 CONNECT\n",
        "08:20:00 Waiting\n", "08:40:00 CONNECT\n", ""},
       Only({{16, 600}, {17, 600}, {25, 1800}}),
       Only({{16, 1200}, {24, 1800}})},
      {"midnight without a new date",
       {" ----- 20 Sep 96\n", "23:50:00 CONNECT\n", "00:10:00 Waiting\n",
        "00:20:00 CONNECT\n", ""},
       Only({{0, 600}}),
       {}},
      {"29 February",
       {" ----- 28 Feb 96\n", "22:00:00 CONNECT\n", "29 Feb 03:00:00 Waiting\n",
        "01 Mar 00:30:00 CONNECT\n", ""},
       Fill(6, 47, 1800, Only({{0, 1800}})),
       {}},
  };
  for (const LogCase& c : cases) {
    auto run = std::make_unique<quendrax::Run>();
    run->clock.fixed = Date{20, 9, 1996};
    test::AddEvent(run->tables, ' ', "Idle");
    test::AddEvent(run->tables, '*', "Call");
    test::AddPattern(run->tables, "Waiting", 0);
    test::AddPattern(run->tables, "CONNECT", 1);
    test::ReadyToScan(*run);
    for (const std::string& line : c.lines) {
      if (!line.empty()) {
        ScanLogLine(run->scan, run->account, ScanRulesOf(*run),
                    test::WithLineSlack(line).c_str());
      } else if (run->account.OpenInterval.event != NoEvent) {
        CloseInterval(run->account, run->scan.LastStamp);
      }
    }
    EXPECT_EQ(*run->tables.Events[0].slots, c.idle) << c.label;
    EXPECT_EQ(*run->tables.Events[1].slots, c.call) << c.label;
    EXPECT_EQ(run->account.OpenInterval.event, NoEvent) << c.label;
  }
}

}  // namespace
}  // namespace quendrax
