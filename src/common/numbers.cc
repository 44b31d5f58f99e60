// Hexadecimal number reading without overflow; the decimal reader, which
// runs on every timestamp field of every log line, is inline in the header.

#include "common/numbers.h"

#include <cstdint>

namespace quendrax {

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
  bool negative = false;
  p = SkipSpaceAndSign(p, negative);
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
