// The index by which a line's event text is looked up among the configured
// patterns: built once after the configuration, read for every dated line.
//
//   PatternIndex index;
//   IndexPatterns(tables, index);
//   int32_t chosen = ChoosePattern(tables, index, openEvent, text);
#pragma once

#include <array>
#include <cstdint>

#include "config/event_tables.h"

namespace quendrax {

// Patterns that begin with the same bytes: all of a fragment's bytes for
// the length classes 1 to 7, its first eight for class 8 (eight bytes or
// more). Its members are the patterns in it, longest first and in table
// order among equally long ones.
struct PatternGroup {
  uint64_t head = 0;        // the shared bytes, little-endian
  uint8_t lengthClass = 0;  // 1..8; 0 marks an empty slot
  uint8_t firstMember = 0;  // index into GroupMembers
  uint8_t memberCount = 0;
};

struct PatternIndex {
  // The groups in an open addressing table, never more than half full.
  std::array<PatternGroup, 2 * MaxPatterns> PatternGroups{};
  // Pattern indexes, each group's members together.
  std::array<uint8_t, MaxPatterns> GroupMembers{};
  // For each first byte the length classes (bit c - 1 for class c) of the
  // groups that begin with it.
  std::array<uint8_t, 256> LengthClassesByFirstByte{};
};

// Builds `index` from the patterns in use in `tables`; needed before
// ChoosePattern, and again whenever the patterns change.
void IndexPatterns(const EventTables& tables, PatternIndex& index);

// The index of the pattern chosen for the zero-terminated `text`: the
// longest one that `text` begins with and that may be chosen while
// `openEvent` is open (a pattern with a requirement needs an open event with
// that graph character); the earliest among equally long ones. -1 when none
// is chosen. Exactly what a walk over the table in order would choose.
int32_t ChoosePattern(const EventTables& tables, const PatternIndex& index,
                      int32_t openEvent, const char* text);

// ChoosePattern for a `text` that is followed, after its terminating zero,
// by at least seven readable bytes (LineSlack; whatever they hold): its
// first eight bytes are read as one word.
int32_t ChoosePatternInLine(const EventTables& tables,
                            const PatternIndex& index, int32_t openEvent,
                            const char* text);

}  // namespace quendrax
