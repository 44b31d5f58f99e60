// The block scan: a block of up to 4096 bytes read from a file, with its
// carriage returns and Ctrl-Z removed in place, and the ends of the lines
// that remain listed. The line reader runs it on every block it reads;
// tests and fuzz targets run it on its own to compare the vector units with
// the plain code.
//
//   LineEnds ends;
//   const int32_t kept = PrepareBlock(DetectVectorUnit(), data, size, ends);
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

inline constexpr int32_t BlockSize = 4096;  // bytes of a block, at most

// How a block is scanned: the results are the same for every unit, only
// the speed differs. Avx512 needs AVX-512 BW and VBMI2 (the byte compress).
// A build for a processor without vector code (block_scan_generic.cc) runs
// the plain code for every unit.
enum class VectorUnit : uint8_t { Scalar, Sse2, Avx2, Avx512 };

// The best unit this processor has, of those the build holds.
VectorUnit DetectVectorUnit();

// The ends of a block's lines: for each line feed, its offset plus one from
// the block's start, in order, then a 0 that ends the list (no line ends
// at the block's start). Spare entries after it take the whole vectors and
// groups that the listing writes past the count.
inline constexpr int32_t LineEndSpare = 64;
using LineEnds = std::array<uint16_t, BlockSize + LineEndSpare>;

// Strips carriage returns and Ctrl-Z from the `size` bytes at `data`
// (0..4096, followed by bytes up to the next multiple of 64 that it may
// read and, past the kept ones, overwrite), lists the ends of the lines that
// remain in `ends`, and returns the count of bytes kept. `data` at a
// multiple of 64 is fastest.
int32_t PrepareBlock(VectorUnit unit, char* data, int32_t size, LineEnds& ends);

}  // namespace quendrax
