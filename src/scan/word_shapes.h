// Common shapes of a timestamp's eight bytes, tested as one word instead of
// byte by byte: the clock "14:23:45" above all, which nearly every log
// writes with two digits to each field.
#pragma once

#include <cstdint>

#include "common/byte_words.h"
#include "scan/stamp_reading.h"

namespace quendrax {

// Eight bytes that a common shape of timestamp gives, tested as one word:
// the places that must hold a digit, and the bytes that must be exactly
// as given; the other places may hold anything. Kept as the test uses it:
// the word's bytes are XORed with `expected` ('0' at a digit place, the
// byte itself at an exact one), which leaves a digit as its value 0..9
// and an exact byte as 0.
struct WordShape {
  uint64_t expected = 0;   // '0' or the exact byte at each place, else 0
  uint64_t exact = 0;      // 0xFF at each place of an exact byte
  uint64_t digitHigh = 0;  // 0x80 at each digit place
  uint64_t digitAdd = 0;   // 0x76 at each digit place
};

// The shape written out: 'd' for a digit, '?' for any byte, any other
// byte for itself.
consteval WordShape ShapeOf(const char (&text)[9]) {
  WordShape shape;
  for (int i = 0; i < 8; ++i) {
    const int shift = 8 * i;
    if (text[i] == 'd') {
      shape.expected |= uint64_t{'0'} << shift;
      shape.digitHigh |= uint64_t{0x80} << shift;
      shape.digitAdd |= uint64_t{0x76} << shift;
    } else if (text[i] != '?') {
      shape.expected |= uint64_t{static_cast<uint8_t>(text[i])} << shift;
      shape.exact |= uint64_t{0xFF} << shift;
    }
  }
  return shape;
}

// True if the word has the shape. After the XOR a digit place holds 0..9
// exactly when it held a digit; adding 0x76 sets the byte's high bit for
// 10..0x89, and the byte's own high bit stands for 0x80 and above. A byte
// of 0x8A or more carries into the next place, which can spoil only the
// test of that place: the word fails on the byte itself anyway. A place
// that may hold anything takes no part in the sum, as 0 is added there.
inline bool Fits(uint64_t word, const WordShape& shape) {
  const uint64_t x = word ^ shape.expected;
  const uint64_t notDigit = (x | (x + shape.digitAdd)) & shape.digitHigh;
  return (notDigit | (x & shape.exact)) == 0;
}

// A clock of two digits to each field, as nearly every timestamp writes it.
inline constexpr WordShape ClockShape = ShapeOf("dd:dd:dd");

// The hours, minutes and seconds of a clock word. Less '0' each byte holds
// its digit (a colon 10); ten times a byte plus the next one fits in the
// byte, so each field's value stands in the byte of its first digit.
inline void ReadClockWord(uint64_t word, TimeOfDay& t) {
  const uint64_t digits = word - EveryByte * '0';
  const uint64_t pairs = digits * 10 + (digits >> 8);
  t.hour = static_cast<int32_t>(pairs & 0xFF);
  t.minute = static_cast<int32_t>(pairs >> 24 & 0xFF);
  t.second = static_cast<int32_t>(pairs >> 48 & 0xFF);
}

}  // namespace quendrax
