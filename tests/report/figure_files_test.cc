// The figure files' text: the JSON object member by member, the CSV rows,
// the window applied to both, line mode's members, and names and graph
// characters in code page 437 written as UTF-8 with every escape each
// format needs.

#include "report/figure_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "account/statistics.h"
#include "report/cp437_utf8.h"
#include "report/figures_csv.h"
#include "report/figures_json.h"
#include "test_util.h"

namespace quendrax {
namespace {

Slots& SlotsOf(EventTables& tables, int32_t index) {
  return *tables.Events[static_cast<size_t>(index)].slots;
}

// A slots array as the JSON file writes it: 48 counters on one line, zero
// but for the half hours given.
std::string SlotsText(const std::map<int, int64_t>& nonZero) {
  std::string text = "[";
  for (int slot = 0; slot < SlotCount; ++slot) {
    if (slot > 0) text += ", ";
    auto it = nonZero.find(slot);
    text += std::to_string(it == nonZero.end() ? 0 : it->second);
  }
  return text + "]";
}

// A table of events with their counters, counted for a window as a run
// counts it.
struct Counted {
  EventTables tables;
  Statistics stats;
  Counted(const std::vector<std::string>& names, const std::string& graphs,
          int32_t from, int32_t to) {
    for (size_t i = 0; i < names.size(); ++i) {
      test::AddEvent(tables, static_cast<uint8_t>(graphs[i]), names[i].c_str(),
                     static_cast<uint8_t>(0x0A + i));
    }
    work = {from, to};
  }
  void Count() {
    std::FILE* out = test::TempStream();
    ComputeStatistics(stats, tables, work.first, work.second, out);
    std::fclose(out);
  }
  FigureSources Sources(int32_t lines = 0, int32_t peak = 0) const {
    return FigureSources{stats,
                         tables,
                         work.first,
                         work.second,
                         {126, 8, 20, 12, 0, 0},
                         {126, 9, 1, 7, 5, 9},
                         lines,
                         peak};
  }
  std::pair<int32_t, int32_t> work;
};

TEST(JsonFigures, EveryMemberInItsPlace) {
  // Call: 30 minutes at 12:00; Idle: 10 at 12:30. 1800 of 2400 seconds are
  // 75.5 %, rounded to 75 % as the legend rounds; the idle share 25 %.
  struct Case {
    const char* name;
    int32_t lines, peak;
    std::string lineMembers;  // what line mode adds after idle_percent
  };
  const Case cases[] = {
      {"one telephone line", 0, 0, ""},
      {"line mode", 4, 3, "  \"lines\": 4,\n  \"peak\": 3,\n"},
  };
  for (const Case& c : cases) {
    Counted counted({"Call", "Idle"}, "* ", 0, 0);
    SlotsOf(counted.tables, 0)[24] = 1800;
    SlotsOf(counted.tables, 1)[25] = 600;
    counted.Count();
    const std::string expected =
        "{\n"
        "  \"format\": 1,\n"
        "  \"start\": \"2026-09-20T12:00:00\",\n"
        "  \"end\": \"2026-10-01T07:05:09\",\n"
        "  \"window\": {\n"
        "    \"from\": 0,\n"
        "    \"to\": 24\n"
        "  },\n"
        "  \"total_seconds\": 2400,\n"
        "  \"busy_percent\": 75,\n"
        "  \"idle_percent\": 25,\n" +
        c.lineMembers +
        "  \"events\": [\n"
        "    {\n"
        "      \"name\": \"Call\",\n"
        "      \"graph\": \"*\",\n"
        "      \"color\": 10,\n"
        "      \"seconds\": 1800,\n"
        "      \"percent\": 75,\n"
        "      \"slots\": " +
        SlotsText({{24, 1800}}) +
        "\n"
        "    },\n"
        "    {\n"
        "      \"name\": \"Idle\",\n"
        "      \"graph\": \" \",\n"
        "      \"color\": 11,\n"
        "      \"seconds\": 600,\n"
        "      \"percent\": 25,\n"
        "      \"slots\": " +
        SlotsText({{25, 600}}) +
        "\n"
        "    }\n"
        "  ]\n"
        "}\n";
    EXPECT_EQ(JsonFigures(counted.Sources(c.lines, c.peak)), expected)
        << c.name;
  }
}

TEST(Figures, TheWindowLimitsTheCountersAndTheRows) {
  // Call's seconds in half hours on both sides of every window's edges.
  const std::map<int, int64_t> all = {{0, 100},  {11, 700}, {12, 800},
                                      {15, 200}, {16, 300}, {35, 400},
                                      {36, 500}, {44, 600}};
  struct Case {
    int32_t from, to;
    int32_t windowTo;                  // the JSON's window "to"
    std::map<int, int64_t> kept;       // the slots left
    int32_t firstRowHour, rowCount;    // the CSV's rows
  };
  const Case cases[] = {
      {0, 0, 24, all, 0, 48},
      {8, 18, 18, {{16, 300}, {35, 400}}, 8, 20},
      // Past midnight: 22:00 first, 05:30 last.
      {22, 6, 30, {{0, 100}, {11, 700}, {44, 600}}, 22, 16},
      // The whole day from 9:00: from 09:00 round to 08:30.
      {9, 9, 33, all, 9, 48},
  };
  for (const Case& c : cases) {
    const std::string label =
        std::to_string(c.from) + "-" + std::to_string(c.to);
    Counted counted({"Call", "Idle"}, "* ", c.from, c.to);
    for (const auto& [slot, seconds] : all) {
      SlotsOf(counted.tables, 0)[static_cast<size_t>(slot)] = seconds;
    }
    counted.Count();
    int64_t total = 0;
    for (const auto& kept : c.kept) total += kept.second;
    const std::string json = JsonFigures(counted.Sources());
    EXPECT_NE(json.find("  \"window\": {\n    \"from\": " +
                        std::to_string(c.from) + ",\n    \"to\": " +
                        std::to_string(c.windowTo) + "\n  },\n"),
              std::string::npos)
        << label << json;
    EXPECT_NE(json.find("  \"total_seconds\": " + std::to_string(total) +
                        ",\n"),
              std::string::npos)
        << label;
    EXPECT_NE(json.find("      \"seconds\": " + std::to_string(total) +
                        ",\n      \"percent\": 100,\n      \"slots\": " +
                        SlotsText(c.kept) + "\n"),
              std::string::npos)
        << label;

    std::string csv = "time,Call,Idle\r\n";
    for (int32_t row = 0; row < c.rowCount; ++row) {
      const int32_t slot = (2 * c.firstRowHour + row) % SlotCount;
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d", slot / 2,
                    slot % 2 * 30);
      auto it = c.kept.find(slot);
      csv += std::string(time) + "," +
             std::to_string(it == c.kept.end() ? 0 : it->second) + ",0\r\n";
    }
    EXPECT_EQ(CsvFigures(counted.Sources()), csv) << label;
  }
}

TEST(Figures, NamesAndGraphCharactersAsUtf8WithTheirEscapes) {
  struct Case {
    std::string name;  // the configured bytes, code page 437
    char graph;
    std::string json;  // the name's string in the JSON file
    std::string jsonGraph;
    std::string csv;   // its header field in the CSV file
  };
  const Case cases[] = {
      {"<b>&amp;", '<', "\"<b>&amp;\"", "\"<\"", "<b>&amp;"},
      {"say \"hi\"", '"', "\"say \\\"hi\\\"\"", "\"\\\"\"",
       "\"say \"\"hi\"\"\""},
      {"in,out", ',', "\"in,out\"", "\",\"", "\"in,out\""},
      {"C:\\BBS", '\\', "\"C:\\\\BBS\"", "\"\\\\\"", "C:\\BBS"},
      // Bytes 0x80 and up: 0x82 is é, 0xE9 Θ, 0xFF a no-break space, and
      // 0xB0 the light shade.
      {"Caf\x82 \xE9\xFF", '\xB0', "\"Caf\xC3\xA9 \xCE\x98\xC2\xA0\"",
       "\"\xE2\x96\x91\"", "Caf\xC3\xA9 \xCE\x98\xC2\xA0"},
      // Control bytes are glyphs too: 0x01 the smiling face, 0x7F the
      // house, and CR LF the note and the inverse circle, which need no
      // quotes in the CSV.
      {"\x01 \x7F", '\x01', "\"\xE2\x98\xBA \xE2\x8C\x82\"",
       "\"\xE2\x98\xBA\"", "\xE2\x98\xBA \xE2\x8C\x82"},
      {"a\r\nb\t", '\x1B', "\"a\xE2\x99\xAA\xE2\x97\x99" "b\xE2\x97\x8B\"",
       "\"\xE2\x86\x90\"", "a\xE2\x99\xAA\xE2\x97\x99" "b\xE2\x97\x8B"},
  };
  for (const Case& c : cases) {
    Counted counted({c.name, "Idle"}, std::string(1, c.graph) + " ", 0, 0);
    SlotsOf(counted.tables, 0)[3] = 60;
    counted.Count();
    const std::string json = JsonFigures(counted.Sources());
    EXPECT_NE(json.find("      \"name\": " + c.json + ",\n      \"graph\": " +
                        c.jsonGraph + ",\n"),
              std::string::npos)
        << testing::PrintToString(c.name) << json;
    const std::string csv = CsvFigures(counted.Sources());
    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2),
              "time," + c.csv + ",Idle\r\n")
        << testing::PrintToString(c.name);
  }
}

