#include "account/step_hour.h"

#include <cassert>

#include "common/calendar.h"

namespace quendrax {

void NextDay(int32_t& year, int32_t& month, int32_t& day) {
  assert(month >= 0 && month < 12);
  // A day past its month's end (29 February, 31 April) goes on to the 1st.
  if (day < DaysInMonth[static_cast<size_t>(month)]) {
    ++day;
    return;
  }
  day = 1;
  if (++month == 12) {
    month = 0;
    ++year;
  }
}

void PreviousDay(int32_t& year, int32_t& month, int32_t& day) {
  assert(month >= 0 && month < 12);
  if (day > 1) {
    --day;
    return;
  }
  if (--month < 0) {
    month = 11;
    --year;
  }
  day = DaysInMonth[static_cast<size_t>(month)];
}

void StepBack(LogTime& t, int64_t seconds) {
  assert(seconds >= 0);
  constexpr int64_t Day = 24 * 3600;
  int64_t clock = 3600 * int64_t{t.hour} + 60 * t.minute + t.second - seconds;
  constexpr int64_t Year = 365 * Day;
  // Days are stepped one by one, which takes a date its month does not
  // hold (31 April, day 0) back to one it does; from such a date every
  // year of the calendar is 365 days, so whole years are taken at once.
  while (clock < 0) {
    if (t.year <= 0 && t.month == 0 && t.day <= 1) {
      clock = 0;
      break;
    }
    const bool dayInMonth =
        t.day >= 1 && t.day <= DaysInMonth[static_cast<size_t>(t.month)];
    if (dayInMonth && clock < -Year && t.year > 0) {
      --t.year;
      clock += Year;
      continue;
    }
    PreviousDay(t.year, t.month, t.day);
    clock += Day;
  }
  t.hour = static_cast<int32_t>(clock / 3600);
  t.minute = static_cast<int32_t>(clock / 60 % 60);
  t.second = static_cast<int32_t>(clock % 60);
}

void StepHour(LogTime& t) {
  assert(t.month >= 0 && t.month < 12);
  if (++t.hour < 24) return;
  t.hour = 0;
  NextDay(t.year, t.month, t.day);
}

}  // namespace quendrax
