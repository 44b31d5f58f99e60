// The pattern index: one 64-bit set of patterns per place of a fragment and
// byte value, with the patterns ranked in the order of choice, so that the
// choice among all patterns costs one lookup and one AND per place of the
// text and a lowest-bit search at the end.

#include "scan/pattern_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/byte_words.h"

namespace quendrax {

namespace {

PatternSet Eligible(const PatternIndex& index, int32_t openEvent) {
  return index.EligibleWhileOpen[static_cast<size_t>(openEvent + 1)];
}

// The pattern of the lowest rank in `set`, -1 for an empty set (whose
// countr_zero is 64).
int32_t Chosen(const PatternIndex& index, PatternSet set) {
  return index.PatternOfRank[static_cast<size_t>(std::countr_zero(set))];
}

// Narrows `alive` by the eight places of the text from `from`, without a
// test between them: the lookups do not wait for each other. Written out,
// as compilers do not unroll the loop at every optimisation level.
[[gnu::always_inline]] inline PatternSet Round(const PatternIndex& index,
                                               const char* text, size_t from,
                                               PatternSet alive) {
  static_assert(PlacesPerRound == 8);
  const auto& rows = index.WithByteAt;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text + from);
  alive &= rows[from + 0][bytes[0]] & rows[from + 1][bytes[1]];
  alive &= rows[from + 2][bytes[2]] & rows[from + 3][bytes[3]];
  alive &= rows[from + 4][bytes[4]] & rows[from + 5][bytes[5]];
  alive &= rows[from + 6][bytes[6]] & rows[from + 7][bytes[7]];
  return alive;
}

}  // namespace

void IndexPatterns(const EventTables& tables, PatternIndex& index) {
  for (auto& row : index.WithByteAt) row.fill(0);
  index.LongerThan.fill(0);
  index.EligibleWhileOpen.fill(0);
  index.PatternOfRank.fill(-1);
  for (RestOfFragment& rest : index.Rest) rest = RestOfFragment{};

  // The patterns in use in the order of choice; a stable sort keeps the
  // table's order among equally long ones.
  std::array<int32_t, MaxPatterns> order{};
  int32_t count = 0;
  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    // An empty fragment is never chosen, so it gets no rank.
    if (tables.Patterns[static_cast<size_t>(p)].length != 0) {
      order[static_cast<size_t>(count++)] = p;
    }
  }
  std::stable_sort(order.begin(), order.begin() + count,
                   [&tables](int32_t a, int32_t b) {
                     return tables.Patterns[static_cast<size_t>(a)].length >
                            tables.Patterns[static_cast<size_t>(b)].length;
                   });

  for (int32_t rank = 0; rank < count; ++rank) {
    const int32_t p = order[static_cast<size_t>(rank)];
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(p)];
    const size_t length = pattern.length;
    const PatternSet bit = PatternSet{1} << rank;
    index.PatternOfRank[static_cast<size_t>(rank)] = static_cast<int8_t>(p);
    for (size_t i = 0; i < length; ++i) {
      index.WithByteAt[i][static_cast<uint8_t>(pattern.fragment[i])] |= bit;
    }
    for (size_t n = 0; n < length; ++n) index.LongerThan[n] |= bit;
    RestOfFragment& rest = index.Rest[static_cast<size_t>(rank)];
    std::memcpy(rest.bytes.data(), pattern.fragment.data(), length);
    std::memset(rest.mask.data(), 0xFF, length);
    if (pattern.requiredGraph == NoRequirement) {
      for (PatternSet& eligible : index.EligibleWhileOpen) eligible |= bit;
      continue;
    }
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      if (tables.Events[static_cast<size_t>(e)].graphChar ==
          pattern.requiredGraph) {
        index.EligibleWhileOpen[static_cast<size_t>(e + 1)] |= bit;
        index.EligibleWhileOpen[AnyOpenEvent + 1] |= bit;
      }
    }
  }
  // At every place, whatever the byte, the patterns already ended stay.
  const PatternSet ranked = index.LongerThan[0];
  for (size_t i = 0; i < index.WithByteAt.size(); ++i) {
    const PatternSet ended = ranked & ~index.LongerThan[i];
    for (PatternSet& set : index.WithByteAt[i]) set |= ended;
  }
}

int32_t ChoosePattern(const PatternIndex& index, int32_t openEvent,
                      const char* text) {
  PatternSet alive = Eligible(index, openEvent);
  // Place i is read only while a pattern longer than i is alive: its
  // fragment, which holds no zero, matched the text up to there, so the
  // text has not ended before i. No fragment is longer than 39.
  for (size_t i = 0; (alive & index.LongerThan[i]) != 0; ++i) {
    alive &= index.WithByteAt[i][static_cast<uint8_t>(text[i])];
  }
  return Chosen(index, alive);
}

int32_t ChoosePatternInLine(const PatternIndex& index, int32_t openEvent,
                            const char* text) {
  // The first round reads places 0..7, at most seven bytes past the zero of
  // an empty text. Most texts leave at most one pattern longer than eight
  // alive; only the few that leave two or more (common beginnings such as
  // "BINK CON") take more rounds, each of which reads at most seven bytes
  // past the zero, because a longer pattern alive says the text has not
  // ended before the round.
  PatternSet alive = Round(index, text, 0, Eligible(index, openEvent));
  size_t from = PlacesPerRound;
  PatternSet longer = alive & index.LongerThan[from];
  while ((longer & (longer - 1)) != 0) {
    alive = Round(index, text, from, alive);
    from += PlacesPerRound;
    longer = alive & index.LongerThan[from];
  }
  // The rest of the one longer pattern, if any, from place `from` on: word
  // by word up to its end, its mask ending the compare there. The text has
  // not ended before `from`, so the words lie within the slack. Without a
  // longer pattern the compare runs on any entry (the last) and the start
  // of the text, and what it finds does not count. (A mask and an OR
  // rather than conditionals: compilers turn those into branches, which
  // the text decides.) The words stop at the fragment's end rather than
  // going on over all four: the reader has just written the zero after the
  // line, and a word read over a byte store that has not yet reached the
  // cache waits for it; on the benchmark logs the four words cost more
  // than the test that ends the loop.
  const size_t offset = from & (size_t{0} - size_t{longer != 0});
  const RestOfFragment& rest = index.Rest[static_cast<size_t>(
      std::countr_zero(longer | PatternSet{1} << (MaxPatterns - 1)))];
  uint64_t difference = 0;
  for (size_t k = 0; k < RestBytes; k += 8) {
    const uint64_t mask = LoadWord(&rest.mask[offset + k]);
    if (mask == 0) break;  // the fragment has ended
    difference |=
        (LoadWord(text + offset + k) ^ LoadWord(&rest.bytes[offset + k])) &
        mask;
  }
  // The longer pattern, when its rest matches, is the lowest rank alive and
  // so the choice; otherwise the choice is among those already ended (all
  // that are alive, when there is no longer one).
  const PatternSet matched = difference == 0 ? alive : alive & ~longer;
  return Chosen(index, matched);
}

}  // namespace quendrax
