// Event pattern matching: which configured event a line's text reports, and
// the hand-over of a change of event to the interval accounting.
#pragma once

#include "account/interval.h"
#include "scan/scan_state.h"

namespace quendrax {

// Chooses the pattern for `text`, the event text of the current line, with
// rules.index (scan.LastStamp already holds the line's moment). When its
// event differs from the open interval's, records FirstStamp at the first
// such change of the run and calls ChangeEvent. A text that no eligible
// pattern begins with changes nothing. The pattern chosen goes into
// scan.LastLine.
// When the accounting takes lines one by one (line mode, match= lines):
// the open interval is that of the line's session key, the `keyLength`
// bytes at `key` (in line mode); with no pattern chosen the match= lines
// are tried in order (their index plus MatchPatternBase goes into
// scan.LastLine); the event goes to ReportEvent, or with a call's length
// to ReportCall; what the line did is kept in scan.Detail for the trace.
// Needs: `text` lies in a zero-terminated line that is followed by at least
// LineSlack readable bytes, as the reader's lines are.
void MatchEvent(ScanState& scan, AccountState& account, const ScanRules& rules,
                const char* text, const char* key, int32_t keyLength);

}  // namespace quendrax
