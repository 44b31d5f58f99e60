// Zoned stamps brought to local time the plain way, for the fuzz targets.
// The targets run in a zone of one fixed offset, FuzzZone (set by
// UseFuzzZone before the first input), so a stamp's local time is the time
// as written moved by the difference between that offset and its own,
// carried through the days of the real calendar one day at a time.
//
//   fuzz::UseFuzzZone();
//   LogTime local = fuzz::ZonedLocal(written, zoneMinutes);
#pragma once

#include <cstdlib>
#include <ctime>

#include "common/log_time.h"

namespace quendrax::fuzz {

// 90 minutes east of UTC all year, in the POSIX form of TZ: the name in
// angle brackets, then the offset west of UTC.
inline constexpr const char* FuzzZone = "<+0130>-1:30";
inline constexpr int FuzzZoneMinutes = 90;

inline void UseFuzzZone() {
  setenv("TZ", FuzzZone, 1);
  tzset();
}

namespace zone {

inline int MonthLength(int fullYear, int month) {
  static const int Lengths[12] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap =
      (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
  return Lengths[month] + (month == 1 && leap ? 1 : 0);
}

}  // namespace zone

// `written` (a complete stamp, `zoneMinutes` east of UTC) in FuzzZone; as
// written when its day lies outside its month or the local year outside
// 1980..2099.
inline LogTime ZonedLocal(const LogTime& written, int zoneMinutes) {
  if (written.day < 1 ||
      written.day > zone::MonthLength(written.year + 1900, written.month)) {
    return written;
  }
  LogTime t = written;
  int minutes = t.hour * 60 + t.minute + FuzzZoneMinutes - zoneMinutes;
  while (minutes < 0) {
    minutes += 24 * 60;
    if (--t.day == 0) {
      if (--t.month < 0) {
        t.month = 11;
        --t.year;
      }
      t.day = zone::MonthLength(t.year + 1900, t.month);
    }
  }
  while (minutes >= 24 * 60) {
    minutes -= 24 * 60;
    if (++t.day > zone::MonthLength(t.year + 1900, t.month)) {
      t.day = 1;
      if (++t.month > 11) {
        t.month = 0;
        ++t.year;
      }
    }
  }
  t.hour = minutes / 60;
  t.minute = minutes % 60;
  if (t.year < 80 || t.year > 199) return written;
  return t;
}

}  // namespace quendrax::fuzz