TEST(Cp437AsUtf8, GlyphsOfEveryRange) {
  struct Case {
    uint8_t byte;
    uint32_t codePoint;
    std::string utf8;
  };
  const Case cases[] = {
      {0x00, 0x0000, std::string(1, '\0')},
      {0x01, 0x263A, "\xE2\x98\xBA"},  // ☺
      {0x1F, 0x25BC, "\xE2\x96\xBC"},  // ▼
      {0x20, 0x0020, " "},
      {0x7E, 0x007E, "~"},
      {0x7F, 0x2302, "\xE2\x8C\x82"},  // ⌂
      {0x80, 0x00C7, "\xC3\x87"},      // Ç
      {0x9E, 0x20A7, "\xE2\x82\xA7"},  // ₧
      {0xC5, 0x253C, "\xE2\x94\xBC"},  // ┼, the chart's cross
      {0xDB, 0x2588, "\xE2\x96\x88"},  // █
      {0xE1, 0x00DF, "\xC3\x9F"},      // ß
      {0xFF, 0x00A0, "\xC2\xA0"},      // no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437CodePoint(c.byte), c.codePoint) << int{c.byte};
    std::string out;
    const char byte = static_cast<char>(c.byte);
    AppendCp437AsUtf8(out, &byte, 1);
    EXPECT_EQ(out, c.utf8) << int{c.byte};
  }
}

}  // namespace
}  // namespace quendrax
