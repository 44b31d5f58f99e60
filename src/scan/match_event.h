// Event pattern matching: which configured event a line's text reports, and
// the hand-over of a change of event to the interval accounting.
#pragma once

#include <cstdint>

namespace quendrax {

struct Run;

// The outcome of matching one event text.
struct EventMatch {
  int32_t pattern = -1;  // the pattern chosen, or -1
  bool changed = false;  // its event differed from the open one
};

// Chooses the pattern for `text`, the event text of the current line, with
// run.patternIndex (LastStamp already holds the line's moment). When its
// event differs from the open interval's, records FirstStamp at the first
// such change of the run and calls ChangeEvent. A text that no eligible
// pattern begins with changes nothing. Returns the pattern chosen and
// whether its event was a change.
// Needs: `text` lies in a zero-terminated line that is followed by at least
// LineSlack readable bytes, as the reader's lines are.
EventMatch MatchEvent(Run& run, const char* text);

}  // namespace quendrax
