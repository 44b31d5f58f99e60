// Event pattern matching: the chosen pattern's event, when it differs from
// the open one, becomes the open interval's event.

#include "scan/match_event.h"

#include "account/interval.h"
#include "driver/run.h"
#include "scan/pattern_index.h"

namespace quendrax {

EventMatch MatchEvent(Run& run, const char* text) {
  Interval& open = run.account.OpenInterval;
  const int32_t chosen =
      ChoosePatternInLine(run.tables, run.patternIndex, open.event, text);
  if (chosen < 0) return EventMatch{};
  const int32_t event = run.tables.Patterns[static_cast<size_t>(chosen)].event;
  if (event == open.event) return EventMatch{chosen, false};
  if (run.scan.FirstStamp.year == -1) run.scan.FirstStamp = run.scan.LastStamp;
  ChangeEvent(run, event);
  return EventMatch{chosen, true};
}

}  // namespace quendrax
