// Where the chart's legend stands, written out for every number of drawn
// events, so that the tests and the fuzz targets check the layout against
// the rows themselves rather than against the arithmetic that places them.
// Free of GoogleTest: the fuzz targets include it too.
#pragma once

#include <array>
#include <cstdint>

namespace quendrax::test {

// Rows count from 0 at the bottom of the chart to 19 at its top. The drawn
// events stand one per row from `firstEvent` down to `lastEvent`, in table
// order; with no drawn event both are -1.
struct LegendRows {
  int32_t total;       // " Total time %uh"
  int32_t firstEvent;  // the first drawn event
  int32_t lastEvent;   // the last drawn event
  int32_t busy;        // "   %3u%% Total busy"
};

// Indexed by the number of drawn events, 0 to 16.
inline constexpr std::array<LegendRows, 17> LegendRowsFor = {{
    {11, -1, -1, 8},  // 0 events, two empty lines between the totals
    {12, 10, 10, 8},  // 1 event
    {12, 10, 9, 7},   // 2 events
    {13, 11, 9, 7},   // 3 events
    {13, 11, 8, 6},   // 4 events
    {14, 12, 8, 6},   // 5 events
    {14, 12, 7, 5},   // 6 events
    {15, 13, 7, 5},   // 7 events
    {15, 13, 6, 4},   // 8 events
    {16, 14, 6, 4},   // 9 events
    {16, 14, 5, 3},   // 10 events
    {17, 15, 5, 3},   // 11 events
    {17, 15, 4, 2},   // 12 events
    {18, 16, 4, 2},   // 13 events
    {18, 16, 3, 1},   // 14 events
    {19, 17, 3, 1},   // 15 events
    {19, 17, 2, 0},   // 16 events, the whole height
}};

// The index among the drawn events of the one shown in `row` beside a
// legend of `drawn` events, or -1 when no event stands there.
constexpr int32_t LegendEventAt(int32_t drawn, int32_t row) {
  const LegendRows& rows = LegendRowsFor[static_cast<size_t>(drawn)];
  if (drawn == 0 || row > rows.firstEvent || row < rows.lastEvent) return -1;
  return rows.firstEvent - row;
}

}  // namespace quendrax::test
