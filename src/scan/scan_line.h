// Log line recognition: date-header lines, the three timestamp layouts
// (time-only "14:23:45", month-name "20 Sep 14:23:45", numeric-date
// "20/09 14:23:45") and the layouts of the configuration's "layout=" lines,
// the year inferred from today's date, the cut-off date, and where the
// event text begins.
#pragma once

#include "account/interval.h"
#include "scan/scan_state.h"

namespace quendrax {

// Examines one zero-terminated log line in place, from the left, without
// copying it.
// - A date-header line (five '-' from its second character) sets the date
//   of LastStamp with the time 00:00:00, unless that date is already there.
// - The configured layouts (rules.tables.Layouts) are tried next, in order;
//   the first that reads the line decides it. With a json= line, a line
//   that none reads and whose first byte other than a blank or tab is '{'
//   is read as a JSON object (scan/read_json.h), stamp or not, and goes no
//   further; its text is the decoded value. Lines that none reads go on to
//   the three built-in layouts (scan/read_built_in.h).
// - A line with a timestamp sets LastStamp's time, and a dated one its date
//   too, the year as written or else from today's date (rules.clock, asked
//   for each such line): this year, or last year for a month still to come.
//   A stamp written with a zone (%z) is then brought to local time (see
//   scan/zoned_time.h).
// - Every other line is ignored: nothing changes, nothing is printed.
// A stamped line dated before rules.cutoff keeps its stamp but goes no
// further; otherwise its event text (after the blanks that follow the
// time, or after a configured layout's match), when it has one, is handed
// to MatchEvent.
// What it made of the line is left in scan.LastLine.
// Needs: `line` is followed, after its terminating zero, by LineSlack
// readable bytes (whatever they hold), as the reader's lines are. The scan
// reads into them: the common shapes of the built-in layouts and the clock
// of a configured layout are tested as 64-bit words, which reach up to
// seven bytes past the zero, and the matcher compares the event text in
// words, up to 32 bytes past it. No byte past the zero decides anything.
void ScanLogLine(ScanState& scan, AccountState& account, const ScanRules& rules,
                 const char* line);

}  // namespace quendrax
