// The chart as a web page. The page takes its colours from the same
// attributes as ReportAns, so that it reads as the ANSI screen does: the
// background of the page's text and chart from `phone`, the axes
// from `coord`, the labels from `hour`, the legend's text from `text`, and
// each segment from what a terminal paints for the event's cells. Text of
// the configuration (names, the title) is CP437 and is written as UTF-8.

#include "report/html_page.h"

#include <charconv>
#include <cstdio>

#include "common/calendar.h"
#include "report/cp437_utf8.h"

namespace quendrax {

namespace {

// The VGA text palette, by the 4-bit colour number of a TextAttr.
constexpr std::array<const char*, 16> Palette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
    "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
    "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// Stands in for an empty configured title. It is plain ASCII, so AppendHtmlText leaves it as it
// is.
constexpr const char* DefaultTitle = "Line usage";

// The hour labels keep at least this far apart (units).
constexpr int32_t LabelSpacing = 80;
// The last hour label is centred on the plot's right edge, so half of it needs room beyond the
// plot.
constexpr int32_t MarginRight = 16;
// Hour ticks end 8 units below the plot and the labels' baseline lies at 32, which leaves 12 units
// under the baseline.
constexpr int32_t MarginBottom = 44;  // ticks and hour labels

// The counters are indexed by the half hour of the day, not by the column of the window. Callers
// that walk the window must turn a column into a slot first.
const Slots& SlotsOf(const EventTables& tables, int32_t event) {
  return *tables.Events[static_cast<size_t>(event)].slots;
}

// The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room here.
// It writes no terminating zero, hence the append by length.
void AppendNumber(std::string& out, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Keeps the last two digits only, so 7 gives 07. The value must not be negative, as the remainders
// would then give characters below '0'.
void AppendTwoDigits(std::string& out, int32_t value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// An attribute list's `name="value"` pairs are added one by one.
void AppendAttribute(std::string& out, const char* name, int64_t value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

// "18 Sep 2026 00:00:41"
void AppendStamp(std::string& out, const LogTime& t) {
  AppendNumber(out, t.day);
  out += ' ';
  // LogTime counts months from 0 and years from 1900. A month outside 0..11 is left out, so that
  // it never indexes past MonthNames.
  if (t.month >= 0 && t.month < 12) {
    out += MonthNames[static_cast<size_t>(t.month)];
  }
  out += ' ';
  AppendNumber(out, t.year + 1900);
  out += ' ';
  AppendTwoDigits(out, t.hour);
  out += ':';
  AppendTwoDigits(out, t.minute);
  out += ':';
  AppendTwoDigits(out, t.second);
}

// "08:00–08:30" for slot 16; the last half hour ends at 00:00.
void AppendHalfHour(std::string& out, int32_t slot) {
  auto clock = [&out](int32_t s) {
    // The modulo matters for the end of slot 47: slot 48 gives hour 24, which is written as 00.
    AppendTwoDigits(out, s / 2 % 24);
    out += s % 2 != 0 ? ":30" : ":00";
  };
  clock(slot);
  // These bytes are UTF-8 already and are appended directly. AppendHtmlText would take them for
  // three CP437 characters.
  out += "\xE2\x80\x93";  // en dash
  clock(slot + 1);
}

// The result also goes into the quoted aria-label of the chart, which works because AppendHtmlText
// escapes double quotes too.
void AppendTitle(std::string& out, const EventTables& tables) {
  AppendHtmlText(out,
                 tables.Title[0] != '\0' ? tables.Title.data() : DefaultTitle);
}

// Adds up all slots of the day, which equals the window's time because the counters hold 0 outside
// the window.
int64_t SumOf(const EventTables& tables, int32_t event) {
  int64_t sum = 0;
  for (int64_t seconds : SlotsOf(tables, event)) sum += seconds;
  return sum;
}

// Idle events count here as well. The total is the time counted in the slot, which need not be
// 1800 seconds, and a bar's shares are taken of this figure.
int64_t ColumnTotal(const EventTables& tables, int32_t slot) {
  int64_t total = 0;
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    total += SlotsOf(tables, e)[static_cast<size_t>(slot)];
  }
  return total;
}

// The first event drawn with a blank: the idle share's; NoEvent for none.
int32_t IdleEventOf(const EventTables& tables) {
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    if (tables.Events[static_cast<size_t>(e)].graphChar == ' ') return e;
  }
  return NoEvent;
}

// The mask keeps the index within the 16 entries whatever the higher bits of the attribute hold.
const char* Foreground(uint32_t attr) { return Palette[attr & 0x0F]; }

void AppendStyle(std::string& out, const EventTables& tables) {
  const Colors& colors = tables.colors;
  const char* coord = Foreground(colors.coord);
  out +=
      "<style>\n"
      "html{background:#000000}\n"
      "body{margin:0 auto;max-width:1056px;padding:8px 16px 24px;"
      "font:16px/1.4 system-ui,sans-serif;color:";
  out += Foreground(colors.text);
  out += ";background:";
  out += BackgroundColor(static_cast<TextAttr>(colors.phone));
  out += "}\nh1{margin:0 0 12px;font-size:28px;line-height:36px;color:";
  out += Foreground(colors.hour);
  // The svg scales with its container through its viewBox. The non-scaling-stroke rule is what
  // keeps grid and axis lines at their pixel width then, so AppendChart's groups must keep the
  // class names grid and axis.
  out +=
      "}\n"
      ".chart{margin:0 0 16px}\n"
      "svg{display:block;width:100%;height:auto;shape-rendering:crispEdges}\n"
      "svg text{font:14px system-ui,sans-serif}\n"
      ".grid line,.axis line{vector-effect:non-scaling-stroke}\n"
      ".legend{padding:4px 0 0}\n"
      ".legend ul{list-style:none;margin:0;padding:0;columns:15em auto}\n"
      ".legend li{margin:0 0 4px;break-inside:avoid}\n"
      ".legend p{margin:8px 0 0}\n"
      ".swatch{display:inline-block;width:14px;height:14px;"
      "margin-right:8px;vertical-align:-2px;outline:1px solid ";
  out += coord;
  out +=
      "}\n"
      "table{border-collapse:collapse;margin:0 0 16px}\n"
      "caption{text-align:left;font-weight:bold;padding:0 0 4px}\n"
      "th,td{border:1px solid ";
  out += coord;
  // On narrow screens the whole drawing shrinks, its text included, so the media rule raises the
  // font size of the svg text to keep the labels readable.
  out +=
      ";padding:2px 8px;text-align:right}\n"
      "th[scope=row],thead th:first-child{text-align:left}\n"
      ".scroll{overflow-x:auto}\n"
      "summary{margin:0 0 8px}\n"
      "@media (max-width:600px){svg text{font-size:24px}"
      "h1{font-size:22px;line-height:28px}"
      "body{padding:4px 8px 16px}}\n"
      "</style>\n";
}

// SVG paints in document order, so the sequence here decides what covers what: background, bars,
// grid lines, axes, then labels. Moving the bars after the grid would hide the lines behind them.
// The y axis points down, so `bottom` is the largest y of the plot and bars grow by subtracting
// from it.
void AppendChart(std::string& out, const EventTables& tables,
                 const PlotGeometry& g) {
  const Colors& colors = tables.colors;
  const char* coord = Foreground(colors.coord);
  const char* hour = Foreground(colors.hour);
  const int32_t plotWidth = g.columns * g.pitch;
  const int32_t bottom = PlotTop + PlotHeight;

  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
  AppendNumber(out, g.width);
  out += ' ';
  AppendNumber(out, g.height);
  out += '"';
  AppendAttribute(out, "width", g.width);
  AppendAttribute(out, "height", g.height);
  out += " role=\"img\" aria-label=\"";
  AppendTitle(out, tables);
  out += ": each half hour's time by event, in percent\">\n";
  out += "<rect";
  AppendAttribute(out, "width", g.width);
  AppendAttribute(out, "height", g.height);
  out += " fill=\"";
  out += BackgroundColor(static_cast<TextAttr>(colors.phone));
  out += "\"/>\n";

  // The bars, column by column in the window's order. What a segment's
  // markup holds of its event alone is made once per event.
  std::array<std::string, MaxEvents> fills;  // `" fill="#..."><title>`
  std::array<std::string, MaxEvents> names;  // ` NAME: `, escaped
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const EventType& event = tables.Events[static_cast<size_t>(e)];
    std::string& fill = fills[static_cast<size_t>(e)];
    // The piece starts by closing the quote of the height attribute and ends inside the opened
    // title. It therefore only fits directly after the height's number and before the tooltip's
    // text.
    fill = "\" fill=\"";
    fill += CellColor(event.graphChar, event.color);
    fill += "\"><title>";
    std::string& name = names[static_cast<size_t>(e)];
    name = " ";
    AppendHtmlText(name, event.name.data());
    name += ": ";
  }
  // Likewise closes the quote of y, gives the width that all bars share, and leaves the height
  // attribute open for its number.
  std::string width = "\" width=\"";
  AppendNumber(width, g.barWidth);
  width += "\" height=\"";
  std::array<int32_t, MaxEvents> heights{};
  for (int32_t i = 0; i < g.columns; ++i) {
    // Turns a column of the window into a slot of the day. For a window from 22, column 5 is 44 +
    // 5 = 49, which wraps to slot 1, the half hour from 00:30.
    const int32_t slot = (2 * g.fromHour + i) % SlotCount;
    const int64_t total = ColumnTotal(tables, slot);
    // A half hour without counted time gets no bar at all, only the background.
    if (total == 0) continue;
    SegmentHeights(tables, slot, PlotHeight, heights);
    const int32_t x = PlotLeft + i * g.pitch + g.barInset;
    int32_t top = bottom;
    // Stacks from the last event at the bottom up to the first at the top. SegmentHeights adds up
    // its levels in the same order, and both loops must keep it for the rounded edges to meet.
    for (int32_t e = tables.EventCount - 1; e >= 0; --e) {
      const EventType& event = tables.Events[static_cast<size_t>(e)];
      const int64_t seconds = (*event.slots)[static_cast<size_t>(slot)];
      const int32_t height = heights[static_cast<size_t>(e)];
      top -= height;
      // An event whose share rounds to no height gets neither a rectangle nor a tooltip here; its
      // minutes still have a cell in the half-hour table.
      if (height == 0) continue;
      out += "<rect x=\"";
      AppendNumber(out, x);
      out += "\" y=\"";
      AppendNumber(out, top);
      out += width;
      AppendNumber(out, height);
      out += fills[static_cast<size_t>(e)];
      AppendHalfHour(out, slot);
      out += names[static_cast<size_t>(e)];
      // The text may be "< 1 min", so it needs escaping although it holds nothing from the
      // configuration. The same goes for ShareText.
      AppendHtmlText(out, DurationText(seconds).c_str());
      out += ", ";
      AppendHtmlText(out, ShareText(seconds, total).c_str());
      out += "</title></rect>\n";
    }
  }

  // The 25, 50 and 75 % lines over the bars, one pixel wide at any scale,
  // then the axes.
  out += "<g class=\"grid\" stroke=\"";
  out += coord;
  out += "\">\n";
  for (int32_t k = 1; k <= 3; ++k) {
    // Multiplies before dividing, so that the division truncates only once. The percent labels
    // below use the same expression and so stand at the same heights.
    const int32_t y = bottom - PlotHeight * k / 4;
    out += "<line";
    AppendAttribute(out, "x1", PlotLeft);
    AppendAttribute(out, "y1", y);
    AppendAttribute(out, "x2", PlotLeft + plotWidth);
    AppendAttribute(out, "y2", y);
    out += "/>\n";
  }
  out += "</g>\n";
  // The axes and the hour ticks are 2 wide at any scale, centred on the
  // unit line beside the plot: at 1:1 the left axis covers x 78 and 79,
  // the bottom axis y 416 and 417.
  auto line = [&out](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    out += "<line";
    AppendAttribute(out, "x1", x1);
    AppendAttribute(out, "y1", y1);
    AppendAttribute(out, "x2", x2);
    AppendAttribute(out, "y2", y2);
    out += "/>\n";
  };
  out += "<g class=\"axis\" stroke=\"";
  out += coord;
  out += "\" stroke-width=\"2\">\n";
  // Both axes reach into the corner: the left one runs down 2 units past the plot and the bottom
  // one starts 2 units to its left, so no notch remains where they meet.
  line(PlotLeft - 1, PlotTop, PlotLeft - 1, bottom + 2);
  line(PlotLeft - 2, bottom + 1, PlotLeft + plotWidth, bottom + 1);
  // A tick at every hour.
  const int32_t hourWidth = 2 * g.pitch;
  // Includes g.hours itself, so that the window's end has a tick too: 24 hours give 25 ticks.
  for (int32_t h = 0; h <= g.hours; ++h) {
    const int32_t x = PlotLeft + h * hourWidth;
    line(x, bottom + 2, x, bottom + 8);
  }
  out += "</g>\n";

  out += "<g fill=\"";
  out += hour;
  out += "\" text-anchor=\"end\">\n";
  for (int32_t k = 0; k <= 4; ++k) {
    out += "<text";
    AppendAttribute(out, "x", PlotLeft - 8);
    // The y of SVG text is its baseline. The 5 units move the 14 px text down so that it is
    // roughly centred on its line.
    AppendAttribute(out, "y", bottom - PlotHeight * k / 4 + 5);
    out += '>';
    AppendNumber(out, 25 * k);
    out += "%</text>\n";
  }
  out += "</g>\n";

  // A label at every hour that is a multiple of the step, so that labels
  // keep LabelSpacing apart.
  const int32_t step = (LabelSpacing + hourWidth - 1) / hourWidth;
  out += "<g fill=\"";
  out += hour;
  out += "\" text-anchor=\"middle\">\n";
  for (int32_t h = 0; h <= g.hours; ++h) {
    // Labels show the clock hour, so the count starts again at 0 past midnight. A whole day from 0
    // has a 0 at both ends.
    const int32_t clock = (g.fromHour + h) % 24;
    if (clock % step != 0) continue;
    out += "<text";
    AppendAttribute(out, "x", PlotLeft + h * hourWidth);
    AppendAttribute(out, "y", bottom + 32);
    out += '>';
    AppendNumber(out, clock);
    out += "</text>\n";
  }
  out += "</g>\n</svg>\n";
}

void AppendLegend(std::string& out, const Statistics& stats,
                  const EventTables& tables, const PageFacts& facts,
                  int64_t busySeconds) {
  out += "<div class=\"legend\">\n<ul>\n";
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const EventType& event = tables.Events[static_cast<size_t>(e)];
    // Events drawn with a blank have no entry, but their time is part of TotalSeconds, so the
    // listed shares can add up to less than 100 %.
    if (event.graphChar == ' ') continue;
    const int64_t seconds = SumOf(tables, e);
    out += "<li><span class=\"swatch\" style=\"background:";
    out += CellColor(event.graphChar, event.color);
    // The two bytes are a no-break space in UTF-8, which gives the swatch some content;
    // aria-hidden keeps it from being read aloud.
    out += "\" aria-hidden=\"true\">\xC2\xA0</span>";
    AppendHtmlText(out, event.name.data());
    out += " <b>";
    // The share is of the whole run's total, unlike the tooltips of the bars, which give the share
    // of one half hour.
    AppendHtmlText(out, ShareText(seconds, stats.TotalSeconds).c_str());
    out += "</b> ";
    AppendHtmlText(out, DurationText(seconds).c_str());
    out += "</li>\n";
  }
  out += "</ul>\n<p>Total time <b>";
  AppendHtmlText(out, DurationText(stats.TotalSeconds).c_str());
  out += "</b>, busy <b>";
  AppendHtmlText(out, ShareText(busySeconds, stats.TotalSeconds).c_str());
  out += "</b> (";
  AppendHtmlText(out, DurationText(busySeconds).c_str());
  out += ")</p>\n<p>From ";
  AppendStamp(out, facts.first);
  out += " to ";
  AppendStamp(out, facts.last);
  out += "</p>\n";
  if (facts.lines > 0) {
    out += "<p>";
    AppendNumber(out, facts.lines);
    out += facts.lines == 1 ? " line" : " lines";
    out += ", at most <b>";
    AppendNumber(out, facts.peak);
    out += "</b> busy at once</p>\n";
  }
  out += "</div>\n";
}

// A row of the figures: `head` is CP437 text, the cells plain text.
void AppendRow(std::string& out, const char* head, const std::string& share,
               const std::string& time) {
  out += "<tr><th scope=\"row\">";
  AppendHtmlText(out, head);
  out += "</th><td>";
  AppendHtmlText(out, share.c_str());
  out += "</td><td>";
  AppendHtmlText(out, time.c_str());
  out += "</td></tr>\n";
}

// Unlike in AppendRow, `head` goes out unescaped and must be fixed text without special
// characters. The value spans the share and time columns.
void AppendFactRow(std::string& out, const char* head,
                   const std::string& value) {
  out += "<tr><th scope=\"row\">";
  out += head;
  out += "</th><td colspan=\"2\">";
  AppendHtmlText(out, value.c_str());
  out += "</td></tr>\n";
}

void AppendFiguresTable(std::string& out, const Statistics& stats,
                        const EventTables& tables, const PageFacts& facts,
                        int64_t busySeconds) {
  out +=
      "<table>\n<caption>The figures</caption>\n"
      "<thead><tr><th scope=\"col\">Event</th><th scope=\"col\">Share</th>"
      "<th scope=\"col\">Time</th></tr></thead>\n<tbody>\n";
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const EventType& event = tables.Events[static_cast<size_t>(e)];
    if (event.graphChar == ' ') continue;
    const int64_t seconds = SumOf(tables, e);
    AppendRow(out, event.name.data(), ShareText(seconds, stats.TotalSeconds),
              DurationText(seconds));
  }
  out += "</tbody>\n<tbody>\n";
  AppendRow(out, "Busy", ShareText(busySeconds, stats.TotalSeconds),
            DurationText(busySeconds));
  AppendRow(out, "Total", "100 %", DurationText(stats.TotalSeconds));
  std::string stamp;
  AppendStamp(stamp, facts.first);
  AppendFactRow(out, "Start", stamp);
  // AppendStamp only appends, so without this the end time would follow the start time in the same
  // cell.
  stamp.clear();
  AppendStamp(stamp, facts.last);
  AppendFactRow(out, "End", stamp);
  if (facts.lines > 0) {
    AppendFactRow(out, "Lines", std::to_string(facts.lines));
    AppendFactRow(out, "Peak", std::to_string(facts.peak) + " busy at once");
  }
  out += "</tbody>\n</table>\n";
}

