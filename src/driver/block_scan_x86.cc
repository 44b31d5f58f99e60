// The block scan on x86 processors: SSE2, which every x86-64 processor has,
// and AVX2 where the processor has it, chosen at run time; the plain kernels
// for VectorUnit::Scalar.

#include <immintrin.h>

#include <array>
#include <bit>

#include "driver/block_scan.h"

namespace quendrax {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char CtrlZ = '\x1a';

// Sixteen bytes at a time, the x86-64 baseline. The loads of the last word
// may run past `size` (the buffer has room); the bits of those bytes are
// cleared.
__attribute__((target("sse2"))) bool ScanSse2(const char* data, int32_t size,
                                              FeedMap& feeds, FeedMap& strips) {
  const __m128i lf = _mm_set1_epi8(LineFeed);
  const __m128i cr = _mm_set1_epi8(CarriageReturn);
  const __m128i z = _mm_set1_epi8(CtrlZ);
  uint64_t any = 0;
  for (int32_t w = 0; w * ScanWordBytes < size; ++w) {
    const char* word = data + w * ScanWordBytes;
    uint64_t f = 0;
    uint64_t s = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(word + 16 * k));
      const uint64_t fk =
          static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const uint64_t sk = static_cast<uint16_t>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, z))));
      f |= fk << (16 * k);
      s |= sk << (16 * k);
    }
    const uint64_t valid = LowBits(size - w * ScanWordBytes);
    feeds[static_cast<size_t>(w)] = f & valid;
    strips[static_cast<size_t>(w)] = s & valid;
    any |= s & valid;
  }
  return any != 0;
}

// Thirty-two bytes at a time, where the processor has AVX2.
__attribute__((target("avx2"))) bool ScanAvx2(const char* data, int32_t size,
                                              FeedMap& feeds, FeedMap& strips) {
  const __m256i lf = _mm256_set1_epi8(LineFeed);
  const __m256i cr = _mm256_set1_epi8(CarriageReturn);
  const __m256i z = _mm256_set1_epi8(CtrlZ);
  uint64_t any = 0;
  for (int32_t w = 0; w * ScanWordBytes < size; ++w) {
    const char* word = data + w * ScanWordBytes;
    const __m256i lo =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(word));
    const __m256i hi =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(word + 32));
    const uint64_t f =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf))) |
        uint64_t{static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)))}
            << 32;
    const uint64_t s =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
            _mm256_cmpeq_epi8(lo, cr), _mm256_cmpeq_epi8(lo, z)))) |
        uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
            _mm256_cmpeq_epi8(hi, cr), _mm256_cmpeq_epi8(hi, z))))}
            << 32;
    const uint64_t valid = LowBits(size - w * ScanWordBytes);
    feeds[static_cast<size_t>(w)] = f & valid;
    strips[static_cast<size_t>(w)] = s & valid;
    any |= s & valid;
  }
  return any != 0;
}

// For each byte of set bits of a word's strip mask (a byte to drop), the
// places of the kept bytes in order, then 0x80, which PSHUFB makes zero.
constexpr std::array<uint64_t, 256> KeepShuffles = [] {
  std::array<uint64_t, 256> table{};
  for (uint32_t drop = 0; drop < 256; ++drop) {
    uint64_t shuffle = 0;
    int out = 0;
    for (int i = 0; i < 8; ++i) {
      if ((drop >> i & 1) == 0) shuffle |= uint64_t(i) << (8 * out++);
    }
    for (; out < 8; ++out) shuffle |= uint64_t{0x80} << (8 * out);
    table[drop] = shuffle;
  }
  return table;
}();

// The compaction of CompactBlockPlain eight bytes at a time where the processor
// has SSSE3 (every one with AVX2 does): PSHUFB moves an eight-byte group's kept
// bytes to its front, which are stored at once, and the output advances by
// their count. The store writes eight bytes however many are kept; the output
// never overtakes the input, so it never reaches a group not yet loaded.
// Bytes past `size` in the last word count as dropped.
__attribute__((target("avx2,popcnt"))) int32_t CompactAvx2(
    char* data, int32_t size, const FeedMap& strips) {
  int32_t out = 0;
  for (int32_t w = 0; w * ScanWordBytes < size; ++w) {
    const int32_t from = w * ScanWordBytes;
    const uint64_t s = strips[static_cast<size_t>(w)] | ~LowBits(size - from);
    if (s == 0 && out == from) {
      out += ScanWordBytes;
      continue;
    }
    for (int32_t g = 0; g < 8; ++g) {
      const uint32_t drop = static_cast<uint8_t>(s >> (8 * g));
      const __m128i group = _mm_loadl_epi64(
          reinterpret_cast<const __m128i*>(data + from + 8 * g));
      const __m128i shuffle = _mm_loadl_epi64(
          reinterpret_cast<const __m128i*>(&KeepShuffles[drop]));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(data + out),
                       _mm_shuffle_epi8(group, shuffle));
      out += 8 - std::popcount(drop);
    }
  }
  return out;
}

// The listing with the processor's own bit count, where it has one.
__attribute__((target("popcnt,bmi"))) int32_t ListFeedsFast(
    const FeedMap& feeds, int32_t size, uint16_t* list) {
  return ListFeedsBody(feeds, size, list);
}

}  // namespace

VectorUnit DetectVectorUnit() {
  if (__builtin_cpu_supports("avx2")) return VectorUnit::Avx2;
  if (__builtin_cpu_supports("sse2")) return VectorUnit::Sse2;
  return VectorUnit::Scalar;
}

bool ScanBlock(VectorUnit unit, const char* data, int32_t size, FeedMap& feeds,
               FeedMap& strips) {
  switch (unit) {
    case VectorUnit::Avx2:
      return ScanAvx2(data, size, feeds, strips);
    case VectorUnit::Sse2:
      return ScanSse2(data, size, feeds, strips);
    case VectorUnit::Scalar:
      break;
  }
  return ScanBlockPlain(data, size, feeds, strips);
}

int32_t CompactBlock(VectorUnit unit, char* data, int32_t size,
                     const FeedMap& strips) {
  if (unit == VectorUnit::Avx2) return CompactAvx2(data, size, strips);
  return CompactBlockPlain(data, size, strips);
}

int32_t ListFeeds(VectorUnit unit, const FeedMap& feeds, int32_t size,
                  uint16_t* list) {
  if (unit == VectorUnit::Avx2) return ListFeedsFast(feeds, size, list);
  return ListFeedsBody(feeds, size, list);
}

}  // namespace quendrax
