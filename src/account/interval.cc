// Interval accounting. The seconds of an interval are credited as stepping
// hour by hour from its start would credit them: the start's partial hour,
// every full hour between, and the end's partial hour. The full hours are
// counted arithmetically, whole days at once, so that an interval of decades
// costs no more than one of minutes.

#include "account/interval.h"

#include <algorithm>
#include <cassert>

#include "account/step_hour.h"
#include "common/calendar.h"

namespace quendrax {

namespace {

constexpr int64_t HalfHour = 1800;

// Days before each month in the program's 365-day year.
constexpr std::array<int32_t, 12> DaysBeforeMonth = [] {
  std::array<int32_t, 12> days{};
  for (size_t m = 1; m < 12; ++m) days[m] = days[m - 1] + DaysInMonth[m - 1];
  return days;
}();

// Days since year 0 of the program's calendar, for a day within its month.
int64_t DayNumber(int32_t year, int32_t month, int64_t day) {
  return int64_t{year} * 365 + DaysBeforeMonth[static_cast<size_t>(month)] +
         day - 1;
}

// The number of one-hour steps from `start`'s clock hour to `end`'s, or -1
// when stepping never lands on `end`'s hour: stepping produces only days
// that the month has, so an end on another date must lie on such a day.
int64_t HourSteps(const LogTime& start, const LogTime& end) {
  if (start.year == end.year && start.month == end.month &&
      start.day == end.day) {
    return end.hour - start.hour;
  }
  const int32_t endMonthLength = DaysInMonth[static_cast<size_t>(end.month)];
  if (end.day < 1 || end.day > endMonthLength) return -1;
  // After the start's first midnight every date is one the month has, so
  // from there the days can be counted instead of stepped.
  int32_t year = start.year;
  int32_t month = start.month;
  int32_t day = start.day;
  NextDay(year, month, day);
  const int64_t days =
      DayNumber(end.year, end.month, end.day) - DayNumber(year, month, day);
  if (days < 0) return -1;
  return (24 - start.hour) + 24 * days + end.hour;
}

// Credits [from, to), in seconds after the start of clock hour `hour`
// (0 <= from < 3600, from < to < 7200), to the four half hours from that
// hour's first: each gets its overlap with the interval, which is zero for
// those the interval does not reach. Without a branch on where the ends
// lie, which the log decides line by line. The half hours past the day's
// last, reached only at hour 23, get nothing, so the last slot stands in.
void CreditTwoHours(Slots& slots, int32_t hour, int32_t from, int32_t to) {
  constexpr int32_t Half = HalfHour;
  const int32_t first = std::max(std::min(to, Half) - from, 0);
  const int32_t second =
      std::max(std::min(to, 2 * Half) - std::max(from, Half), 0);
  const int32_t third = std::max(std::min(to, 3 * Half) - 2 * Half, 0);
  const int32_t fourth = std::max(to - 3 * Half, 0);
  const size_t slot = static_cast<size_t>(2 * hour);
  constexpr size_t Last = SlotCount - 1;
  slots[slot] += first;
  slots[slot + 1] += second;
  slots[std::min(slot + 2, Last)] += third;
  slots[std::min(slot + 3, Last)] += fourth;
}

void AddHour(Slots& slots, int32_t hour, int64_t first, int64_t second) {
  slots[static_cast<size_t>(2 * hour)] += first;
  slots[static_cast<size_t>(2 * hour + 1)] += second;
}

// CountInterval for any interval but those of one date within two clock
// hours: the start's partial hour, the full hours between (counted whole
// days at once) and the end's partial hour. Out of line, so that the
// common case pays for none of the registers it needs.
[[gnu::noinline]] void CountSteppedInterval(const LogTime& start,
                                            const LogTime& end,
                                            int32_t maxIntervalHours,
                                            Slots& slots) {
  // Time going backwards (a clock set back, midnight passed without a new
  // date) discards the interval whole.
  if (start >= end) return;

  const int64_t startSecond = 60 * int64_t{start.minute} + start.second;
  const int64_t endSecond = 60 * int64_t{end.minute} + end.second;
  const int64_t steps = HourSteps(start, end);
  // Within one clock hour of one date the caller has credited it already.
  assert(steps != 0);
  if (steps < 0) return;
  if (maxIntervalHours > 0 && steps >= maxIntervalHours) return;

  if (start.minute < 30) {
    AddHour(slots, start.hour, HalfHour - startSecond, HalfHour);
  } else {
    AddHour(slots, start.hour, 0, 2 * HalfHour - startSecond);
  }
  const int64_t fullHours = steps - 1;
  if (const int64_t days = fullHours / 24; days > 0) {
    for (int64_t& slot : slots) slot += days * HalfHour;
  }
  for (int64_t i = 0; i < fullHours % 24; ++i) {
    AddHour(slots, static_cast<int32_t>((start.hour + 1 + i) % 24), HalfHour,
            HalfHour);
  }
  if (end.minute >= 30) {
    AddHour(slots, end.hour, HalfHour, endSecond - HalfHour);
  } else {
    AddHour(slots, end.hour, endSecond, 0);
  }
}

}  // namespace

void CountInterval(const LogTime& start, const LogTime& end,
                   int32_t maxIntervalHours, Slots& slots) {
  assert(start.month >= 0 && start.month < 12);
  assert(end.month >= 0 && end.month < 12);
  assert(start.hour >= 0 && start.hour < 24 && end.hour >= 0 && end.hour < 24);
  // Most intervals begin and end on one date, in one clock hour or the
  // next: their seconds are counted from the start's hour on, which orders
  // them as the fields do, and credited without stepping.
  if (((start.year ^ end.year) | (start.month ^ end.month) |
       (start.day ^ end.day)) == 0) {
    const int32_t hours = end.hour - start.hour;
    const int32_t from = 60 * start.minute + start.second;
    const int32_t to = 3600 * hours + 60 * end.minute + end.second;
    if (to <= from) return;  // backwards, as below
    // The next hour lies one step on, which a limit of one excludes.
    const uint32_t hoursAllowed = maxIntervalHours == 1 ? 0 : 1;
    if (static_cast<uint32_t>(hours) <= hoursAllowed) {
      CreditTwoHours(slots, start.hour, from, to);
      return;
    }
  }
  CountSteppedInterval(start, end, maxIntervalHours, slots);
}

void StartAccounting(AccountState& account, EventTables& tables,
                     int32_t maxIntervalHours) {
  account.OpenInterval = Interval{};
  account.counters.fill(nullptr);
  account.idle.fill(false);
  account.IdleEvent = NoEvent;
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const EventType& type = tables.Events[static_cast<size_t>(e)];
    account.counters[static_cast<size_t>(e)] = type.slots.get();
    account.idle[static_cast<size_t>(e)] = type.graphChar == ' ';
    if (type.graphChar == ' ' && account.IdleEvent == NoEvent) {
      account.IdleEvent = e;
    }
  }
  account.MaxIntervalHours = maxIntervalHours;
  account.special = false;
  account.line.on = false;
}

void ChangeEvent(AccountState& account, const LogTime& at, int32_t event) {
  Interval& open = account.OpenInterval;
  if (open.event != NoEvent) {
    CountInterval(open.start, at, account.MaxIntervalHours,
                  *account.counters[static_cast<size_t>(open.event)]);
  }
  open.event = event;
  open.start = at;
}

void CloseInterval(AccountState& account, const LogTime& at) {
  Interval& open = account.OpenInterval;
  if (open.event == NoEvent) return;
  CountInterval(open.start, at, account.MaxIntervalHours,
                *account.counters[static_cast<size_t>(open.event)]);
  open.event = NoEvent;
}

}  // namespace quendrax
