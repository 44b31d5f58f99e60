// The index by which a line's event text is looked up among the configured
// patterns: built once after the configuration, read for every dated line.
//
//   PatternIndex index;
//   IndexPatterns(tables, index);
//   // `text` lies in a line from the reader, with its spare bytes after it
//   int32_t chosen = ChoosePatternInLine(index, openEvent, text);
//
// ChoosePatternInLine is what the scan calls; ChoosePattern is its plain
// twin, which reads nothing past the text's end, for the tests and fuzz
// targets to hold it to.
//
// The patterns are matched all at once, bit-parallel, as a 64-bit set. The
// bits are not the patterns' places in the table but their ranks in the
// order of choice: longest first, and among equally long ones the earlier
// in the table first. Walking the text from its start, the set of patterns
// alive is narrowed at each place to those whose fragment has the text's
// byte there or has already ended; a pattern that has ended has matched
// whole and stays. Once no alive pattern is longer than the place reached,
// the lowest bit left is the choice: no test of which patterns end where is
// needed on the way.
#pragma once

#include <array>
#include <cstdint>

#include "config/event_tables.h"

namespace quendrax {

// A set of patterns: bit r for the pattern of rank r (see above).
using PatternSet = uint64_t;
static_assert(MaxPatterns <= 64, "a pattern set is one 64-bit word");

// Places walked without a test: one 64-bit word of the text.
inline constexpr size_t PlacesPerRound = 8;
// Rounds of PlacesPerRound places that cover the longest fragment.
inline constexpr size_t RoundCount =
    (MaxFragmentLength + PlacesPerRound - 1) / PlacesPerRound;
// Bytes of a fragment's rest that the compare may cover: four words.
inline constexpr size_t RestBytes = 32;
static_assert(MaxFragmentLength - PlacesPerRound <= RestBytes,
              "what is left after the first round fits one compare");

// One pattern's fragment for the compare of its rest: the fragment
// zero-filled to the end, and a mask of 0xFF for each of its bytes.
struct RestOfFragment {
  std::array<char, PlacesPerRound*(RoundCount - 1) + RestBytes> bytes{};
  std::array<char, PlacesPerRound*(RoundCount - 1) + RestBytes> mask{};
};

struct PatternIndex {
  // WithByteAt[i][b]: the patterns whose fragment has byte b at place i, or
  // is at most i characters long (0..39); the rounds read every row.
  std::array<std::array<PatternSet, 256>, RoundCount * PlacesPerRound>
      WithByteAt{};
  // LongerThan[n]: the patterns whose fragment has more than n characters
  // (0..40): the lowest ranks, as longer ones come first.
  std::array<PatternSet, RoundCount * PlacesPerRound + 1> LongerThan{};
  // EligibleWhileOpen[e + 1]: the patterns that may be chosen while event e
  // is open (index 0: while none is; the last, for AnyOpenEvent: while
  // some event is open or none), an empty fragment never.
  std::array<PatternSet, MaxEvents + 2> EligibleWhileOpen{};
  // PatternOfRank[r]: the table index of the pattern of rank r; entry 64,
  // for an empty set, is -1.
  std::array<int8_t, MaxPatterns + 1> PatternOfRank{};
  // Rest[r]: the fragment of rank r for the compare of what is left of it
  // once it alone is alive.
  std::array<RestOfFragment, MaxPatterns> Rest{};
};

// An open event for the choice that stands for every one: a pattern is
// eligible with it when it is eligible with some event open, or none. The
// pattern so chosen is the one chosen whatever is open if it has no
// requirement; no pattern so chosen means none is chosen whatever is open.
inline constexpr int32_t AnyOpenEvent = MaxEvents;

// Builds `index` from the patterns in use in `tables` and the graph
// characters of its events; needed before ChoosePatternInLine or
// ChoosePattern, and again whenever the patterns or events change.
void IndexPatterns(const EventTables& tables, PatternIndex& index);

// The index of the pattern chosen for the zero-terminated `text`: the
// longest one that `text` begins with and that may be chosen while
// `openEvent` is open (a pattern with a requirement needs an open event with
// that graph character); the earliest among equally long ones. -1 when none
// is chosen. Exactly what a walk over the table in order would choose.
// Reads no byte after the terminating zero.
int32_t ChoosePattern(const PatternIndex& index, int32_t openEvent,
                      const char* text);

// ChoosePattern for a `text` that is followed, after its terminating zero,
// by at least 32 readable bytes (LineSlack; whatever they hold). The walk
// takes eight places per round without looking at the set on the way; once
// at most one pattern longer than the places walked is alive, the rest of
// that one is compared in whole words up to its end, masked by its length,
// and the choice made without a branch on what the text holds. Reads up to
// 32 bytes past the zero.
int32_t ChoosePatternInLine(const PatternIndex& index, int32_t openEvent,
                            const char* text);

}  // namespace quendrax
