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

void StepHour(LogTime& t) {
  assert(t.month >= 0 && t.month < 12);
  if (++t.hour < 24) return;
  t.hour = 0;
  NextDay(t.year, t.month, t.day);
}

}  // namespace quendrax
