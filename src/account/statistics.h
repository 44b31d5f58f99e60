// Statistics after the last log: the working-hours filter, the chart grid,
// the total counted time and each event's share of it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "common/exit_code.h"
#include "config/event_tables.h"

namespace quendrax {

inline constexpr int32_t ChartRows = 20;  // five percent each

struct ChartCell {
  uint8_t ch = ' ';
  uint8_t attr = 0;  // TextAttr
  bool operator==(const ChartCell&) const = default;
};

// Indexed by column (half hour 0..47), then row (0 is the bottom).
using ChartColumns = std::array<std::array<ChartCell, ChartRows>, SlotCount>;

struct Statistics {
  ChartColumns ChartGrid;
  int64_t TotalSeconds = 0;
  std::array<int64_t, MaxEvents> Percent{};  // events with a graph char
  int32_t VisibleEventCount = 0;  // events not drawn with a blank, 0..16
  int64_t IdlePercent = 0;        // of the first blank event, 0..100
  int64_t BusyPercent = 100;      // 100 - IdlePercent
};

// `part` of `total` in whole percent, rounded half up; 0 when total is 0.
inline int64_t RoundedPercent(int64_t part, int64_t total) {
  return total > 0 ? (part * 100 + total / 2) / total : 0;
}

// Clears the counters of the hours outside WorkFrom..WorkTo-1 (modulo 24).
void ApplyWorkingHours(EventTables& tables, int32_t workFrom, int32_t workTo);

// Fills every cell of `grid` from the counters: each column divided among
// the events in proportion to their seconds, the last event at the bottom;
// a column without time is blank in `phoneAttr`.
void FillChartGrid(const EventTables& tables, uint8_t phoneAttr,
                   ChartColumns& grid);

// Totals and percentages into `stats` (the grid untouched).
void ComputeShares(const EventTables& tables, Statistics& stats);

// All of the above on `tables`, for the window workFrom..workTo-1, into
// `stats`. When nothing was counted (TotalSeconds 0): prints "Can't find
// any valid log-file!" to `out` and returns NothingCounted; the caller then
// removes the report files.
ExitCode ComputeStatistics(Statistics& stats, EventTables& tables,
                           int32_t workFrom, int32_t workTo, std::FILE* out);

}  // namespace quendrax
