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
// as given; the other places may hold anything.
struct WordShape {
  uint64_t digits = 0;
  uint64_t fixed = 0;
  uint64_t bytes = 0;
};

// The shape written out: 'd' for a digit, '?' for any byte, any other
// byte for itself.
consteval WordShape ShapeOf(const char (&text)[9]) {
  WordShape shape;
  for (int i = 0; i < 8; ++i) {
    const uint64_t place = uint64_t{0xFF} << (8 * i);
    if (text[i] == 'd') {
      shape.digits |= place;
    } else if (text[i] != '?') {
      shape.fixed |= place;
      shape.bytes |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
    }
  }
  return shape;
}

// True if the word has the shape. A digit is a byte 0x30..0x39: its high
// half is 3, and adding 6 leaves it so. Only the digit places take part in
// the sum, and one of them that could carry into the next byte (0xFA and
// above) fails the test of its high half anyway, so the test is exact.
inline bool Fits(uint64_t word, const WordShape& shape) {
  constexpr uint64_t HighHalves = 0xF0F0F0F0F0F0F0F0u;
  constexpr uint64_t Threes = EveryByte * 0x30;
  const uint64_t digits = word & shape.digits;
  const uint64_t threes = ((digits & HighHalves) ^ Threes) & shape.digits;
  const uint64_t nines =
      (((digits + (EveryByte * 6 & shape.digits)) & HighHalves) ^ Threes) &
      shape.digits;
  const uint64_t fixed = (word & shape.fixed) ^ shape.bytes;
  return (threes | nines | fixed) == 0;
}

// A clock of two digits to each field, as nearly every timestamp writes it.
inline constexpr WordShape Clock = ShapeOf("dd:dd:dd");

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
