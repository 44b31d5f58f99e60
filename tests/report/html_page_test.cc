// The web page: the colour of each kind of cell, the segments of a bar and
// how they add up, the texts of shares and times, escaping, and the page
// itself for a few small tables: its bars, tooltips, legend and tables,
// the working window, line mode's figures and the title.

#include "report/html_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "account/statistics.h"
#include "report/cp437_utf8.h"
#include "test_util.h"

namespace quendrax {
namespace {

// Tables with the default colours after the configuration: phone 1 (blue)
// behind yellow text, light grey axes, light cyan labels.
struct Figures {
  Figures() {
    Colors& k = tables.colors;
    k.phone = 0x10;
    k.coord = 0x17;
    k.text = 0x1E;
    k.tear = 0x1F;
    k.hour = 0x1B;
  }
  int32_t Add(char graph, uint8_t color, const char* name) {
    return test::AddEvent(tables, static_cast<uint8_t>(graph), name, color);
  }
  void Set(int32_t event, int32_t slot, int64_t seconds) {
    (*tables.Events[static_cast<size_t>(event)]
          .slots)[static_cast<size_t>(slot)] = seconds;
  }
  std::string Page(int32_t from = 0, int32_t to = 0, PageFacts facts = {}) {
    ApplyWorkingHours(tables, from, to);
    ComputeShares(tables, stats);
    if (facts.first.year < 0) facts.first = {126, 8, 18, 0, 0, 41};
    if (facts.last.year < 0) facts.last = {126, 8, 19, 23, 24, 41};
    std::string page;
    FormatHtmlPage(page, stats, tables, from, to, facts);
    return page;
  }
  EventTables tables;
  Statistics stats;
};

TEST(HtmlColors, WhatATerminalPaintsForTheCell) {
  struct Case {
    uint8_t ch;
    uint8_t attr;
    const char* color;
  };
  const Case cases[] = {
      // A glyph shows its foreground; a blank its background.
      {'#', 0x1E, "#FFFF55"},
      {'*', 0x1A, "#55FF55"},
      {'F', 0x1C, "#FF5555"},
      {'x', 0x18, "#555555"},
      {'#', 0x70, "#000000"},
      {'#', 0x9C, "#FF5555"},  // blinking: the foreground as it is
      {' ', 0x10, "#0000AA"},
      {' ', 0x4F, "#AA0000"},
      {0x00, 0x07, "#000000"},
      {0xFF, 0x3E, "#00AAAA"},
      {' ', 0xE0, "#AA5500"},  // the blink bit is no bright background
      // Equal halves are solid: a full block when bright, a blank
      // otherwise; either way the colour of the low half, whatever the
      // character.
      {'#', 0xEE, "#FFFF55"},
      {' ', 0xAA, "#55FF55"},
      {'#', 0x22, "#00AA00"},
      {' ', 0x11, "#0000AA"},
      {'#', 0x00, "#000000"},
      {'=', 0xDD, "#FF55FF"},
      {'x', 0x77, "#AAAAAA"},
      {'x', 0xFF, "#FFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CellColor(c.ch, c.attr), c.color)
        << "ch 0x" << std::hex << int{c.ch} << " attr 0x" << int{c.attr};
  }
}

TEST(HtmlSegments, AddUpToTheBarAndMatchTheChartsRows) {
  struct Case {
    std::vector<int64_t> seconds;  // of events 0, 1, ... in the column
    std::vector<int32_t> of400;    // their segments in a bar of 400
    std::vector<int32_t> of20;     // and in the chart's 20 rows
  };
  const Case cases[] = {
      {{1800}, {400}, {20}},
      {{900, 900}, {200, 200}, {10, 10}},
      // The last event holds 1 s and event 0 39 s: R(1) = 420 / 40 = 10.
      {{39, 1}, {390, 10}, {19, 1}},
      // Three equal: R(s) = 401 / 3 = 133, R(2s) = 801 / 3 = 267.
      {{600, 600, 600}, {133, 134, 133}, {7, 6, 7}},
      // A second in 100 gets 4 units, but no row of the chart.
      {{99, 1}, {396, 4}, {20, 0}},
      // Stacked on 2 s of 100, that second gets a row: R(3) = 1.
      {{97, 1, 2}, {388, 4, 8}, {19, 1, 0}},
      {{0, 1800, 0}, {0, 400, 0}, {0, 20, 0}},
      // One second in a whole half hour rounds to nothing.
      {{1799, 1}, {400, 0}, {20, 0}},
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Figures f;
    const char graphs[] = "ABCD";
    for (size_t e = 0; e < c.seconds.size(); ++e) {
      const int32_t i = f.Add(graphs[e], 0x1E, "E");
      f.Set(i, 21, c.seconds[e]);
    }
    const std::string label = testing::PrintToString(c.seconds);
    std::array<int32_t, MaxEvents> heights{};
    SegmentHeights(f.tables, 21, PlotHeight, heights);
    int32_t sum = 0;
    for (size_t e = 0; e < c.seconds.size(); ++e) {
      EXPECT_EQ(heights[e], c.of400[e]) << label << " event " << e;
      sum += heights[e];
    }
    EXPECT_EQ(sum, c.seconds == std::vector<int64_t>(c.seconds.size(), 0)
                       ? 0
                       : PlotHeight)
        << label;
    // In 20 units the segments are the chart's bands, row for row.
    SegmentHeights(f.tables, 21, ChartRows, heights);
    ChartColumns grid;
    FillChartGrid(f.tables, 0x10, grid);
    for (size_t e = 0; e < c.seconds.size(); ++e) {
      int32_t rows = 0;
      for (const ChartCell& cell : grid[21]) rows += cell.ch == graphs[e];
      EXPECT_EQ(heights[e], c.of20[e]) << label << " event " << e;
      EXPECT_EQ(rows, c.of20[e]) << label << " event " << e;
    }
  }
}

TEST(HtmlText, SharesAndDurations) {
  struct ShareCase {
    int64_t part, total;
    const char* text;
  };
  const ShareCase shares[] = {
      {1, 2, "50 %"},      {1, 3, "33 %"},    {2, 3, "67 %"},
      {1, 200, "1 %"},     {1, 201, "< 1 %"}, {0, 200, "0 %"},
      {199, 200, "100 %"}, {5, 5, "100 %"},   {36000, 7200000, "1 %"},
  };
  for (const ShareCase& c : shares) {
    EXPECT_EQ(ShareText(c.part, c.total), c.text) << c.part << "/" << c.total;
  }
  struct DurationCase {
    int64_t seconds;
    const char* text;
  };
  const DurationCase durations[] = {
      {0, "0 min"},
      {1, "< 1 min"},
      {29, "< 1 min"},
      {30, "1 min"},
      {89, "1 min"},
      {90, "2 min"},
      {3569, "59 min"},
      {3570, "1 h 0 min"},
      {3600, "1 h 0 min"},
      {7530, "2 h 6 min"},
      {490500, "136 h 15 min"},
  };
  for (const DurationCase& c : durations) {
    EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
  }
}

TEST(HtmlText, EscapesMarkupAndWritesCp437AsUtf8) {
  struct Case {
    const char* cp437;
    const char* html;
  };
  const Case cases[] = {
      {"Mail", "Mail"},
      {"<b>", "&lt;b&gt;"},
      {"R&D", "R&amp;D"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"it's", "it's"},
      {"a,b", "a,b"},
      {"\x01\x02\x7F", "\u263A\u263B\u2302"},
      {"M\x81ller \x84", "M\u00FCller \u00E4"},
      {"\xB0\xB1\xB2\xDB", "\u2591\u2592\u2593\u2588"},
      {"\xC4\xC5\xB3", "\u2500\u253C\u2502"},
      {"\xE1\xE3\xFD\xFF", "\u00DF\u03C0\u00B2\u00A0"},
      {"\x9E\x9F\xA9", "\u20A7\u0192\u2310"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendHtmlText(out, c.cp437);
    EXPECT_EQ(out, c.html) << testing::PrintToString(std::string(c.cp437));
  }
  // Every byte has a glyph: one to three bytes of UTF-8, never a control
  // character.
  for (int b = 1; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    std::string utf8;
    AppendCp437AsUtf8(utf8, &byte, 1);
    ASSERT_FALSE(utf8.empty()) << b;
    EXPECT_LE(utf8.size(), 3u) << b;
    EXPECT_GE(Cp437CodePoint(static_cast<uint8_t>(b)), 0x20u) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(utf8, std::string(1, byte)) << b;
    }
  }
}

// Counts the places where `part` stands in `text`.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Free (idle, first), Users and Mail, whose name needs escaping, over the
// whole day. 08:00 is half Users, half Free; 08:30 all Mail; at 20:00 one
// second of Users in a half hour of Free.
struct DayOfThree : Figures {
  DayOfThree() {
    free = Add(' ', 0x10, "Free");
    users = Add('#', 0x1E, "Users");
    mail = Add('*', 0x1A, "M&<\"\x84>");
    Set(users, 16, 900);
    Set(free, 16, 900);
    Set(mail, 17, 1800);
    Set(users, 40, 1);
    Set(free, 40, 1799);
  }
  int32_t free, users, mail;
};

TEST(HtmlPage, BarsAreTheColumnsSegmentsWithTheirTooltips) {
  DayOfThree f;
  const std::string page = f.Page();
  // 48 columns of 20 units, bars of 16 from 2 units in; the plot runs from
  // y 16 (100 %) to 416 (0 %).
  const std::vector<std::string> bars = {
      "<rect x=\"402\" y=\"216\" width=\"16\" height=\"200\" fill=\"#FFFF55\">"
      "<title>08:00\u201308:30 Users: 15 min, 50 %</title></rect>\n",
      "<rect x=\"402\" y=\"16\" width=\"16\" height=\"200\" fill=\"#0000AA\">"
      "<title>08:00\u201308:30 Free: 15 min, 50 %</title></rect>\n",
      "<rect x=\"422\" y=\"16\" width=\"16\" height=\"400\" fill=\"#55FF55\">"
      "<title>08:30\u201309:00 M&amp;&lt;&quot;\u00E4&gt;: 30 min, 100 %"
      "</title></rect>\n",
      // The one second of Users gets no height, and so no segment.
      "<rect x=\"882\" y=\"16\" width=\"16\" height=\"400\" fill=\"#0000AA\">"
      "<title>20:00\u201320:30 Free: 30 min, 100 %</title></rect>\n",
  };
  size_t at = 0;
  for (const std::string& bar : bars) {
    const size_t found = page.find(bar, at);
    EXPECT_NE(found, std::string::npos) << bar;
    if (found != std::string::npos) at = found;  // in this order
  }
  EXPECT_EQ(CountOf(page, "<title>"), 1 + bars.size());
  // The frame: the whole picture in the phone colour, the grid lines, the
  // axes and the share labels.
  EXPECT_NE(page.find("viewBox=\"0 0 1056 460\" width=\"1056\" "
                      "height=\"460\""),
            std::string::npos);
  EXPECT_NE(page.find("<rect width=\"1056\" height=\"460\" fill=\"#0000AA\"/>"),
            std::string::npos);
  for (const char* y : {"316", "216", "116"}) {
    EXPECT_NE(page.find(std::string("<line x1=\"80\" y1=\"") + y +
                        "\" x2=\"1040\" y2=\"" + y + "\"/>"),
              std::string::npos)
        << y;
  }
  EXPECT_NE(page.find("<text x=\"72\" y=\"21\">100%</text>"),
            std::string::npos);
  EXPECT_NE(page.find("<text x=\"72\" y=\"421\">0%</text>"), std::string::npos);
  // Hour labels every two hours, 0 to the next midnight: 13 of them.
  EXPECT_NE(page.find("<text x=\"80\" y=\"448\">0</text>\n"
                      "<text x=\"160\" y=\"448\">2</text>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<text x=\"1040\" y=\"448\">0</text>"),
            std::string::npos);
  EXPECT_EQ(page.find("y=\"448\">1</text>"), std::string::npos);
}

TEST(HtmlPage, LegendAndTableGiveTheSameFigures) {
  DayOfThree f;
  const std::string page = f.Page();
  // 5400 s in all: Users 901 (17 %), Mail 1800 (33 %), Free 2699, so busy
  // 2701 s (50 %).
  const char* legend[] = {
      "<li><span class=\"swatch\" style=\"background:#FFFF55\" "
      "aria-hidden=\"true\">\u00A0</span>Users <b>17 %</b> 15 min</li>\n",
      "<li><span class=\"swatch\" style=\"background:#55FF55\" "
      "aria-hidden=\"true\">\u00A0</span>M&amp;&lt;&quot;\u00E4&gt; "
      "<b>33 %</b> 30 min</li>\n",
      "</ul>\n<p>Total time <b>1 h 30 min</b>, busy <b>50 %</b> (45 min)</p>\n"
      "<p>From 18 Sep 2026 00:00:41 to 19 Sep 2026 23:24:41</p>\n",
      "<tr><th scope=\"row\">Users</th><td>17 %</td><td>15 min</td></tr>\n",
      "<tr><th scope=\"row\">M&amp;&lt;&quot;\u00E4&gt;</th><td>33 %</td>"
      "<td>30 min</td></tr>\n",
      "<tr><th scope=\"row\">Busy</th><td>50 %</td><td>45 min</td></tr>\n"
      "<tr><th scope=\"row\">Total</th><td>100 %</td><td>1 h 30 min</td>"
      "</tr>\n"
      "<tr><th scope=\"row\">Start</th><td colspan=\"2\">18 Sep 2026 "
      "00:00:41</td></tr>\n"
      "<tr><th scope=\"row\">End</th><td colspan=\"2\">19 Sep 2026 "
      "23:24:41</td></tr>\n",
      // Each half hour's minutes, the idle event's too.
      "<th scope=\"col\">Free</th><th scope=\"col\">Users</th>"
      "<th scope=\"col\">M&amp;&lt;&quot;\u00E4&gt;</th></tr></thead>\n",
      "<tr><th scope=\"row\">08:00\u201308:30</th><td>15</td><td>15</td>"
      "<td>0</td></tr>\n",
      "<tr><th scope=\"row\">20:00\u201320:30</th><td>30</td><td>0</td>"
      "<td>0</td></tr>\n",
  };
  size_t at = 0;
  for (const char* part : legend) {
    const size_t found = page.find(part, at);
    EXPECT_NE(found, std::string::npos) << part;
    if (found != std::string::npos) at = found;
  }
  // The idle event is in no legend and no figure row.
  EXPECT_EQ(page.find("</span>Free"), std::string::npos);
  EXPECT_EQ(page.find("<th scope=\"row\">Free"), std::string::npos);
  EXPECT_EQ(CountOf(page, "<tr><th scope=\"row\">"), 6 + 48u);
  EXPECT_EQ(page.find("busy at once"), std::string::npos);  // no line mode
}

TEST(HtmlPage, AnEventWithSecondsNeverReadsNoShare) {
  Figures f;
  const int32_t free = f.Add(' ', 0x10, "Free");
  const int32_t fax = f.Add('F', 0x1C, "Fax");
  f.Add('.', 0x18, "Unused");
  for (int32_t slot = 0; slot < SlotCount; ++slot) f.Set(free, slot, 1800);
  f.Set(fax, 3, 100);  // 100 of 86500 s: 0.1 %
  const std::string page = f.Page();
  EXPECT_NE(page.find("</span>Fax <b>&lt; 1 %</b> 2 min</li>"),
            std::string::npos);
  EXPECT_NE(page.find("<th scope=\"row\">Fax</th><td>&lt; 1 %</td>"),
            std::string::npos)
      << "the table escapes the sign as well";
  // A drawn event without any time has its 0 %.
  EXPECT_NE(page.find("</span>Unused <b>0 %</b> 0 min</li>"),
            std::string::npos);
  EXPECT_NE(page.find("busy <b>&lt; 1 %</b> (2 min)"), std::string::npos);
}

TEST(HtmlPage, TheWindowAcrossMidnight) {
  Figures f;
  const int32_t free = f.Add(' ', 0x10, "Free");
  const int32_t users = f.Add('#', 0x1E, "Users");
  f.Set(users, 44, 1800);  // 22:00, the window's first column
  f.Set(users, 0, 600);    // 00:00, its fifth
  f.Set(free, 0, 1200);
  f.Set(users, 11, 1800);  // 05:30, its last
  f.Set(users, 12, 1800);  // 06:00: outside, cleared
  f.Set(users, 30, 1800);  // 15:00: outside, cleared
  const std::string page = f.Page(22, 6);
  // 8 hours: 16 columns of 60 units, bars of 48 from 6 units in.
  EXPECT_NE(page.find("<rect x=\"86\" y=\"16\" width=\"48\" height=\"400\" "
                      "fill=\"#FFFF55\"><title>22:00\u201322:30 Users: "),
            std::string::npos);
  EXPECT_NE(page.find("<rect x=\"326\" y=\"283\" width=\"48\" height=\"133\" "
                      "fill=\"#FFFF55\"><title>00:00\u201300:30 Users: 10 min, "
                      "33 %</title></rect>\n"
                      "<rect x=\"326\" y=\"16\" width=\"48\" height=\"267\" "
                      "fill=\"#0000AA\"><title>00:00\u201300:30 Free: 20 min, "
                      "67 %</title></rect>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<rect x=\"986\" y=\"16\" width=\"48\" height=\"400\" "
                      "fill=\"#FFFF55\"><title>05:30\u201306:00 Users: "),
            std::string::npos);
  EXPECT_EQ(page.find("06:00\u201306:30 Users"), std::string::npos);
  EXPECT_EQ(page.find("15:00\u2013"), std::string::npos);
  EXPECT_EQ(CountOf(page, "<title>"), 5u);
  // Every hour labelled, 120 units apart, 22 through midnight to 6.
  EXPECT_NE(page.find("<text x=\"80\" y=\"448\">22</text>\n"
                      "<text x=\"200\" y=\"448\">23</text>\n"
                      "<text x=\"320\" y=\"448\">0</text>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<text x=\"1040\" y=\"448\">6</text>\n</g>"),
            std::string::npos);
  // The half-hour table from 22:00 to 05:30, 16 rows.
  const size_t first = page.find("<tr><th scope=\"row\">22:00\u201322:30");
  const size_t last = page.find("<tr><th scope=\"row\">05:30\u201306:00");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
  EXPECT_EQ(page.find("<tr><th scope=\"row\">06:00"), std::string::npos);
  // 4200 s of Users in 5400: 78 %, 1 h 10 min.
  EXPECT_NE(page.find("</span>Users <b>78 %</b> 1 h 10 min</li>"),
            std::string::npos);
}

TEST(HtmlPage, OtherWindowsKeepTheirLabelsApart) {
  struct Case {
    int32_t from, to;
    const char* viewBox;              // 80 + columns * pitch + 16 wide
    std::vector<std::string> labels;  // the first ones
    const char* unlabelled;
  };
  const Case cases[] = {
      // 10 hours: 20 columns of 48, 96 units an hour.
      {8,
       18,
       "0 0 1056 460",
       {"<text x=\"80\" y=\"448\">8</text>",
        "<text x=\"176\" y=\"448\">9</text>",
        "<text x=\"1040\" y=\"448\">18</text>"},
       nullptr},
      // 13 hours: 26 columns of 36, 72 an hour, so every second hour.
      {6,
       19,
       "0 0 1032 460",
       {"<text x=\"80\" y=\"448\">6</text>",
        "<text x=\"224\" y=\"448\">8</text>",
        "<text x=\"944\" y=\"448\">18</text>"},
       ">7</text>"},
      // One hour: 2 columns of 480.
      {9,
       10,
       "0 0 1056 460",
       {"<text x=\"80\" y=\"448\">9</text>",
        "<text x=\"1040\" y=\"448\">10</text>"},
       nullptr},
      // 24 hours from 7: the even hours, from 8.
      {7,
       7,
       "0 0 1056 460",
       {"<text x=\"120\" y=\"448\">8</text>",
        "<text x=\"200\" y=\"448\">10</text>"},
       ">7</text>"},
  };
  for (const Case& c : cases) {
    Figures f;
    const int32_t users = f.Add('#', 0x1E, "Users");
    f.Set(users, 2 * c.from, 60);
    const std::string page = f.Page(c.from, c.to);
    const std::string label =
        std::to_string(c.from) + "-" + std::to_string(c.to);
    EXPECT_NE(page.find(std::string("viewBox=\"") + c.viewBox + "\""),
              std::string::npos)
        << label;
    for (const std::string& text : c.labels) {
      EXPECT_NE(page.find(text), std::string::npos) << label << " " << text;
    }
    if (c.unlabelled != nullptr) {
      EXPECT_EQ(page.find(c.unlabelled), std::string::npos) << label;
    }
  }
}

TEST(HtmlPage, LineModeGivesItsLinesAndPeak) {
  struct Case {
    int32_t lines, peak;
    std::vector<std::string> present;
  };
  const Case cases[] = {
      {4,
       3,
       {"<p>4 lines, at most <b>3</b> busy at once</p>\n",
        "<tr><th scope=\"row\">Lines</th><td colspan=\"2\">4</td></tr>\n"
        "<tr><th scope=\"row\">Peak</th><td colspan=\"2\">3 busy at once"
        "</td></tr>\n"}},
      {1, 1, {"<p>1 line, at most <b>1</b> busy at once</p>\n"}},
      {255, 0, {"<p>255 lines, at most <b>0</b> busy at once</p>\n"}},
      {0, 0, {}},  // not line mode: neither
  };
  for (const Case& c : cases) {
    DayOfThree f;
    PageFacts facts;
    facts.lines = c.lines;
    facts.peak = c.peak;
    const std::string page = f.Page(0, 0, facts);
    for (const std::string& text : c.present) {
      EXPECT_NE(page.find(text), std::string::npos) << c.lines << " " << text;
    }
    EXPECT_EQ(CountOf(page, "busy at once"), c.present.empty() ? 0u : 2u)
        << c.lines;
    EXPECT_EQ(page.find("Lines</th>") != std::string::npos, c.lines > 0);
  }
}

TEST(HtmlPage, TitleFromTheConfigurationOrTheDefault) {
  struct Case {
    std::string title;  // CP437, as title= left it
    std::string html;
  };
  const Case cases[] = {
      {"", "Line usage"},
      {"Blue Wave BBS", "Blue Wave BBS"},
      {"<Blue> & \"Wave\" \x84\x01",
       "&lt;Blue&gt; &amp; &quot;Wave&quot; "
       "\u00E4\u263A"},
      {std::string(60, '\xB1'),
       [] {
         std::string s;
         for (int i = 0; i < 60; ++i) s += "\u2592";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    DayOfThree f;
    std::copy(c.title.begin(), c.title.end(), f.tables.Title.begin());
    const std::string page = f.Page();
    EXPECT_NE(page.find("<title>" + c.html + "</title>\n"), std::string::npos)
        << c.html;
    EXPECT_NE(page.find("<h1>" + c.html + "</h1>\n"), std::string::npos)
        << c.html;
    EXPECT_NE(page.find("aria-label=\"" + c.html + ": "), std::string::npos)
        << c.html;
  }
}

TEST(HtmlPage, SelfContainedWithIntegerCoordinates) {
  DayOfThree f;
  const std::string page = f.Page(8, 18);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                       "content=\"width=device-width, initial-scale=1\">\n",
                       0),
            0u);
  EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
  for (const char* fetch :
       {"src=", "href=", "url(", "@import", "<script", "<link", "<img",
        "<iframe", "<object", "<embed", "javascript:",
        "on"
        "load="}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
  // The only address is the SVG namespace.
  EXPECT_EQ(CountOf(page, "://"), 1u);
  EXPECT_EQ(CountOf(page, "xmlns=\"http://www.w3.org/2000/svg\""), 1u);
  // Every coordinate and size is a whole number.
  const std::regex attribute("\\s(x|y|x1|y1|x2|y2|width|height)=\"([^\"]*)\"");
  size_t count = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    ++count;
    EXPECT_TRUE(std::regex_match((*it)[2].str(), std::regex("[0-9]+")))
        << (*it)[0].str();
  }
  EXPECT_GT(count, 100u);
  const std::regex viewBox("viewBox=\"([^\"]*)\"");
  std::smatch box;
  ASSERT_TRUE(std::regex_search(page, box, viewBox));
  EXPECT_TRUE(std::regex_match(box[1].str(), std::regex("0 0 [0-9]+ [0-9]+")));
  // No byte that is not text: the CP437 name came out as UTF-8.
  for (char c : page) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 || b == '\n') << int{b};
  }
}

}  // namespace
}  // namespace quendrax
