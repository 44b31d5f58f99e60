// The figure files: the counted figures of a run for other programs to
// read (--json, --csv) and the web page (--html), written after the statistics and before the chart,
// into the files that ReportFiles created. Each format has its writer,
// which gives the whole file as bytes; WriteFigureFiles puts each into its
// file.
//
//   FigureSources sources{stats, tables, workFrom, workTo, first, last,
//                         lines, peak};
//   WriteFigureFiles(report, sources);
#pragma once

#include <cstdint>
#include <string>

#include "account/statistics.h"
#include "common/log_time.h"
#include "config/event_tables.h"
#include "report/report_files.h"

namespace quendrax {

// What every figure file is written from: the statistics after the
// working-hours filter, so that the counters hold 0 outside the window.
struct FigureSources {
  const Statistics& stats;
  const EventTables& tables;
  int32_t workFrom = 0;  // the window, as /w gives it: 0..23
  int32_t workTo = 0;    // 0..23; not above workFrom: past midnight
  LogTime first;         // the run's start time
  LogTime last;          // and its end time
  int32_t lines = 0;     // line mode's number of lines; 0 outside it
  int32_t peak = 0;      // line mode's most lines busy at once
};

// The hour after the window's last: workFrom plus the window's length in
// hours (1..24), so 24 for the whole day and 30 for /w22-6.
int32_t WindowEnd(int32_t workFrom, int32_t workTo);

// An event's counted seconds: the sum of its half-hour counters.
int64_t EventSeconds(const EventTables& tables, int32_t event);

// Writes every figure file of `report` from `sources`; a failed write is
// remembered in `report` as for the reports.
void WriteFigureFiles(ReportFiles& report, const FigureSources& sources);

}  // namespace quendrax
