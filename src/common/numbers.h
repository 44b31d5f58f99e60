// Number reading shared by the switches, the configuration and the log scan,
// and the classes of characters they and the line readers test. Both readers
// behave like the C library's formatted input (%d and %x) but can never
// overflow: decimal values saturate, hexadecimal ones wrap.
#pragma once

#include <cstdint>

namespace quendrax {

// True for the white space that formatted input skips: space, tab, line
// feed, vertical tab, form feed and carriage return.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for the bytes that separate the words of a configuration or log
// line: the blank and the tab.
inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Skips the white space and the one optional sign before a number; tells
// whether the sign was '-'.
inline const char* SkipSpaceAndSign(const char* p, bool& negative) {
  while (IsSpace(*p)) ++p;
  negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  return p;
}

// Reads the digits at `p`, which must be a digit: the same value as
// ReadDecimal there, without the white space and sign it never meets in a
// timestamp. Returns the position after the last digit.
inline const char* ReadDigits(const char* p, int32_t& value) {
  // The fields of a timestamp have one or two digits: they take no loop.
  // Each byte is looked at only after the one before it was a digit, so
  // none past the terminator is read.
  const int32_t first = *p - '0';
  if (!IsDigit(p[1])) {
    value = first;
    return p + 1;
  }
  const int32_t two = first * 10 + (p[1] - '0');
  if (!IsDigit(p[2])) {
    value = two;
    return p + 2;
  }
  p += 2;
  int64_t magnitude = two;
  for (; IsDigit(*p); ++p) {
    if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*p - '0');
  }
  value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  return p;
}

// Reads a decimal number at `p` in a zero-terminated string: white space,
// one optional '+' or '-', then every consecutive digit. A value beyond the
// signed 32-bit range saturates at INT32_MIN or INT32_MAX. With no digits the
// value is 0. Returns the position after the last digit, or `p` itself when
// there was no digit.
inline const char* ReadDecimal(const char* p, int32_t& value) {
  const char* start = p;
  bool negative = false;
  p = SkipSpaceAndSign(p, negative);
  if (!IsDigit(*p)) {
    value = 0;
    return start;
  }
  // Past the limit the digits are still consumed, but the value stops
  // growing, so that nothing overflows.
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

// Reads a hexadecimal number at `p` the way %x does: white space, an
// optional sign, an optional 0x or 0X, then hexadecimal digits. The value
// keeps its low 32 bits; a '-' negates it modulo 2^32. Returns the position
// after the number, or `p` itself when no number could be read (then
// `value` is left unchanged).
const char* ReadHex(const char* p, uint32_t& value);

}  // namespace quendrax
