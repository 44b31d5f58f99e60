// Today's local date on Windows, and the offset of local time, in the time
// zone the system is set to. The zone's rules are those of the year in
// question (GetTimeZoneInformationForYear, the dynamic zone information),
// not only this year's. TZ is not read: the C runtime's reading of it knows
// no zone names, and Wine hands the host's zone to the system's.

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

bool LocalOffsetAt(Clock& clock, int64_t utcSeconds, int32_t& offset) {
  const int64_t minute = utcSeconds >= 0 ? utcSeconds / 60
                                         : -((-utcSeconds + 59) / 60);
  if (minute != clock.zoneMinute) {
    // FILETIME counts 100 ns ticks from 1601-01-01 00:00:00 UTC.
    constexpr int64_t TicksPerSecond = 10000000;
    constexpr int64_t SecondsFrom1601 = 11644473600;
    const uint64_t ticks =
        static_cast<uint64_t>(utcSeconds + SecondsFrom1601) * TicksPerSecond;
    FILETIME utcFile;
    utcFile.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    utcFile.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME utc, local;
    TIME_ZONE_INFORMATION zone;
    FILETIME localFile;
    if (!::FileTimeToSystemTime(&utcFile, &utc) ||
        !::GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone) ||
        !::SystemTimeToTzSpecificLocalTime(&zone, &utc, &local) ||
        !::SystemTimeToFileTime(&local, &localFile)) {
      return false;
    }
    const uint64_t localTicks =
        (static_cast<uint64_t>(localFile.dwHighDateTime) << 32) |
        localFile.dwLowDateTime;
    clock.zoneOffset = static_cast<int32_t>(
        (static_cast<int64_t>(localTicks) - static_cast<int64_t>(ticks)) /
        TicksPerSecond);
    clock.zoneMinute = minute;
  }
  offset = clock.zoneOffset;
  return true;
}

}  // namespace quendrax
