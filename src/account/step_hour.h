// One hour forward in the program's calendar (fixed month lengths,
// February of 28 days, no leap years).
//
// The interval accounting does not step hour by hour: it counts the hours
// between two stamps arithmetically. It still takes the calendar's one rule
// from here, NextDay, so that what it counts is what stepping would reach.
#pragma once

#include <cstdint>

#include "common/log_time.h"

namespace quendrax {

// Moves the date (year since 1900, month 0..11, day) to the next day. A day
// at or past its month's end (28 February, 30 April, but also 29 February or
// 31 April, which dated log lines can bring) is followed by the 1st of the
// next month; day 0 by day 1. Needs month 0..11.
void NextDay(int32_t& year, int32_t& month, int32_t& day);

// Moves the date to the day before: the day before a month's first (or a
// day 0) is the last day of the month before, 31 December of the year
// before for January. A day past its month's end goes back by one (31
// April to 30 April). Needs month 0..11.
void PreviousDay(int32_t& year, int32_t& month, int32_t& day);

// Moves `t` back by `seconds` (0 or more), a day at a time over midnight
// with PreviousDay. A moment before 1 January 1900 stops there: the year
// -1 means no date. Needs month 0..11 and a clock in range.
void StepBack(LogTime& t, int64_t seconds);

// Advances `t` by one hour, carrying into day, month and year with NextDay.
// Minute and second are untouched. Needs month 0..11.
void StepHour(LogTime& t);

}  // namespace quendrax
