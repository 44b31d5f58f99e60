// Number reading without overflow. The decimal reader runs on every
// timestamp field of every log line, so it stays a plain loop.

#include "common/numbers.h"

#include <cstdint>

namespace quendrax {

const char* ReadDecimal(const char* p, int32_t& value) {
  const char* start = p;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (!IsDigit(*p)) {
    value = 0;
    return start;
  }
  // Accumulate as a negative number so that INT32_MIN is reachable, and
  // stop growing once the limit is passed: the digits are still consumed.
  constexpr int64_t Limit = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  for (; IsDigit(*p); ++p) {
    if (magnitude <= Limit) magnitude = magnitude * 10 + (*p - '0');
  }
  if (negative) {
    value = magnitude >= Limit ? INT32_MIN : static_cast<int32_t>(-magnitude);
  } else {
    value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  }
  return p;
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const char* ReadHex(const char* p, uint32_t& value) {
  const char* start = p;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // "0x" counts as a prefix only when a hexadecimal digit follows; "0xg"
  // is the number 0 followed by other text.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigitValue(p[2]) >= 0) {
    p += 2;
  }
  if (HexDigitValue(*p) < 0) return start;
  uint32_t result = 0;
  for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p) {
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  value = negative ? 0u - result : result;
  return p;
}

}  // namespace quendrax