// Every half hour of the window with each event's minutes in it, for
// reading the bars without seeing them: the events with time in the
// window, in table order.
void AppendHalfHourTable(std::string& out, const EventTables& tables,
                         const PlotGeometry& g) {
  // Decided once, so that the header and every row leave out the same events and the cells stay
  // under their names. Idle events with time are shown here, unlike in the legend.
  std::array<bool, MaxEvents> shown{};
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    shown[static_cast<size_t>(e)] = SumOf(tables, e) > 0;
  }
  out +=
      "<details>\n<summary>Minutes in each half hour</summary>\n"
      "<div class=\"scroll\">\n<table>\n<thead><tr>"
      "<th scope=\"col\">Half hour</th>";
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    if (!shown[static_cast<size_t>(e)]) continue;
    out += "<th scope=\"col\">";
    AppendHtmlText(out, tables.Events[static_cast<size_t>(e)].name.data());
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (int32_t i = 0; i < g.columns; ++i) {
    // The same mapping as in AppendChart, so the rows follow the bars from left to right. Half
    // hours without time keep their row.
    const int32_t slot = (2 * g.fromHour + i) % SlotCount;
    out += "<tr><th scope=\"row\">";
    AppendHalfHour(out, slot);
    out += "</th>";
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      if (!shown[static_cast<size_t>(e)]) continue;
      out += "<td>";
      // Rounds to the nearest minute: 89 seconds give 1, 90 give 2, and 29 give 0.
      AppendNumber(out,
                   (SlotsOf(tables, e)[static_cast<size_t>(slot)] + 30) / 60);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n</details>\n";
}

}  // namespace

