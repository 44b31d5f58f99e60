// Today's local date, and the local zone's offset from UTC at a moment.
// Tests fix the date by setting `fixed`; end-to-end tests run the program
// under faketime instead. The zone is the one TZ names on POSIX systems
// (the system's when TZ is unset) and the system's on Windows; tests set
// TZ.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace quendrax {

struct Date {
  int32_t day = 1;      // 1..31
  int32_t month = 1;    // 1..12, 1 is January
  int32_t year = 1970;  // full year, e.g. 1996
  bool operator==(const Date&) const = default;
};

struct Clock {
  std::optional<Date> fixed;  // when set, the date of every call
  // The local-time conversion runs at most once per clock second.
  std::time_t cachedSecond = -1;
  Date cached;
  // The zone's offset is asked of the system at most once per minute of
  // UTC: the offset of a zone changes only at a whole minute.
  int64_t zoneMinute = INT64_MIN;  // minutes since 1970 UTC, of the offset
  int32_t zoneOffset = 0;          // seconds east of UTC in that minute
};

// Today's date from the system clock in local time, or the fixed date.
Date Today(Clock& clock);

// The local zone's offset from UTC, in seconds east (negative west), at the
// moment `utcSeconds` seconds after 1970-01-01 00:00:00 UTC, daylight saving
// time included. False, with `offset` unchanged, when the system cannot
// tell.
bool LocalOffsetAt(Clock& clock, int64_t utcSeconds, int32_t& offset);

}  // namespace quendrax
