// The block scan on x86 processors: SSE2, which every x86-64 processor has,
// and AVX2 and AVX-512 where the processor has them, chosen at run time; the
// plain kernels for VectorUnit::Scalar.

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

#include "input/block_scan_kernels.h"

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
    // One test of both: in a CR LF block, whether a word holds a CR is
    // irregular, while nothing having moved yet is true only up to the
    // block's first CR.
    if ((s | static_cast<uint32_t>(out ^ from)) == 0) {
      out += ScanWordBytes;
      continue;
    }
    // Unrolled: the loop's end would be one more branch per word to
    // foresee.
#pragma GCC unroll 8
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

// 1..64: the end of a line whose line feed is byte i of a word is i + 1
// past the word's start.
alignas(64) constexpr std::array<uint8_t, 64> EndInWord = [] {
  std::array<uint8_t, 64> ends{};
  for (int i = 0; i < 64; ++i) ends[size_t(i)] = static_cast<uint8_t>(i + 1);
  return ends;
}();

// The first 16 bytes of a word. GCC 12 warns, in builds without
// optimisation, that the cast's own header reads an undefined register,
// which is what the cast means.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"))) inline __m128i LowQuarter(__m512i word) {
  return _mm512_castsi512_si128(word);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The whole block scan in one pass of 64-byte words where the processor has
// AVX-512 VBMI2, instead of a scan, a compaction, a second scan of the moved
// bytes and a listing. VPCOMPRESSB moves a word's kept bytes to the front of
// a register, which is stored at the output whatever it holds: the output
// never overtakes the input, so the store reaches no word not yet loaded,
// and never passes the next multiple of 64. The line feeds are found in the
// compacted word, where they stand, and turned into line ends (the output's
// offset plus 1..64) by a compress of the offsets within the word: for a
// word of at most 16 line feeds (lines of four bytes or more) one byte
// compress, widened to 16 entries and stored as 32 bytes; otherwise two
// compresses of 32 sixteen-bit offsets, stored as 64 bytes each. The
// common word so stores 32 bytes of list, not 128: the stores, not the
// compares, were what the loop waited on. The list's count then
// advances by the number of line feeds: no branch per line, nor per word
// with a CR. The register forms of the compresses, because their memory
// forms are slow on some processors. Bytes past `size` count as stripped;
// the zeros that the compress fills in are no line feeds. The block must
// lie at a multiple of 64 bytes: a load across two cache lines costs twice.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) int32_t
PrepareAvx512(char* data, int32_t size, LineEnds& ends) {
  const __m512i lf = _mm512_set1_epi8(LineFeed);
  const __m512i cr = _mm512_set1_epi8(CarriageReturn);
  const __m512i z = _mm512_set1_epi8(CtrlZ);
  // The ends as bytes, and as sixteen-bit lanes in two vectors of 32.
  const __m512i endBytes = _mm512_load_si512(EndInWord.data());
  const __m512i endLow = _mm512_cvtepu8_epi16(
      _mm256_load_si256(reinterpret_cast<const __m256i*>(EndInWord.data())));
  const __m512i endHigh = _mm512_cvtepu8_epi16(_mm256_load_si256(
      reinterpret_cast<const __m256i*>(EndInWord.data() + 32)));
  uint16_t* list = ends.data();
  int32_t out = 0;
  int32_t count = 0;
  for (int32_t from = 0; from < size; from += ScanWordBytes) {
    const __m512i v = _mm512_loadu_si512(data + from);
    const uint64_t strip =
        _mm512_cmpeq_epi8_mask(v, cr) | _mm512_cmpeq_epi8_mask(v, z);
    const uint64_t valid = LowBits(size - from);
    const uint64_t keep = ~strip & valid;
    uint64_t feeds;
    if (strip == 0 && out == from) {
      // Nothing dropped yet: the word stays where it is. In a block
      // without CR (most logs) this is every word, so the branch is
      // foreseen, and the compress would only cost time.
      feeds = _mm512_cmpeq_epi8_mask(v, lf) & valid;
    } else {
      const __m512i packed = _mm512_maskz_compress_epi8(keep, v);
      _mm512_storeu_si512(data + out, packed);
      feeds = _mm512_cmpeq_epi8_mask(packed, lf);
    }
    const int32_t inWord = std::popcount(feeds);
    if (inWord <= 16) {
      const __m128i ends16 =
          LowQuarter(_mm512_maskz_compress_epi8(feeds, endBytes));
      _mm256_storeu_si256(
          reinterpret_cast<__m256i*>(list + count),
          _mm256_add_epi16(_mm256_set1_epi16(static_cast<int16_t>(out)),
                           _mm256_cvtepu8_epi16(ends16)));
    } else {
      const __m512i base = _mm512_set1_epi16(static_cast<int16_t>(out));
      const auto low = static_cast<uint32_t>(feeds);
      const auto high = static_cast<uint32_t>(feeds >> 32);
      _mm512_storeu_si512(list + count,
                          _mm512_maskz_compress_epi16(
                              low, _mm512_add_epi16(base, endLow)));
      _mm512_storeu_si512(
          list + count + std::popcount(low),
          _mm512_maskz_compress_epi16(high, _mm512_add_epi16(base, endHigh)));
    }
    count += inWord;
    out += std::popcount(keep);
  }
  ends[static_cast<size_t>(count)] = 0;
  return out;
}

}  // namespace

int32_t PrepareBlock(VectorUnit unit, char* data, int32_t size,
                     LineEnds& ends) {
  if (unit == VectorUnit::Avx512) return PrepareAvx512(data, size, ends);
  return PrepareBlockSteps(unit, data, size, ends);
}

VectorUnit DetectVectorUnit() {
  if (__builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi2")) {
    return VectorUnit::Avx512;
  }
  if (__builtin_cpu_supports("avx2")) return VectorUnit::Avx2;
  if (__builtin_cpu_supports("sse2")) return VectorUnit::Sse2;
  return VectorUnit::Scalar;
}

bool ScanBlock(VectorUnit unit, const char* data, int32_t size, FeedMap& feeds,
               FeedMap& strips) {
  switch (unit) {
    case VectorUnit::Avx512:  // which prepares a block in one pass instead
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
  if (unit >= VectorUnit::Avx2) return CompactAvx2(data, size, strips);
  return CompactBlockPlain(data, size, strips);
}

int32_t ListFeeds(VectorUnit unit, const FeedMap& feeds, int32_t size,
                  uint16_t* list) {
  if (unit >= VectorUnit::Avx2) return ListFeedsFast(feeds, size, list);
  return ListFeedsBody(feeds, size, list);
}

}  // namespace quendrax
