// The plain kernels of the block scan, the twins that the vector units are
// tested against and the code of a processor without them, and the three
// steps one after another. Every build links this file, beside the one of
// its processor (block_scan_x86.cc or block_scan_generic.cc).

#include <algorithm>
#include <cassert>
#include <cstring>

#include "input/block_scan_kernels.h"

namespace quendrax {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char CtrlZ = '\x1a';
constexpr int32_t WordBytes = ScanWordBytes;

}  // namespace

// The plain twin of the vector scans, and the one used where no vector unit
// is known.
bool ScanBlockPlain(const char* data, int32_t size, FeedMap& feeds,
                    FeedMap& strips) {
  uint64_t any = 0;
  for (int32_t w = 0; w * WordBytes < size; ++w) {
    const int32_t n = std::min(WordBytes, size - w * WordBytes);
    const char* word = data + w * WordBytes;
    uint64_t f = 0;
    uint64_t s = 0;
    for (int32_t i = 0; i < n; ++i) {
      f |= uint64_t{word[i] == LineFeed} << i;
      s |= uint64_t{word[i] == CarriageReturn || word[i] == CtrlZ} << i;
    }
    feeds[static_cast<size_t>(w)] = f;
    strips[static_cast<size_t>(w)] = s;
    any |= s;
  }
  return any != 0;
}

// A word without a stripped byte moves as a whole (or not at all while
// nothing has been dropped yet). In a word with one, every byte is stored
// and the output advances only past the kept ones: no branch per byte, as
// in a CR LF file nearly every word has a CR. The output never overtakes
// the input, so no byte is overwritten before it is read.
int32_t CompactBlockPlain(char* data, int32_t size, const FeedMap& strips) {
  int32_t out = 0;
  for (int32_t w = 0; w * WordBytes < size; ++w) {
    const int32_t from = w * WordBytes;
    const int32_t n = std::min(WordBytes, size - from);
    const uint64_t s = strips[static_cast<size_t>(w)];
    if (s == 0) {
      if (out != from) std::memmove(data + out, data + from, size_t(n));
      out += n;
      continue;
    }
    for (int32_t i = 0; i < n; ++i) {
      data[out] = data[from + i];
      out += static_cast<int32_t>(~(s >> i) & 1);
    }
  }
  return out;
}

int32_t PrepareBlockSteps(VectorUnit unit, char* data, int32_t size,
                          LineEnds& ends) {
  assert(size >= 0 && size <= BlockSize);
  FeedMap feeds;
  FeedMap strips;
  int32_t kept = size;
  if (ScanBlock(unit, data, size, feeds, strips)) {
    kept = CompactBlock(unit, data, size, strips);
    // The line feeds have moved with the bytes: find them again.
    ScanBlock(unit, data, kept, feeds, strips);
  }
  const int32_t count = ListFeeds(unit, feeds, kept, ends.data());
  ends[static_cast<size_t>(count)] = 0;
  return kept;
}

}  // namespace quendrax
