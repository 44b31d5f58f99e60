#include "account/step_hour.h"

#include <cassert>

#include "common/calendar.h"

namespace quendrax {

void StepHour(LogTime& t) {
  assert(t.month >= 0 && t.month < 12);
  if (++t.hour < 24) return;
  t.hour = 0;
  // A day past its month's end (29 February, 31 April) goes on to the 1st.
  if (t.day < DaysInMonth[static_cast<size_t>(t.month)]) {
    ++t.day;
    return;
  }
  t.day = 1;
  if (++t.month == 12) {
    t.month = 0;
    ++t.year;
  }
}

}  // namespace quendrax