PlotGeometry GeometryOf(int32_t workFrom, int32_t workTo) {
  PlotGeometry g;
  g.fromHour = workFrom;
  // The same rule as WindowEnd: 22 to 6 gives 30 - 22 = 8 hours, and equal hours give 24. The
  // length is thus never 0 for hours 0..23, which the division by columns relies on.
  g.hours = (workTo > workFrom ? workTo : workTo + 24) - workFrom;
  g.columns = 2 * g.hours;
  // A whole number of units per column keeps all bars equally wide. The remainder is dropped, so
  // the plot can be narrower than PlotWidthMost, and g.width is computed from the real width.
  g.pitch = PlotWidthMost / g.columns;
  // A tenth of the pitch stays free on each side: a pitch of 20 gives an inset of 2 and a bar of
  // 16. Below a pitch of 10 the inset is 0 and the bars touch.
  g.barInset = g.pitch / 10;
  g.barWidth = g.pitch - 2 * g.barInset;
  g.width = PlotLeft + g.columns * g.pitch + MarginRight;
  g.height = PlotTop + PlotHeight + MarginBottom;
  return g;
}

// Picks the one colour that stands for a whole character cell. A blank shows only its background,
// any other character counts as its foreground. When both halves of the attribute are equal the
// foreground is taken even for a blank: 0xCC gives entry 12, where BackgroundColor would give 4.
const char* CellColor(uint8_t ch, TextAttr attr) {
  const bool solid = (attr >> 4) == (attr & 0x0F);
  const bool blank = ch == ' ' || ch == 0x00 || ch == 0xFF;
  if (!solid && blank) return BackgroundColor(attr);
  return Palette[attr & 0x0F];
}

