// The kernels of the block scan, for its own files only: the three steps
// that vector units speed up (finding the line feeds and the bytes to strip,
// compacting a block without the latter, listing the line ends), each taking
// the unit to use, with the same results for every unit. block_scan.cc holds
// the plain kernels and the three steps one after another
// (PrepareBlockSteps), which every build links. The build adds one of two
// files for the processor it targets: block_scan_x86.cc, with SSE2, AVX2
// and AVX-512 code chosen at run time, or block_scan_generic.cc, the plain
// code alone. Each defines PrepareBlock, DetectVectorUnit and the dispatch
// of each step.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "input/block_scan.h"

namespace quendrax {

inline constexpr int32_t ScanWordBytes = 64;  // bytes covered by a map word

// Line feeds (or bytes to strip) of a block: bit i of word w for the byte at
// 64 w + i. The word after the block's last one is spare.
using FeedMap = std::array<uint64_t, BlockSize / 64 + 1>;

// Bits 0..n-1 set, for the last, partial word of a block.
inline uint64_t LowBits(int32_t n) {
  return n >= ScanWordBytes ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

// Sets bit i of word w of `feeds` for a line feed at 64 w + i of the `size`
// bytes at `data`, and of `strips` for a CR or Ctrl-Z; true if any of the
// latter was found. The vector units may load up to the next multiple of 64.
bool ScanBlock(VectorUnit unit, const char* data, int32_t size, FeedMap& feeds,
               FeedMap& strips);
bool ScanBlockPlain(const char* data, int32_t size, FeedMap& feeds,
                    FeedMap& strips);

// Moves the bytes of `data` not marked in `strips` together, in place, and
// returns their count. The vector units may overwrite bytes past the kept
// ones, up to the next multiple of 64 after `size`.
int32_t CompactBlock(VectorUnit unit, char* data, int32_t size,
                     const FeedMap& strips);
int32_t CompactBlockPlain(char* data, int32_t size, const FeedMap& strips);

// Lists the line ends (each line feed's offset plus one) of a block's
// bitmap in order, and returns their count. `list` needs four spare entries
// after the count.
int32_t ListFeeds(VectorUnit unit, const FeedMap& feeds, int32_t size,
                  uint16_t* list);

// PrepareBlock by the three steps with `unit`: the scan, and only where it
// found a byte to strip the compaction and a second scan for the line feeds
// that moved; then the listing.
int32_t PrepareBlockSteps(VectorUnit unit, char* data, int32_t size,
                          LineEnds& ends);

// The listing itself, inline so that each unit's file compiles it with the
// bit instructions it may use. Four entries are written per word whatever it
// holds (those past its own line feeds are overwritten by the next word's,
// or lie in the list's spare entries), so that the common word with up to
// four line feeds takes no branch per line feed; only a word of more, lines
// shorter than 16 bytes, loops. The four are spelled out, as not every
// build unrolls the loop they would be. A count of a word whose bits are
// used up is 64, which still fits an entry.
inline __attribute__((always_inline)) int32_t ListFeedsBody(
    const FeedMap& feeds, int32_t size, uint16_t* list) {
  int32_t count = 0;
  for (int32_t w = 0; w * ScanWordBytes < size; ++w) {
    const uint64_t bits = feeds[static_cast<size_t>(w)];
    const int32_t inWord = std::popcount(bits);
    const int32_t base = w * ScanWordBytes + 1;
    uint16_t* out = list + count;
    const uint64_t bits1 = bits & (bits - 1);
    const uint64_t bits2 = bits1 & (bits1 - 1);
    const uint64_t bits3 = bits2 & (bits2 - 1);
    out[0] = static_cast<uint16_t>(base + std::countr_zero(bits));
    out[1] = static_cast<uint16_t>(base + std::countr_zero(bits1));
    out[2] = static_cast<uint16_t>(base + std::countr_zero(bits2));
    out[3] = static_cast<uint16_t>(base + std::countr_zero(bits3));
    uint64_t rest = bits3 & (bits3 - 1);
    for (int32_t k = 4; k < inWord; ++k) {
      out[k] = static_cast<uint16_t>(base + std::countr_zero(rest));
      rest &= rest - 1;
    }
    count += inWord;
  }
  return count;
}

}  // namespace quendrax
