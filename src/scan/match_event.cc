// Event pattern matching: the chosen pattern's event, when it differs from
// the open one, becomes the open interval's event.

#include "scan/match_event.h"

#include "account/interval.h"
#include "driver/run.h"
#include "scan/pattern_index.h"

namespace quendrax {

void MatchEvent(Run& run, const char* text) {
  Interval& open = run.account.OpenInterval;
  const int32_t chosen =
      ChoosePatternInLine(run.patternIndex, open.event, text);
  if (chosen < 0) return;
  run.scan.LastLine.pattern = static_cast<int16_t>(chosen);
  const int32_t event = run.tables.Patterns[static_cast<size_t>(chosen)].event;
  if (event == open.event) return;
  if (run.scan.FirstStamp.year == -1) run.scan.FirstStamp = run.scan.LastStamp;
  ChangeEvent(run, event);
}

}  // namespace quendrax
