// The two report files: their names beside the program, their creation, the
// text attribute model and its ANSI escape sequences, and the operations
// that write the same text into both (plain into ReportAsc, coloured into
// ReportAns). Every line feed is stored as CR LF; every other byte as given
// (code page 437).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/exit_code.h"
#include "common/log_time.h"

namespace quendrax {

// TextAttr: bits 0-2 foreground (PC order: blue, green, red), bit 3 bright,
// bits 4-6 background, bit 7 blink.
using TextAttr = uint8_t;

struct ReportFiles {
  std::FILE* ReportAsc = nullptr;  // the plain text
  std::FILE* ReportAns = nullptr;  // the same with ANSI colours
  std::string ascName;
  std::string ansName;
  TextAttr CurrentAttr = 0;  // in force at the end of ReportAns
  // The first write or close that failed: its file and errno; 0 for none.
  int writeError = 0;
  std::string failedName;
};

// Creates both files, `ascName` first. On failure prints "Can't open file
// ..." to `out` and returns ReportFailed, leaving no report file behind.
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

// Closes both files (ReportAsc first); remembers a failure of either.
void CloseReportFiles(ReportFiles& report);

// Deletes ReportAns, then ReportAsc.
void DeleteReportFiles(ReportFiles& report);

}  // namespace quendrax
