// Log line recognition: date-header lines, the three timestamp layouts
// (time-only "14:23:45", month-name "20 Sep 14:23:45", numeric-date
// "20/09 14:23:45"), the year inferred from today's date, the cut-off date,
// and where the event text begins.
#pragma once

namespace quendrax {

struct Run;

// Examines one zero-terminated log line in place, from the left, without
// copying it and without reading past its terminating zero.
// - A date-header line (five '-' from its second character) sets the date
//   of LastStamp with the time 00:00:00, unless that date is already there.
// - A line with a timestamp sets LastStamp's time, and a dated one its date
//   too, the year from today's date (run.clock, asked for each dated line):
//   this year, or last year for a month still to come.
// - Every other line is ignored: nothing changes, nothing is printed.
// A stamped line dated before run.settings.CutoffDate keeps its stamp but
// goes no further; otherwise the text after the blanks that follow the
// time is handed to MatchEvent, so the line must satisfy MatchEvent's
// precondition (LineSlack spare bytes after it).
// What it made of the line is left in run.scan.LastLine.
void ScanLogLine(Run& run, const char* line);

}  // namespace quendrax
