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
  // The zone's offset is asked of the system twice per hour of UTC, at its
  // first and last second: where both give the same offset, it holds for
  // the whole hour (no zone changes its offset twice within an hour), and
  // the lines of that hour take it from here. An hour with a change asks
  // for each stamp.
  int64_t zoneHour = INT64_MIN;  // hours since 1970 UTC of zoneOffset
  int32_t zoneOffset = 0;        // seconds east of UTC in that hour
};

// Today's date from the system clock in local time, or the fixed date.
Date Today(Clock& clock);

// The system's offset of local time from UTC, in seconds east (negative
// west), at the moment `utcSeconds` seconds after 1970-01-01 00:00:00 UTC,
// daylight saving time included. False, with `offset` unchanged, when the
// system cannot tell. One file per system.
bool SystemOffsetAt(int64_t utcSeconds, int32_t& offset);

// SystemOffsetAt through the cache of `clock`.
inline bool LocalOffsetAt(Clock& clock, int64_t utcSeconds, int32_t& offset) {
  // A floor division: moments before 1970 belong to the hour below.
  const int64_t hour =
      utcSeconds >= 0 ? utcSeconds / 3600 : -((-utcSeconds + 3599) / 3600);
  if (hour == clock.zoneHour) {
    offset = clock.zoneOffset;
    return true;
  }
  int32_t first = 0;
  int32_t last = 0;
  if (SystemOffsetAt(hour * 3600, first) &&
      SystemOffsetAt(hour * 3600 + 3599, last) && first == last) {
    clock.zoneHour = hour;
    clock.zoneOffset = first;
    offset = first;
    return true;
  }
  return SystemOffsetAt(utcSeconds, offset);
}

}  // namespace quendrax
