// The index by which a line's event text is looked up among the configured
// patterns: built once after the configuration, read for every dated line.
//
//   PatternIndex index;
//   IndexPatterns(tables, index);
//   int32_t chosen = ChoosePattern(index, openEvent, text);
//
// The patterns are matched all at once, bit-parallel: pattern p is bit p of
// a 64-bit set. Walking the text from its start, the set of patterns still
// alive is narrowed at each place to those whose fragment has the text's
// byte there; after place i the alive ones whose fragment is i + 1 long
// match. The last non-empty such set is the longest match, and its lowest
// bit the earliest pattern in the table among equally long ones.
#pragma once

#include <array>
#include <cstdint>

#include "config/event_tables.h"

namespace quendrax {

// A set of patterns: bit p for the pattern at index p of the table.
using PatternSet = uint64_t;
static_assert(MaxPatterns <= 64, "a pattern set is one 64-bit word");
inline constexpr size_t FragmentWords = (MaxFragmentLength + 7) / 8;

struct PatternIndex {
  // WithByteAt[i][b]: the patterns whose fragment has byte b at place i
  // (0..38). The last row stays empty, so that every walk ends there.
  std::array<std::array<PatternSet, 256>, MaxFragmentLength + 1> WithByteAt{};
  // OfLength[n]: the patterns whose fragment has n characters (1..39); the
  // others stay empty.
  std::array<PatternSet, MaxFragmentLength + 2> OfLength{};
  // EligibleWhileOpen[e + 1]: the patterns that may be chosen while event e
  // is open (index 0: while none is), an empty fragment never.
  std::array<PatternSet, MaxEvents + 1> EligibleWhileOpen{};
  // Each pattern's fragment, zero-filled to whole eight-byte words, and its
  // length: what is left of the one pattern still alive is compared word by
  // word.
  std::array<std::array<char, FragmentWords * 8>, MaxPatterns> Fragments{};
  std::array<uint8_t, MaxPatterns> Lengths{};
};

// Builds `index` from the patterns in use in `tables` and the graph
// characters of its events; needed before ChoosePattern, and again whenever
// the patterns or events change.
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
// by at least seven readable bytes (LineSlack; whatever they hold): the walk
// takes four places at a time, and once a single pattern is left compares
// the rest of it eight bytes at a time; it reads up to seven bytes past the
// zero.
int32_t ChoosePatternInLine(const PatternIndex& index, int32_t openEvent,
                            const char* text);

}  // namespace quendrax
