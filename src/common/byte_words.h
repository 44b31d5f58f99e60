// Eight bytes of a line as one 64-bit word, so that a common shape (a
// clock "14:23:45", a fragment's bytes) is tested at once instead of byte
// by byte. Byte i of the text is byte i of the word from the low end on
// every processor.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace quendrax {

// A word with `c` in every byte is EveryByte * c.
inline constexpr uint64_t EveryByte = 0x0101010101010101u;

// The eight bytes at `p`, the first in the low byte. The caller guarantees
// that all eight are readable.
//
// A word read over a byte that was stored a moment before (the terminator
// that the reader writes after a line, or the byte it puts back at the
// next line's start) waits until that store has reached the cache: the
// processor cannot hand one byte store on to a wider read. Such words cost
// more than the byte tests they replace, so they are read only away from
// the line's first byte.
inline uint64_t LoadWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// Stores `word` as LoadWord reads it: its low byte at `p`.
inline void StoreWord(char* p, uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  std::memcpy(p, &word, sizeof word);
}

}  // namespace quendrax
