// The two stamps that the scan keeps for the whole run, across log files,
// what it made of the latest line, and what it reads to do so.
#pragma once

#include <cstdint>

#include "common/log_time.h"
#include "common/settings.h"
#include "config/event_tables.h"
#include "platform/clock.h"
#include "input/line_reader.h"
#include "scan/pattern_index.h"
#include "scan/read_json.h"

namespace quendrax {

enum class LineKind : uint8_t {
  Neither,    // passed over: no header, no timestamp that counts
  Header,     // a date-header line
  Timestamp,  // a line with a timestamp in one of the layouts
};

// What the scan made of one line, for the trace. The date (and time) that
// a header or timestamp line gave is LastStamp; the pattern started its
// event when that differs from the event open before the line. Four bytes:
// the scan writes it for every line, in one store and perhaps two more.
struct LineScan {
  LineKind kind = LineKind::Neither;
  bool beforeCutoff = false;  // dated before the cut-off: no event
  int16_t pattern = -1;       // the pattern chosen for its event text, or -1
};
static_assert(sizeof(LineScan) == 4);

// LineScan's pattern for the match= line of index m: MatchPatternBase + m.
inline constexpr int16_t MatchPatternBase = 64;

// What a line did beyond LineScan, for the trace, and only when
// ScanRules::keepDetail asks for it: the session key a configured layout
// read (it stays valid as long as the line), and, for a line that the
// accounting took one by one (line mode, match= lines), the event open for
// its key before it and a call's length and start.
struct LineDetail {
  const char* keyText = nullptr;  // the key's bytes, in the line
  int32_t keyLength = 0;
  bool taken = false;  // the line went through the one-by-one path
  int32_t openBefore = NoEvent;
  int64_t callSeconds = -1;  // -1: the line gave no call length
  LogTime callStart;         // the start of the call's interval
  bool json = false;         // read as a JSON object: see ScanState::Json
};

struct ScanState {
  LogTime LastStamp;   // the most recent accepted header or timestamp
  LogTime FirstStamp;  // the first event of the run; set once
  LineScan LastLine;   // the latest line scanned
  LineDetail Detail;   // see LineDetail
  JsonLine Json;       // the latest line read as a JSON object
  // The reader the lines come from, asked whether a JSON line was cut;
  // none: no line is. Here rather than among the rules, which the log loop
  // copies: one more field there cost the binkd benchmark log 1 %.
  const LineReader* Source = nullptr;
};

// What the scan of a line reads besides the line and its own state: fixed
// once the configuration is read, but for today's date.
struct ScanRules {
  const EventTables& tables;  // the layouts, and the event of each pattern
  const PatternIndex& index;  // the patterns, for the choice of event
  CutoffDay cutoff;           // /d: lines dated before it report nothing
  Clock& clock;               // today's date, for lines without a year
  bool keepDetail;            // --trace: fill ScanState::Detail
  // The accounting takes lines one by one (AccountState::special): a
  // copy here, which the log loop can hold in a register.
  bool oneByOne;
};

}  // namespace quendrax
