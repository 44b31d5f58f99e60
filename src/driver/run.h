// Everything one run of the program owns, filled in phases: switches,
// configuration, scan state, accounting, statistics and report. There are no
// hidden globals; tests make a fresh Run for every case. Only the driver
// sees a Run: it hands each module the state that module owns and the
// plain values it reads.
#pragma once

#include <cstdio>
#include <string>

#include "account/interval.h"
#include "account/statistics.h"
#include "common/exit_code.h"
#include "common/settings.h"
#include "config/event_tables.h"
#include "input/line_reader.h"
#include "platform/clock.h"
#include "report/report_files.h"
#include "scan/pattern_index.h"
#include "scan/scan_state.h"

namespace quendrax {

struct Run {
  RunSettings settings;       // switches; read-only after the command line
  EventTables tables;         // Events, EventCount, Patterns, PatternCount
  PatternIndex patternIndex;  // built from the patterns after the config
  ScanState scan;             // LastStamp, FirstStamp
  AccountState account;       // OpenInterval
  Statistics stats;           // ChartGrid, totals, percentages
  ReportFiles report;         // ReportAsc, ReportAns
  LineReader reader;          // LineBuffer and the block buffer
  std::string programPath;    // configuration and reports are derived from it
  std::string ConfigPath;     // --config, or the file beside the program
  std::FILE* out = stdout;    // every message goes here
  Clock clock;                // tests fix today's date here
};

// What the scan of a line reads from the run.
inline ScanRules ScanRulesOf(Run& run) {
  return {run.tables,         run.patternIndex,     run.settings.CutoffDate,
          run.clock,          run.settings.Trace, run.account.special};
}

}  // namespace quendrax
