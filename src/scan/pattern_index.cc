// The pattern index: one 64-bit set of patterns per place of a fragment and
// byte value, so that the choice among all patterns costs one lookup and
// one AND per character of the text that some pattern still matches.

#include "scan/pattern_index.h"

#include <bit>
#include <cstring>

namespace quendrax {

namespace {

int32_t Lowest(PatternSet set) { return set == 0 ? -1 : std::countr_zero(set); }

PatternSet Eligible(const PatternIndex& index, int32_t openEvent) {
  return index.EligibleWhileOpen[static_cast<size_t>(openEvent + 1)];
}

uint64_t Word(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// True if `text` has the bytes of pattern `p` from place `from` to its end.
// The text is known to be as long as `from` and followed by seven spare
// bytes: a word is read only while the text has not ended before it, since
// a fragment holds no zero, so a text shorter than the pattern differs at
// its terminator at the latest.
bool RestMatches(const PatternIndex& index, int32_t p, const char* text,
                 size_t from) {
  const char* fragment = index.Fragments[static_cast<size_t>(p)].data();
  const size_t length = index.Lengths[static_cast<size_t>(p)];
  for (size_t i = from; i < length; i += 8) {
    const size_t left = length - i;
    const uint64_t mask =
        left >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * left)) - 1;
    if (((Word(text + i) ^ Word(fragment + i)) & mask) != 0) return false;
  }
  return true;
}

}  // namespace

void IndexPatterns(const EventTables& tables, PatternIndex& index) {
  for (auto& row : index.WithByteAt) row.fill(0);
  index.OfLength.fill(0);
  index.EligibleWhileOpen.fill(0);
  for (auto& fragment : index.Fragments) fragment.fill(0);
  index.Lengths.fill(0);
  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(p)];
    if (pattern.length == 0) continue;  // never chosen
    const PatternSet bit = PatternSet{1} << p;
    for (size_t i = 0; i < pattern.length; ++i) {
      index.WithByteAt[i][static_cast<uint8_t>(pattern.fragment[i])] |= bit;
    }
    index.OfLength[pattern.length] |= bit;
    std::memcpy(index.Fragments[static_cast<size_t>(p)].data(),
                pattern.fragment.data(), pattern.length);
    index.Lengths[static_cast<size_t>(p)] = pattern.length;
    if (pattern.requiredGraph == NoRequirement) {
      for (PatternSet& eligible : index.EligibleWhileOpen) eligible |= bit;
      continue;
    }
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      if (tables.Events[static_cast<size_t>(e)].graphChar ==
          pattern.requiredGraph) {
        index.EligibleWhileOpen[static_cast<size_t>(e + 1)] |= bit;
      }
    }
  }
}

int32_t ChoosePattern(const PatternIndex& index, int32_t openEvent,
                      const char* text) {
  PatternSet alive = Eligible(index, openEvent);
  PatternSet longest = 0;
  // A zero byte is at no place of any fragment: the text's end empties the
  // set before anything after it is read, as does the last, empty row.
  for (size_t i = 0; alive != 0; ++i) {
    alive &= index.WithByteAt[i][static_cast<uint8_t>(text[i])];
    const PatternSet ending = alive & index.OfLength[i + 1];
    if (ending != 0) longest = ending;
  }
  return Lowest(longest);
}

int32_t ChoosePatternInLine(const PatternIndex& index, int32_t openEvent,
                            const char* text) {
  PatternSet alive = Eligible(index, openEvent);
  PatternSet longest = 0;
  // Four places per test of the set: the lookups of the four bytes do not
  // wait for each other, and the test that ends the walk is taken a quarter
  // as often. A set that was not empty at the start of a round has read no
  // zero yet, so the round reads at most three bytes past the text's end,
  // which the slack allows; rows 0..39 cover every round, the last empty.
  // Once at most one pattern is left, the walk ends: with none, at the
  // longest match so far; with one, at that pattern if the rest of it
  // matches too (its being alive says it is longer than any match so far),
  // which saves the rounds through the long common beginnings of fragments
  // such as "BINK ...".
  static_assert((MaxFragmentLength + 1) % 4 == 0);
  for (size_t i = 0;; i += 4) {
    for (size_t k = i; k < i + 4; ++k) {
      alive &= index.WithByteAt[k][static_cast<uint8_t>(text[k])];
      const PatternSet ending = alive & index.OfLength[k + 1];
      longest = ending != 0 ? ending : longest;
    }
    if ((alive & (alive - 1)) == 0) {
      if (alive == 0) return Lowest(longest);
      const int32_t last = std::countr_zero(alive);
      return RestMatches(index, last, text, i + 4) ? last : Lowest(longest);
    }
  }
}

}  // namespace quendrax
