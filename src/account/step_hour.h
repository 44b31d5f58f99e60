// One hour forward in the program's calendar (fixed month lengths,
// February of 28 days, no leap years).
#pragma once

#include "scan/log_time.h"

namespace quendrax {

// Advances `t` by one hour, carrying into day, month and year. A day beyond
// its month's length is followed at midnight by the 1st of the next month;
// day 0 by day 1. Minute and second are untouched. Needs month 0..11.
void StepHour(LogTime& t);

}  // namespace quendrax
