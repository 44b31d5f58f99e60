// Reading a zone offset, byte by byte: each byte is looked at only after
// the one before it fitted, so the terminating zero stops the reading.

#include "scan/read_zone.h"

#include "common/numbers.h"

namespace quendrax {

namespace {

// Two digits at `p`, as a number; false when either is not a digit.
bool ReadTwoDigits(const char* p, int32_t& value) {
  if (!IsDigit(p[0]) || !IsDigit(p[1])) return false;
  value = (p[0] - '0') * 10 + (p[1] - '0');
  return true;
}

}  // namespace

const char* ReadZoneOffset(const char* p, int32_t& minutes) {
  if (*p == 'Z' || *p == 'z') {
    minutes = 0;
    return p + 1;
  }
  if (*p != '+' && *p != '-') return nullptr;
  const bool west = *p == '-';
  int32_t hours = 0;
  if (!ReadTwoDigits(p + 1, hours)) return nullptr;
  p += 3;
  int32_t extra = 0;
  if (*p == ':') {
    if (!ReadTwoDigits(p + 1, extra)) return nullptr;
    p += 3;
  } else if (IsDigit(*p)) {
    if (!ReadTwoDigits(p, extra)) return nullptr;
    p += 2;
  }
  const int32_t total = hours * 60 + extra;
  if (extra > 59 || total > MaxZoneMinutes) return nullptr;
  minutes = west ? -total : total;
  return p;
}

}  // namespace quendrax
