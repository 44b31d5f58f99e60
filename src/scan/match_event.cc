// Event pattern matching: the chosen pattern's event, when it differs from
// the open one, becomes the open interval's event.

#include "scan/match_event.h"

#include "scan/pattern_index.h"

namespace quendrax {

void MatchEvent(ScanState& scan, AccountState& account, const ScanRules& rules,
                const char* text) {
  const Interval& open = account.OpenInterval;
  const int32_t chosen = ChoosePatternInLine(rules.index, open.event, text);
  if (chosen < 0) return;
  scan.LastLine.pattern = static_cast<int16_t>(chosen);
  const int32_t event =
      rules.tables.Patterns[static_cast<size_t>(chosen)].event;
  if (event == open.event) return;
  if (scan.FirstStamp.year == -1) scan.FirstStamp = scan.LastStamp;
  ChangeEvent(account, scan.LastStamp, event);
}

}  // namespace quendrax
