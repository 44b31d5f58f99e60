// The pattern index. The patterns are grouped by their length class and
// first bytes, so that a line is looked up once per length class that
// patterns of its first byte have, longest class first, instead of being
// compared with every pattern.

#include "scan/pattern_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quendrax {

namespace {

// The bytes of a text that a group is keyed by: at most eight.
constexpr int32_t HeadBytes = 8;

// Up to the first eight bytes of a zero-terminated text as a little-endian
// word, zero from its end on. A fragment never holds a zero byte, so a text
// shorter than a fragment cannot have the same word.
uint64_t HeadWord(const char* text) {
  uint64_t word = 0;
  std::memcpy(&word, text, strnlen(text, HeadBytes));
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// The same word for a text that is followed by at least seven readable
// bytes, whatever they hold: one load, and the bytes from the first zero on
// cleared.
uint64_t HeadWordOfPadded(const char* text) {
  uint64_t word = 0;
  std::memcpy(&word, text, HeadBytes);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  // 0x80 in each byte that is zero, nothing elsewhere.
  constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t zeros = ~(((word & Low7) + Low7) | word | Low7);
  if (zeros != 0) {
    word &= (uint64_t{1} << (std::countr_zero(zeros) & ~7)) - 1;
  }
  return word;
}

int32_t LengthClass(int32_t length) {
  return length < HeadBytes ? length : HeadBytes;
}

uint64_t ClassMask(int32_t lengthClass) {
  return lengthClass >= HeadBytes ? ~uint64_t{0}
                                  : (uint64_t{1} << (8 * lengthClass)) - 1;
}

size_t GroupSlot(uint64_t head, int32_t lengthClass) {
  constexpr int SlotBits = std::bit_width(2u * MaxPatterns) - 1;
  static_assert((1u << SlotBits) == 2u * MaxPatterns);
  return static_cast<size_t>(
      ((head + static_cast<uint64_t>(lengthClass)) * 0x9E3779B97F4A7C15u) >>
      (64 - SlotBits));
}

// The slot of the group of `head` in `lengthClass`, or the empty slot where
// it belongs. The table is never more than half full.
size_t FindGroup(const PatternIndex& index, uint64_t head,
                 int32_t lengthClass) {
  const size_t slots = index.PatternGroups.size();
  for (size_t slot = GroupSlot(head, lengthClass);; slot = (slot + 1) % slots) {
    const PatternGroup& group = index.PatternGroups[slot];
    if (group.lengthClass == 0 ||
        (group.lengthClass == lengthClass && group.head == head)) {
      return slot;
    }
  }
}

}  // namespace

void IndexPatterns(const EventTables& tables, PatternIndex& index) {
  index.PatternGroups.fill(PatternGroup{});
  index.LengthClassesByFirstByte.fill(0);
  // Longest first, in table order among equals; an empty fragment is never
  // chosen, so it is in no group.
  std::array<uint8_t, MaxPatterns> order{};
  int32_t count = 0;
  for (int32_t i = 0; i < tables.PatternCount; ++i) {
    if (tables.Patterns[static_cast<size_t>(i)].length > 0) {
      order[static_cast<size_t>(count++)] = static_cast<uint8_t>(i);
    }
  }
  std::stable_sort(
      order.begin(), order.begin() + count, [&](uint8_t a, uint8_t b) {
        return tables.Patterns[a].length > tables.Patterns[b].length;
      });
  // Count the members of every group, give each group its stretch of
  // GroupMembers, then fill the stretches in that order.
  std::array<PatternGroup*, MaxPatterns> groupOf{};
  for (int32_t k = 0; k < count; ++k) {
    const EventPattern& pattern =
        tables.Patterns[order[static_cast<size_t>(k)]];
    const int32_t lengthClass = LengthClass(pattern.length);
    const uint64_t head =
        HeadWord(pattern.fragment.data()) & ClassMask(lengthClass);
    PatternGroup* group =
        &index.PatternGroups[FindGroup(index, head, lengthClass)];
    if (group->lengthClass == 0) {
      group->head = head;
      group->lengthClass = static_cast<uint8_t>(lengthClass);
    }
    ++group->memberCount;
    groupOf[static_cast<size_t>(k)] = group;
    index.LengthClassesByFirstByte[static_cast<uint8_t>(pattern.fragment[0])] |=
        static_cast<uint8_t>(1u << (lengthClass - 1));
  }
  int32_t next = 0;
  for (PatternGroup& group : index.PatternGroups) {
    if (group.lengthClass == 0) continue;
    group.firstMember = static_cast<uint8_t>(next);
    next += group.memberCount;
    group.memberCount = 0;
  }
  for (int32_t k = 0; k < count; ++k) {
    PatternGroup& group = *groupOf[static_cast<size_t>(k)];
    index.GroupMembers[static_cast<size_t>(group.firstMember +
                                           group.memberCount++)] =
        order[static_cast<size_t>(k)];
  }
}

namespace {

// ChoosePattern with the text's head word already read.
int32_t ChoosePatternByHead(const EventTables& tables,
                            const PatternIndex& index, int32_t openEvent,
                            const char* text, uint64_t head) {
  uint32_t classes =
      index.LengthClassesByFirstByte[static_cast<uint8_t>(text[0])];
  if (classes == 0) return -1;
  const uint8_t openGraph =
      openEvent == NoEvent
          ? 0
          : tables.Events[static_cast<size_t>(openEvent)].graphChar;
  // Longer classes first: every pattern of a class is longer than those of
  // the classes below it.
  while (classes != 0) {
    const int32_t lengthClass = static_cast<int32_t>(std::bit_width(classes));
    classes &= ~(1u << (lengthClass - 1));
    const PatternGroup* group = &index.PatternGroups[FindGroup(
        index, head & ClassMask(lengthClass), lengthClass)];
    if (group->lengthClass == 0) continue;
    for (int32_t m = 0; m < group->memberCount; ++m) {
      const uint8_t member =
          index.GroupMembers[static_cast<size_t>(group->firstMember + m)];
      const EventPattern& pattern = tables.Patterns[member];
      if (pattern.requiredGraph != NoRequirement &&
          (openEvent == NoEvent || pattern.requiredGraph != openGraph)) {
        continue;
      }
      // The group's bytes matched, so the text is at least that long;
      // strncmp stops at its end, which no fragment contains.
      if (pattern.length <= HeadBytes ||
          std::strncmp(text + HeadBytes, pattern.fragment.data() + HeadBytes,
                       pattern.length - HeadBytes) == 0) {
        return member;
      }
    }
  }
  return -1;
}

}  // namespace

int32_t ChoosePattern(const EventTables& tables, const PatternIndex& index,
                      int32_t openEvent, const char* text) {
  return ChoosePatternByHead(tables, index, openEvent, text, HeadWord(text));
}

int32_t ChoosePatternInLine(const EventTables& tables,
                            const PatternIndex& index, int32_t openEvent,
                            const char* text) {
  return ChoosePatternByHead(tables, index, openEvent, text,
                             HeadWordOfPadded(text));
}

}  // namespace quendrax
