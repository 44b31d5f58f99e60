// Eight bytes of a line as one 64-bit word, and exact byte-wise tests on it
// ("SIMD within a register"), so that a search looks at eight places per
// step and the common shapes of a timestamp are tested at once. Byte i of
// the text is byte i of the word from the low end on every processor, so a
// test's lowest marked byte is the text's first.
//
// A test marks each byte of the word that passes by setting its top bit
// (0x80) and leaves every other bit clear. The tests are exact: no carry
// or borrow crosses from one byte to the next, so a byte after a match can
// never be marked falsely, and the mark of any byte may be used.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace quendrax {

inline constexpr uint64_t EveryByte = 0x0101010101010101u;
inline constexpr uint64_t TopBits = 0x8080808080808080u;
inline constexpr uint64_t LowSevenBits = 0x7F7F7F7F7F7F7F7Fu;

// The eight bytes at `p`, the first in the low byte. The caller guarantees
// that all eight are readable.
inline uint64_t LoadWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// The bytes that are zero.
inline uint64_t ZeroBytes(uint64_t word) {
  // A byte's low seven bits plus 0x7F reach its top bit unless all are
  // clear; with the byte's own top bit that covers every non-zero byte,
  // and the sum never carries out of the byte.
  return ~(((word & LowSevenBits) + LowSevenBits) | word) & TopBits;
}

// The bytes equal to `c`.
inline uint64_t BytesEqual(uint64_t word, char c) {
  return ZeroBytes(word ^ (EveryByte * static_cast<uint8_t>(c)));
}

// The bytes '0' to '9'.
inline uint64_t DigitBytes(uint64_t word) {
  // With the top bit of each byte set first, subtracting 0x30 or 0x3A
  // borrows from no neighbour; the top bit survives exactly for the low
  // seven bits at or above the constant. A digit is at or above '0', below
  // ':' and has its own top bit clear.
  const uint64_t low = word & LowSevenBits;
  const uint64_t fromZero = (low | TopBits) - EveryByte * '0';
  const uint64_t fromColon = (low | TopBits) - EveryByte * ':';
  return fromZero & ~fromColon & ~word & TopBits;
}

// The place (0..7) of the first marked byte; `marks` must not be 0.
inline int32_t FirstMarked(uint64_t marks) {
  return std::countr_zero(marks) >> 3;
}

}  // namespace quendrax
