// Log line recognition: date-header lines, the three timestamp layouts
// (time-only "14:23:45", month-name "20 Sep 14:23:45", numeric-date
// "20/09 14:23:45"), the year inferred from today's date, the cut-off date,
// and where the event text begins.
#pragma once

#include "driver/run.h"

namespace quendrax {

// Examines one zero-terminated log line in place. Updates LastStamp and,
// when the line yields event text, hands it to MatchEvent.
void ScanLogLine(Run& run, const char* line);

}  // namespace quendrax
