// Reading a log line's timestamp with a layout from the configuration: the
// pieces of the compiled format are walked along the line from its first
// character, once, without going back, and without copying the line.
//
//   StampReading r;
//   if (ReadLayout(layout, line, r)) ... r.time.hour, r.text ...
#pragma once

#include <cstdint>

#include "config/layout.h"
#include "scan/stamp_reading.h"

namespace quendrax {

// True when the whole of `layout` matches the beginning of the zero-
// terminated `line` with every field in range; then `reading` holds the
// stamp (its year -1 when the layout has none) and its `text` the first byte
// after the match that is not a blank or a tab. On false, `reading` is left
// as it was. Whether a time-only layout has a date to go with is for the
// caller to judge.
// Needs: `line` is followed, after its terminating zero, by LineSlack
// readable bytes (whatever they hold), as the reader's lines are: a clock
// is tested as one word.
bool ReadLayout(const Layout& layout, const char* line, StampReading& reading);

}  // namespace quendrax
