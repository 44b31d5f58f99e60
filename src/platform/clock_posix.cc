#include "platform/clock.h"

#include <ctime>

namespace quendrax {

Date Today(Clock& clock) {
  if (clock.fixed) return *clock.fixed;
  // Dated log lines ask for the date one after another; the conversion to
  // local time is the costly part, so it runs once per clock second.
  std::time_t now = std::time(nullptr);
  if (now != clock.cachedSecond) {
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr) {
      clock.cached =
          Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
    }
    clock.cachedSecond = now;
  }
  return clock.cached;
}

bool LocalOffsetAt(Clock& clock, int64_t utcSeconds, int32_t& offset) {
  // A floor division: moments before 1970 belong to the minute below.
  const int64_t minute = utcSeconds >= 0 ? utcSeconds / 60
                                         : -((-utcSeconds + 59) / 60);
  if (minute != clock.zoneMinute) {
    // localtime_r reads TZ once, at its first call; tests that change TZ
    // call tzset themselves.
    const std::time_t moment = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return false;
    clock.zoneOffset = static_cast<int32_t>(local.tm_gmtoff);
    clock.zoneMinute = minute;
  }
  offset = clock.zoneOffset;
  return true;
}

}  // namespace quendrax
