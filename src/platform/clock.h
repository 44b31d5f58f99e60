// Today's local date. Tests fix it by setting `fixed`; end-to-end tests run
// the program under faketime instead.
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
};

// Today's date from the system clock in local time, or the fixed date.
Date Today(Clock& clock);

}  // namespace quendrax