// Only three bits select a background, so the top bit of the attribute is ignored: 0x9E gives
// entry 1, not 9.
const char* BackgroundColor(TextAttr attr) { return Palette[(attr >> 4) & 7]; }

// Rounds the running sum rather than each share, and takes each height as the difference of two
// rounded levels. The heights therefore add up to exactly `height`. Three events of 600 seconds at
// height 100 have levels 33, 67 and 100, so heights 33, 34 and 33; rounded one by one they would
// reach only 99.
void SegmentHeights(const EventTables& tables, int32_t column, int32_t height,
                    std::array<int32_t, MaxEvents>& heights) {
  heights.fill(0);
  const int64_t total = ColumnTotal(tables, column);
  // Leaves all heights at 0 and keeps `level` from dividing by zero.
  if (total == 0) return;
  auto level = [total, height](int64_t seconds) {
    return static_cast<int32_t>((height * seconds + total / 2) / total);
  };
  int64_t below = 0;
  for (int32_t e = tables.EventCount - 1; e >= 0; --e) {
    const int64_t seconds = SlotsOf(tables, e)[static_cast<size_t>(column)];
    heights[static_cast<size_t>(e)] = level(below + seconds) - level(below);
    below += seconds;
  }
}

// Rounds half up, but never shows time that was counted as 0 %: 1 of 300 gives "< 1 %", 1 of 200
// gives "1 %". A total of 0 or less gives "0 %" instead of a division by zero.
std::string ShareText(int64_t part, int64_t total) {
  if (total <= 0) return "0 %";
  const int64_t percent = (part * 100 + total / 2) / total;
  if (percent == 0 && part > 0) return "< 1 %";
  return std::to_string(percent) + " %";
}

