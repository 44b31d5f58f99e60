#include "scan/match_event.h"

#include <algorithm>
#include <cstring>

#include "account/interval.h"

namespace quendrax {

namespace {

constexpr int32_t HeadBytes = 8;

// Up to the first eight bytes of a zero-terminated text as a little-endian
// word, zero from its end on. A fragment never holds a zero byte, so a text
// that ends early cannot match a longer fragment's word.
uint64_t HeadWord(const char* text) {
  uint64_t word = 0;
  for (int32_t i = 0; i < HeadBytes && text[i] != '\0'; ++i) {
    word |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
  }
  return word;
}

}  // namespace

void IndexPatterns(EventTables& tables) {
  for (EventPattern& pattern : tables.Patterns) {
    pattern.head = HeadWord(pattern.fragment.data());
    pattern.headMask = pattern.length >= HeadBytes
                           ? ~uint64_t{0}
                           : (uint64_t{1} << (8 * pattern.length)) - 1;
  }
  // An empty fragment is never chosen, so it is in no list.
  std::array<uint8_t, MaxPatterns> order{};
  int32_t count = 0;
  for (int32_t i = 0; i < tables.PatternCount; ++i) {
    if (tables.Patterns[static_cast<size_t>(i)].length > 0) {
      order[static_cast<size_t>(count++)] = static_cast<uint8_t>(i);
    }
  }
  auto firstByte = [&](uint8_t i) {
    return static_cast<uint8_t>(tables.Patterns[i].fragment[0]);
  };
  std::stable_sort(order.begin(), order.begin() + count,
                   [&](uint8_t a, uint8_t b) {
                     if (firstByte(a) != firstByte(b)) {
                       return firstByte(a) < firstByte(b);
                     }
                     return tables.Patterns[a].length > tables.Patterns[b].length;
                   });
  tables.Candidates = order;
  int32_t next = 0;
  for (int32_t byte = 0; byte < 256; ++byte) {
    tables.CandidateStart[static_cast<size_t>(byte)] = static_cast<uint8_t>(next);
    while (next < count && firstByte(order[static_cast<size_t>(next)]) == byte) {
      ++next;
    }
  }
  tables.CandidateStart[256] = static_cast<uint8_t>(next);
}

int32_t ChoosePattern(const EventTables& tables, int32_t openEvent,
                      const char* text) {
  const auto first = static_cast<uint8_t>(text[0]);
  const int32_t end = tables.CandidateStart[first + 1u];
  int32_t i = tables.CandidateStart[first];
  if (i == end) return -1;
  const uint64_t head = HeadWord(text);
  const uint8_t openGraph =
      openEvent == NoEvent
          ? 0
          : tables.Events[static_cast<size_t>(openEvent)].graphChar;
  for (; i < end; ++i) {
    const uint8_t index = tables.Candidates[static_cast<size_t>(i)];
    const EventPattern& pattern = tables.Patterns[index];
    if ((head & pattern.headMask) != pattern.head) continue;
    if (pattern.requiredGraph != NoRequirement &&
        (openEvent == NoEvent || pattern.requiredGraph != openGraph)) {
      continue;
    }
    // The first eight bytes matched, so the text is at least that long;
    // strncmp stops at its end, which no fragment contains.
    if (pattern.length <= HeadBytes ||
        std::strncmp(text + HeadBytes, pattern.fragment.data() + HeadBytes,
                     pattern.length - HeadBytes) == 0) {
      return index;
    }
  }
  return -1;
}

void MatchEvent(Run& run, const char* text) {
  Interval& open = run.account.OpenInterval;
  const int32_t chosen = ChoosePattern(run.tables, open.event, text);
  if (chosen < 0) return;
  const int32_t event =
      run.tables.Patterns[static_cast<size_t>(chosen)].event;
  if (event == open.event) return;
  if (run.scan.FirstStamp.year == -1) run.scan.FirstStamp = run.scan.LastStamp;
  ChangeEvent(run, event);
}

}  // namespace quendrax
