// The figures as one JSON object (--json), for a dashboard or a script:
// the same numbers as the chart's legend, and every event's half-hour
// counters. The members come in a fixed order and every number is an
// integer, so that a run gives the same bytes on every system:
//
//   {
//     "format": 1,
//     "start": "2026-09-20T11:50:00",
//     "end": "2026-09-20T13:20:00",
//     "window": {
//       "from": 0,
//       "to": 24
//     },
//     "total_seconds": 5400,
//     "busy_percent": 67,
//     "idle_percent": 33,
//     "events": [
//       {
//         "name": "Call",
//         "graph": "*",
//         "color": 14,
//         "seconds": 3600,
//         "percent": 67,
//         "slots": [0, ... 0, 1800, 900, 900, 0, ... 0]
//       },
//       ...
//     ]
//   }
//
// "lines" and "peak" follow "idle_percent" in line mode only. Names and
// graph characters are code page 437, written as UTF-8.
#pragma once

#include <string>

#include "report/figure_files.h"

namespace quendrax {

// The whole JSON file for `sources`, lines ending in a line feed.
std::string JsonFigures(const FigureSources& sources);

}  // namespace quendrax