std::string DurationText(int64_t seconds) {
  if (seconds > 0 && seconds < 30) return "< 1 min";
  // Rounds to minutes before splitting off the hours, so 3599 seconds become "1 h 0 min" and never
  // "60 min".
  const int64_t minutes = (seconds + 30) / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
         " min";
}

// Takes zero-terminated CP437, not UTF-8: text that is UTF-8 already would be encoded a second
// time.
void AppendHtmlText(std::string& out, const char* text) {
  for (; *text != '\0'; ++text) {
    switch (*text) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Printable ASCII is the same in both encodings and is copied. Everything else, control
        // bytes and 0x7F included, becomes its glyph, so a line feed in a name appears as a
        // character and breaks no line.
        if (static_cast<uint8_t>(*text) >= 0x20 &&
            static_cast<uint8_t>(*text) < 0x7F) {
          out += *text;
        } else {
          AppendCp437AsUtf8(out, text, 1);
        }
    }
  }
}

void FormatHtmlPage(std::string& page, const Statistics& stats,
                    const EventTables& tables, int32_t workFrom, int32_t workTo,
                    const PageFacts& facts) {
  const PlotGeometry g = GeometryOf(workFrom, workTo);
  const int32_t idle = IdleEventOf(tables);
  // Busy is everything but the idle event's time; without an idle event the whole total is busy.
  // It is computed once and passed on, so that the legend and the table show the same figure.
  const int64_t busySeconds =
      stats.TotalSeconds - (idle == NoEvent ? 0 : SumOf(tables, idle));
  // Replaces whatever `page` held. The reserve after it only saves regrowth; a longer page still
  // fits.
  page.clear();
  page.reserve(32768);
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>";
  AppendTitle(page, tables);
  page += "</title>\n";
  AppendStyle(page, tables);
  page += "</head>\n<body>\n<h1>";
  AppendTitle(page, tables);
  // Limits the chart to its own width in pixels, so that it shrinks on small screens but is never
  // scaled up.
  page += "</h1>\n<div class=\"chart\" style=\"max-width:";
  AppendNumber(page, g.width);
  page += "px\">\n";
  AppendChart(page, tables, g);
  AppendLegend(page, stats, tables, facts, busySeconds);
  page += "</div>\n";
  AppendFiguresTable(page, stats, tables, facts, busySeconds);
  AppendHalfHourTable(page, tables, g);
  page += "</body>\n</html>\n";
}

}  // namespace quendrax
