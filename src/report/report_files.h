// The two report files: their names beside the program, their creation, the
// text attribute model and its ANSI escape sequences, and the operations
// that write the same text into both (plain into ReportAsc, coloured into
// ReportAns). Every line feed is stored as CR LF; every other byte as given
// (code page 437). Beside the two reports a run may write figure files
// (--json, --csv): each is created, closed and removed with the reports.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/exit_code.h"
#include "common/log_time.h"

namespace quendrax {

// TextAttr: bits 0-2 foreground (PC order: blue, green, red), bit 3 bright,
// bits 4-6 background, bit 7 blink.
using TextAttr = uint8_t;

// The kinds of figure file, in the order they are created and written.
enum class FigureFormat : uint8_t {
  Json,  // --json: the figures as one JSON object
  Csv,   // --csv: one row per half hour of the window
  Html,  // --html: the chart as a web page
};

inline constexpr int32_t MaxFigureFiles = 4;

// One figure file: its kind, its path as given, and its stream while open.
// Its path may name a pipe or a device ("--json /dev/stdout"), which is
// never removed.
struct FigureFile {
  FigureFormat format = FigureFormat::Json;
  std::string name;
  std::FILE* file = nullptr;
  bool removable = false;  // created as a regular file
};

struct ReportFiles {
  std::FILE* ReportAsc = nullptr;  // the plain text
  std::FILE* ReportAns = nullptr;  // the same with ANSI colours
  std::string ascName;
  std::string ansName;
  TextAttr CurrentAttr = 0;  // in force at the end of ReportAns
  // The figure files asked for, in FigureFormat order; created after
  // ReportAns and closed and removed with the reports.
  std::array<FigureFile, MaxFigureFiles> Figures{};
  int32_t FigureCount = 0;  // 0..MaxFigureFiles
  // The first write or close that failed: its file and errno; 0 for none.
  int writeError = 0;
  std::string failedName;
};

// Asks for one more figure file of `format` at `name`, created by
// OpenReportFiles: call it before that.
void AddFigureFile(ReportFiles& report, FigureFormat format,
                   const std::string& name);

// Creates both files, `ascName` first, then every figure file in turn. On
// the first failure prints "Can't open file ..." to `out` and returns
// ReportFailed, after removing every file it had created: no report or
// figure file is left behind.
ExitCode OpenReportFiles(ReportFiles& report, const std::string& ascName,
                         const std::string& ansName, std::FILE* out);

// Makes `attr` the attribute in force in ReportAns; writes an escape
// sequence only when it differs from CurrentAttr.
void SetTextAttr(ReportFiles& report, TextAttr attr);

// Formats the text once and writes it into both files, line feeds as CR LF.
// The formatted text must be shorter than 512 bytes (the longest the chart
// writes is a legend line of some 25); a longer one is a bug, caught by an
// assertion.
void ReportPrintf(ReportFiles& report, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// One chart character: `ch` into ReportAsc; into ReportAns `ch` in `attr`,
// or, when both halves of `attr` are equal, a solid cell: a full block
// (bright) or a blank, in `attr` without blink.
void PutChartCell(ReportFiles& report, uint8_t ch, TextAttr attr);

// The reset sequence and the start and end time lines, in `text`; with
// `lines` above 0 (line mode) a line with the lines and the `peak` of busy
// ones after them.
void WriteReportHeader(ReportFiles& report, TextAttr text, const LogTime& first,
                       const LogTime& last, int32_t lines, int32_t peak);

// Writes `size` bytes into figure file `index` as they are (no line feed
// is changed); remembers a failure.
void WriteFigureBytes(ReportFiles& report, int32_t index, const char* data,
                      size_t size);

// Closes both files (ReportAsc first), then the figure files; remembers
// the first failure of any.
void CloseReportFiles(ReportFiles& report);

// Deletes the figure files that are regular files (the last first), then
// ReportAns, then ReportAsc.
void DeleteReportFiles(ReportFiles& report);

}  // namespace quendrax
