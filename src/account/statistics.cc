// Statistics after the last log. Each chart column is scaled to its own
// total: a bar shows how the time of that half hour divides among the
// events, not how much of it the logs covered.

#include "account/statistics.h"

#include <cstdio>

namespace quendrax {

namespace {

const Slots& SlotsOf(const EventTables& tables, int32_t event) {
  return *tables.Events[static_cast<size_t>(event)].slots;
}

}  // namespace

void ApplyWorkingHours(EventTables& tables, int32_t workFrom, int32_t workTo) {
  for (int32_t hour = workTo; hour != workFrom; hour = (hour + 1) % 24) {
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      Slots& slots = *tables.Events[static_cast<size_t>(e)].slots;
      slots[static_cast<size_t>(2 * hour)] = 0;
      slots[static_cast<size_t>(2 * hour + 1)] = 0;
    }
  }
}

void FillChartGrid(const EventTables& tables, uint8_t phoneAttr,
                   ChartColumns& grid) {
  for (size_t column = 0; column < grid.size(); ++column) {
    auto& cells = grid[column];
    int64_t total = 0;
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      total += SlotsOf(tables, e)[column];
    }
    if (total == 0) {
      cells.fill(ChartCell{' ', phoneAttr});
      continue;
    }
    // Both ends of a band are rounded, so the bands join without a gap and
    // fill exactly the 20 rows.
    auto row = [total](int64_t seconds) {
      return (ChartRows * seconds + total / 2) / total;
    };
    int64_t below = 0;
    for (int32_t e = tables.EventCount - 1; e >= 0; --e) {
      const EventType& event = tables.Events[static_cast<size_t>(e)];
      const int64_t seconds = (*event.slots)[column];
      for (int64_t r = row(below); r < row(below + seconds); ++r) {
        cells[static_cast<size_t>(r)] = ChartCell{event.graphChar, event.color};
      }
      below += seconds;
    }
  }
}

void ComputeShares(const EventTables& tables, Statistics& stats) {
  std::array<int64_t, MaxEvents> sums{};
  stats.TotalSeconds = 0;
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    for (int64_t seconds : SlotsOf(tables, e))
      sums[static_cast<size_t>(e)] += seconds;
    stats.TotalSeconds += sums[static_cast<size_t>(e)];
  }
  stats.VisibleEventCount = 0;
  stats.IdlePercent = 0;
  stats.Percent.fill(0);
  const int64_t total = stats.TotalSeconds;
  bool idleFound = false;
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const int64_t percent = RoundedPercent(sums[static_cast<size_t>(e)], total);
    if (tables.Events[static_cast<size_t>(e)].graphChar != ' ') {
      stats.Percent[static_cast<size_t>(e)] = percent;
      ++stats.VisibleEventCount;
    } else if (!idleFound) {
      // Only the first idle event is the idle share; the time of any later
      // one counts as busy.
      stats.IdlePercent = percent;
      idleFound = true;
    }
  }
  stats.BusyPercent = 100 - stats.IdlePercent;
}

ExitCode ComputeStatistics(Statistics& stats, EventTables& tables,
                           int32_t workFrom, int32_t workTo, std::FILE* out) {
  ApplyWorkingHours(tables, workFrom, workTo);
  FillChartGrid(tables, static_cast<uint8_t>(tables.colors.phone),
                stats.ChartGrid);
  ComputeShares(tables, stats);
  if (stats.TotalSeconds == 0) {
    std::fputs("Can't find any valid log-file!\n", out);
    return ExitCode::NothingCounted;
  }
  return ExitCode::Ok;
}

}  // namespace quendrax
