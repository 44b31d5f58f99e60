// Event pattern matching: which configured event a line's text reports.
#pragma once

#include "driver/run.h"

namespace quendrax {

// Builds PatternsByFirstByte from the patterns in use; needed before
// ChoosePattern whenever the patterns have changed.
void IndexPatterns(EventTables& tables);

// The index of the pattern chosen for `text`: the longest one that `text`
// begins with and that may be chosen while `openEvent` is open (a pattern
// with a requirement needs an open event with that graph character); the
// earliest among equally long ones. -1 when none is chosen.
int32_t ChoosePattern(const EventTables& tables, int32_t openEvent,
                      const char* text);

// Matches `text` (the event text of the current line, LastStamp already
// set) and hands a change of event to ChangeEvent, recording FirstStamp at
// the first one of the run.
void MatchEvent(Run& run, const char* text);

}  // namespace quendrax
