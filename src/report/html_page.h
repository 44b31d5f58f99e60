// The chart as a web page: one self-contained HTML5 page in UTF-8 with the
// chart as inline SVG, a legend and the same figures as tables. Nothing in
// it is fetched and nothing runs: styles are inline, tooltips are SVG
// <title>s. Every coordinate is an integer computed with integers, so the
// page is the same bytes on every system.
//
//   std::string page;
//   FormatHtmlPage(page, run.stats, run.tables, from, to, facts);
//
// Geometry (SVG user units): the plot is PlotHeight high and, for N
// columns of the window, N times 960 / N wide; each column is one bar,
// divided from bottom to top among the events in the chart's order (the
// last event of the table at the bottom) by cumulative rounding, so that
// the segments of a column always add up to the whole bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "account/statistics.h"
#include "common/log_time.h"
#include "config/event_tables.h"
#include "report/report_files.h"

namespace quendrax {

inline constexpr int32_t PlotHeight = 400;  // units for 100 %
inline constexpr int32_t PlotLeft = 80;     // the left axis
inline constexpr int32_t PlotTop = 16;      // the 100 % line
inline constexpr int32_t PlotWidthMost = 960;

// What the page tells besides the chart's own figures.
struct PageFacts {
  LogTime first;      // the first event of the run
  LogTime last;       // the last dated line
  int32_t lines = 0;  // line mode's number of lines; 0 outside line mode
  int32_t peak = 0;   // line mode: the most lines busy at once
};

// Where the bars stand for a window: how many columns and the pitch of one.
struct PlotGeometry {
  int32_t fromHour = 0;  // first hour shown
  int32_t hours = 24;    // 1..24
  int32_t columns = 48;  // 2 * hours
  int32_t pitch = 20;    // units per column: 960 / columns
  int32_t barWidth = 16;
  int32_t barInset = 2;  // from the column's left edge to its bar
  int32_t width = 0;     // of the whole picture
  int32_t height = 0;
};
PlotGeometry GeometryOf(int32_t workFrom, int32_t workTo);

// The colour, as "#RRGGBB" from the 16-colour VGA palette, that a terminal
// paints for a chart cell holding `ch` in `attr` as ReportAns draws it: a
// solid cell (equal halves) in its foreground; a blank cell (a blank, 0x00
// or 0xFF) in its background; any other character in its foreground.
const char* CellColor(uint8_t ch, TextAttr attr);

// The background colour of `attr`, as "#RRGGBB".
const char* BackgroundColor(TextAttr attr);

// The heights of the segments of chart column `column` (a half hour,
// 0..47), indexed by event, for a bar `height` units high: the event with
// counter value s, stacked on events holding `below` seconds, gets
// R(below + s) - R(below) with R(x) = (height * x + T / 2) / T, T the
// column's total. All 0 when the column holds no time.
void SegmentHeights(const EventTables& tables, int32_t column, int32_t height,
                    std::array<int32_t, MaxEvents>& heights);

// `part` of `total` as the page writes a share: "40 %", rounded half up;
// "< 1 %" for a part above 0 that rounds to 0; "0 %" of nothing.
std::string ShareText(int64_t part, int64_t total);

// Seconds as hours and minutes, rounded half up to the minute: "2 h 5 min",
// "45 min", "0 min"; "< 1 min" for 1 to 29 seconds.
std::string DurationText(int64_t seconds);

// `text` (CP437 bytes) in UTF-8 with &, <, > and " written as references.
void AppendHtmlText(std::string& out, const char* text);

// The whole page for the statistics of `stats` and the events of `tables`
// in the window workFrom..workTo-1, into `page` (replacing its content).
void FormatHtmlPage(std::string& page, const Statistics& stats,
                    const EventTables& tables, int32_t workFrom, int32_t workTo,
                    const PageFacts& facts);

}  // namespace quendrax
