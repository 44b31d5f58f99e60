#include "scan/match_event.h"

#include <bit>
#include <cstring>

#include "account/interval.h"

namespace quendrax {

void IndexPatterns(EventTables& tables) {
  tables.PatternsByFirstByte.fill(0);
  for (int32_t i = 0; i < tables.PatternCount; ++i) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(i)];
    // An empty fragment is never chosen, so it is in no list.
    if (pattern.length == 0) continue;
    const auto first = static_cast<uint8_t>(pattern.fragment[0]);
    tables.PatternsByFirstByte[first] |= uint64_t{1} << i;
  }
}

int32_t ChoosePattern(const EventTables& tables, int32_t openEvent,
                      const char* text) {
  const uint8_t openGraph =
      openEvent == NoEvent
          ? 0
          : tables.Events[static_cast<size_t>(openEvent)].graphChar;
  int32_t best = -1;
  size_t bestLength = 0;
  // Candidates in table order, so that the first of equally long ones wins.
  for (uint64_t candidates =
           tables.PatternsByFirstByte[static_cast<uint8_t>(text[0])];
       candidates != 0; candidates &= candidates - 1) {
    const int32_t i = std::countr_zero(candidates);
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(i)];
    if (pattern.length <= bestLength) continue;
    if (pattern.requiredGraph != NoRequirement &&
        (openEvent == NoEvent || pattern.requiredGraph != openGraph)) {
      continue;
    }
    // strncmp stops at the end of the line, which no fragment contains.
    if (std::strncmp(text, pattern.fragment.data(), pattern.length) == 0) {
      best = i;
      bestLength = pattern.length;
    }
  }
  return best;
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
