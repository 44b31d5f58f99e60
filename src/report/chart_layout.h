// The chart: title, 20 rows with axes, cells and legend, the bottom axis,
// the hour numbers and the signature, widened to the working-hours window.
#pragma once

#include "common/exit_code.h"

namespace quendrax {

struct Run;

// Writes the chart into both report files and closes them. Returns Ok, or
// ReportFailed after "Can't write file ..." when any write or close failed
// (both files are then deleted).
ExitCode WriteChart(Run& run);

}  // namespace quendrax
