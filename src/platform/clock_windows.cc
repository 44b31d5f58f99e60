// Today's local date on Windows, in the time zone the system is set to.

#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace quendrax {

Date Today(Clock& clock) {
  if (clock.fixed) return *clock.fixed;
  // Dated log lines ask for the date one after another; the conversion to
  // local time is the costly part, so it runs once per clock second. The
  // second and the date come from the same reading of the clock.
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  const int64_t ticks = static_cast<int64_t>(
      (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  const std::time_t second = static_cast<std::time_t>(ticks / 10000000);
  if (second != clock.cachedSecond) {
    SYSTEMTIME utc, local;
    if (::FileTimeToSystemTime(&now, &utc) &&
        ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
      clock.cached = Date{local.wDay, local.wMonth, local.wYear};
    }
    clock.cachedSecond = second;
  }
  return clock.cached;
}

}  // namespace quendrax
