// The figure files: each written whole, once, by the writer of its format.

#include "report/figure_files.h"

#include "report/figures_csv.h"
#include "report/figures_json.h"
#include "report/html_page.h"

namespace quendrax {

// Equal hours take the second branch and count as a whole day: 8 and 8 give 32, which is 24 hours
// after workFrom.
int32_t WindowEnd(int32_t workFrom, int32_t workTo) {
  return workTo > workFrom ? workTo : workTo + 24;
}

int64_t EventSeconds(const EventTables& tables, int32_t event) {
  int64_t sum = 0;
  for (int64_t seconds : *tables.Events[static_cast<size_t>(event)].slots) {
    sum += seconds;
  }
  return sum;
}

void WriteFigureFiles(ReportFiles& report, const FigureSources& sources) {
  for (int32_t i = 0; i < report.FigureCount; ++i) {
    // Declared inside the loop, so each figure file starts from an empty string and no format's
    // bytes run into the next. FormatHtmlPage fills it by reference, the other two writers return
    // a new string, and one WriteFigureBytes call then hands over the whole.
    std::string bytes;
    switch (report.Figures[static_cast<size_t>(i)].format) {
      case FigureFormat::Json:
        bytes = JsonFigures(sources);
        break;
      case FigureFormat::Csv:
        bytes = CsvFigures(sources);
        break;
      case FigureFormat::Html:
        FormatHtmlPage(bytes, sources.stats, sources.tables, sources.workFrom,
                       sources.workTo,
                       PageFacts{sources.first, sources.last, sources.lines,
                                 sources.peak});
        break;
    }
    WriteFigureBytes(report, i, bytes.data(), bytes.size());
  }
}

}  // namespace quendrax
