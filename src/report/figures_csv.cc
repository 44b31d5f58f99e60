// The CSV figure file. Every event is a column, idle ones too, so that the
// cells of a row add up to the time counted in that half hour and all cells
// to the chart's total time.

#include "report/figures_csv.h"

#include <cinttypes>
#include <cstdio>

#include "report/cp437_utf8.h"

namespace quendrax {

void AppendCsvField(std::string& out, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvFigures(const FigureSources& sources) {
  const EventTables& tables = sources.tables;
  std::string csv = "time";
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const char* name = tables.Events[static_cast<size_t>(e)].name.data();
    std::string utf8;
    AppendCp437AsUtf8(utf8, name, std::char_traits<char>::length(name));
    csv += ',';
    AppendCsvField(csv, utf8);
  }
  csv += "\r\n";
  const int32_t end = WindowEnd(sources.workFrom, sources.workTo);
  for (int32_t column = 2 * sources.workFrom; column < 2 * end; ++column) {
    const size_t slot = static_cast<size_t>(column % SlotCount);
    char cell[32];
    std::snprintf(cell, sizeof cell, "%02d:%02d", static_cast<int>(slot / 2),
                  slot % 2 == 0 ? 0 : 30);
    csv += cell;
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      std::snprintf(cell, sizeof cell, ",%" PRId64,
                    (*tables.Events[static_cast<size_t>(e)].slots)[slot]);
      csv += cell;
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace quendrax
