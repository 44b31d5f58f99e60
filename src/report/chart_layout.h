// The chart: title, 20 rows with axes, cells and legend, the bottom axis,
// the hour numbers and the signature, widened to the working-hours window.
#pragma once

#include <cstdint>
#include <cstdio>

#include "account/statistics.h"
#include "common/exit_code.h"
#include "config/event_tables.h"
#include "report/report_files.h"

namespace quendrax {

// Writes the chart of `stats` for the events of `tables` and the window
// workFrom..workTo-1 into both report files and closes them with the
// figure files. Returns Ok, or ReportFailed after "Can't write file ..." to
// `out` when any write or close of any of them failed (all are then
// deleted).
ExitCode WriteChart(ReportFiles& report, const Statistics& stats,
                    const EventTables& tables, int32_t workFrom, int32_t workTo,
                    std::FILE* out);

}  // namespace quendrax
