// Stamps written with a zone, brought to the local time in which the chart
// is drawn: "2026-12-20T07:30:02+01:00" is 06:30:02 in UTC, and 07:30:02
// again on a machine in Berlin in winter. The arithmetic runs on the real
// calendar (leap years included), which only this conversion and the JSON
// lines' stamps use: the rest of the program keeps February at 28 days.
//
//   LogTime t{126, 11, 31, 23, 30, 0};  // 31 Dec 2026 23:30 at UTC-1
//   ZonedToLocal(rules.clock, -60, t);  // with TZ=Europe/Berlin:
//                                       // 1 Jan 2027 01:30
#pragma once

#include <cstdint>

#include "common/log_time.h"
#include "platform/clock.h"

namespace quendrax {

// Days from 1970-01-01 to the date of the full `year`, `month` (0..11) and
// `day` (1..the month's length) on the real calendar; negative before 1970.
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);

// The date `days` after 1970-01-01 on the real calendar: the full `year`,
// `month` (0..11) and `day` (1..); the inverse of DaysFromCivil. `days` is
// not negative.
void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day);

// True if `day` lies within the month (0..11) of the full `year` on the
// real calendar: 29 February only in a leap year.
bool IsDayOfMonth(int32_t year, int32_t month, int32_t day);

// Converts `stamp`, a complete date and time (year since 1900) written
// `zoneMinutes` east of UTC, to local time by the offset that the local zone
// has at that moment (LocalOffsetAt). The stamp stays as written, and the
// result is false, when its day lies outside its month, when the system
// cannot tell the offset, or when the local time falls outside the years the
// program reads, 1980 to 2099.
bool ZonedToLocal(Clock& clock, int32_t zoneMinutes, LogTime& stamp);

}  // namespace quendrax
