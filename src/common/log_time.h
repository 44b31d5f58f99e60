// A date and time of day as the logs give it: the stamps of the scan, the
// ends of an interval, the start and end times of the report.
#pragma once

#include <cstdint>
#include <ostream>

namespace quendrax {

struct LogTime {
  int32_t year = -1;   // since 1900; -1: no date yet (then all else is 0)
  int32_t month = 0;   // 0..11
  int32_t day = 0;     // of the month; dated lines may bring any value
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..59
  bool operator==(const LogTime&) const = default;
  auto operator<=>(const LogTime&) const = default;  // year first
};

inline void PrintTo(const LogTime& t, std::ostream* os) {
  *os << t.year << '/' << t.month << '/' << t.day << ' ' << t.hour << ':'
      << t.minute << ':' << t.second;
}

}  // namespace quendrax
