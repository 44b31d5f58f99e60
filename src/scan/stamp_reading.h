// What a timestamp layout read from a line, before it reaches LastStamp:
// the one result of every layout, the built-in ones and those of the
// configuration's "layout=" lines alike. One common step then sets
// LastStamp, applies the cut-off and hands the event text on.
#pragma once

#include <cstdint>
#include <ostream>

namespace quendrax {

struct TimeOfDay {
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..59
  bool operator==(const TimeOfDay&) const = default;
};

// True if every field of `t` lies in its range.
inline bool InRange(const TimeOfDay& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

struct StampReading {
  bool dated = false;  // day and month read (else the time alone)
  int32_t year = -1;   // since 1900 as the line writes it; -1: none, so
                       // it comes from today's date
  int32_t day = 0;     // as written; not checked against the month
  int32_t month = 0;   // 0..11
  TimeOfDay time;      // in range
  // Where the event text begins (it may be the line's end), or nullptr
  // when the line has none: a built-in layout finds no blank or tab after
  // its time.
  const char* text = nullptr;
  // The session key a configured layout's %k read: `keyLength` bytes at
  // `key`; none (0) for every other layout.
  const char* key = nullptr;
  int32_t keyLength = 0;
  // The stamp carries a zone (a layout's %z, a JSON time): it is written at
  // `zoneMinutes` east of UTC and is converted to local time before it is
  // charted. A stamp without a zone is local as it stands. Only a dated
  // reading has a zone.
  bool zoned = false;
  int32_t zoneMinutes = 0;
  bool operator==(const StampReading&) const = default;
};

inline void PrintTo(const TimeOfDay& t, std::ostream* os) {
  *os << t.hour << ':' << t.minute << ':' << t.second;
}

inline void PrintTo(const StampReading& r, std::ostream* os) {
  *os << (r.dated ? "dated " : "time-only ") << r.year << '/' << r.month << '/'
      << r.day << ' ';
  PrintTo(r.time, os);
  *os << ", text ";
  if (r.text != nullptr) {
    *os << '"' << r.text << '"';
  } else {
    *os << "none";
  }
}

}  // namespace quendrax
