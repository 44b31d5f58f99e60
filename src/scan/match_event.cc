// Event pattern matching: the chosen pattern's event, when it differs from
// the open one, becomes the open interval's event; in line mode, the open
// interval of the line's key; and a call's length, when a match= line reads
// one, back-dates the call's start.

#include "scan/match_event.h"

#include "account/line_mode.h"
#include "scan/pattern_index.h"
#include "scan/read_match.h"

namespace quendrax {

namespace {

// True if `pattern` may be chosen while `open` is open (NoEvent: none).
bool MayChoose(const ScanRules& rules, int32_t pattern, int32_t open) {
  const uint8_t required =
      rules.tables.Patterns[static_cast<size_t>(pattern)].requiredGraph;
  return required == NoRequirement ||
         (open != NoEvent &&
          rules.tables.Events[static_cast<size_t>(open)].graphChar == required);
}

// The lines that are not taken one event at a time (line mode, match=
// lines): the key's session, then the patterns, then the match= lines,
// and a call's length when one is read. Out of line: a run without them
// pays one test per line. The rules come as a copy, as they do to the
// configured layouts' scan, so that the log loop keeps its own in
// registers.
[[gnu::noinline, gnu::flatten]] void MatchLine(
    ScanState& scan, AccountState& account, const ScanRules rules,
    const char* text, const char* key, int32_t keyLength) {
  // Most lines report nothing whatever is open for their key: then the
  // key's session need not be looked up at all.
  const int32_t anyChoice =
      ChoosePatternInLine(rules.index, AnyOpenEvent, text);
  if (anyChoice < 0 && rules.tables.MatchCount == 0) return;
  LineTarget target = TargetOf(account, key, keyLength);
  const int32_t open = OpenEventOf(account, target);
  LineDetail& detail = scan.Detail;
  if (rules.keepDetail) {
    detail.taken = true;
    detail.openBefore = open;
    detail.callSeconds = -1;
  }
  int32_t event = NoEvent;
  int64_t seconds = -1;
  // The pattern chosen for any open event is the choice when it may be
  // chosen with this one; only when it may not is a shorter one looked for.
  const int32_t chosen = anyChoice >= 0 && MayChoose(rules, anyChoice, open)
                             ? anyChoice
                             : ChoosePatternInLine(rules.index, open, text);
  if (chosen >= 0) {
    scan.LastLine.pattern = static_cast<int16_t>(chosen);
    event = rules.tables.Patterns[static_cast<size_t>(chosen)].event;
  } else {
    const int32_t match = ChooseMatch(rules.tables, open, text, seconds);
    if (match < 0) return;
    scan.LastLine.pattern = static_cast<int16_t>(MatchPatternBase + match);
    event = rules.tables.Matches[static_cast<size_t>(match)].event;
  }
  if (seconds >= 0) {
    const LogTime start =
        ReportCall(account, target, scan.LastStamp, event, seconds);
    if (scan.FirstStamp.year == -1) scan.FirstStamp = start;
    if (rules.keepDetail) {
      detail.callSeconds = seconds;
      detail.callStart = start;
    }
    return;
  }
  // Outside line mode a line of the open event changes nothing; in it, the
  // line still counts as observed.
  if (event == open && !account.line.on) return;
  if (scan.FirstStamp.year == -1) scan.FirstStamp = scan.LastStamp;
  ReportEvent(account, target, scan.LastStamp, event);
}

}  // namespace

void MatchEvent(ScanState& scan, AccountState& account, const ScanRules& rules,
                const char* text, const char* key, int32_t keyLength) {
  if (rules.oneByOne) {
    MatchLine(scan, account, rules, text, key, keyLength);
    return;
  }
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
