// The half hours as CSV (--csv), for a spreadsheet or gnuplot: UTF-8
// without a byte-order mark, quoted as RFC 4180 says, each line ending in
// CR LF. A header row "time" and every event's name in table order, then
// one row per half hour of the window in the chart's order (from the
// window's start, past midnight for /w22-6): the half hour's start as
// HH:MM and each event's seconds in it.
//
//   time,Mail,Idle
//   08:00,600,1200
//   08:30,0,1800
#pragma once

#include <string>

#include "report/figure_files.h"

namespace quendrax {

// The whole CSV file for `sources`.
std::string CsvFigures(const FigureSources& sources);

// Appends `field` to `out`, in double quotes (and each quote in it
// doubled) when it holds a comma, a quote, a CR or a LF.
void AppendCsvField(std::string& out, const std::string& field);

}  // namespace quendrax
