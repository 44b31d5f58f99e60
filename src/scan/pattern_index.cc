// The pattern index: one 64-bit set of patterns per place of a fragment and
// byte value, so that the choice among all patterns costs one lookup and
// one AND per character of the text that some pattern still matches.

#include "scan/pattern_index.h"

#include <bit>

namespace quendrax {

namespace {

int32_t Lowest(PatternSet set) { return set == 0 ? -1 : std::countr_zero(set); }

PatternSet Eligible(const PatternIndex& index, int32_t openEvent) {
  return index.EligibleWhileOpen[static_cast<size_t>(openEvent + 1)];
}

}  // namespace

void IndexPatterns(const EventTables& tables, PatternIndex& index) {
  for (auto& row : index.WithByteAt) row.fill(0);
  index.OfLength.fill(0);
  index.EligibleWhileOpen.fill(0);
  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(p)];
    if (pattern.length == 0) continue;  // never chosen
    const PatternSet bit = PatternSet{1} << p;
    for (size_t i = 0; i < pattern.length; ++i) {
      index.WithByteAt[i][static_cast<uint8_t>(pattern.fragment[i])] |= bit;
    }
    index.OfLength[pattern.length] |= bit;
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

int32_t ChoosePattern(const EventTables& tables, const PatternIndex& index,
                      int32_t openEvent, const char* text) {
  (void)tables;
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

int32_t ChoosePatternInLine(const EventTables& tables,
                            const PatternIndex& index, int32_t openEvent,
                            const char* text) {
  (void)tables;
  PatternSet alive = Eligible(index, openEvent);
  PatternSet longest = 0;
  // Four places per test of the set: the lookups of the four bytes do not
  // wait for each other, and the test that ends the walk is taken a quarter
  // as often. A set that was not empty at the start of a round has read no
  // zero yet, so the round reads at most three bytes past the text's end,
  // which the slack allows; rows 0..39 cover every round, the last empty.
  static_assert((MaxFragmentLength + 1) % 4 == 0);
  for (size_t i = 0; alive != 0; i += 4) {
    for (size_t k = i; k < i + 4; ++k) {
      alive &= index.WithByteAt[k][static_cast<uint8_t>(text[k])];
      const PatternSet ending = alive & index.OfLength[k + 1];
      longest = ending != 0 ? ending : longest;
    }
  }
  return Lowest(longest);
}

}  // namespace quendrax
