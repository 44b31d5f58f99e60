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

bool SystemOffsetAt(int64_t utcSeconds, int32_t& offset) {
  // localtime_r reads TZ once, at its first call; tests that change TZ
  // call tzset themselves.
  const std::time_t moment = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (::localtime_r(&moment, &local) == nullptr) return false;
  offset = static_cast<int32_t>(local.tm_gmtoff);
  return true;
}

}  // namespace quendrax
