// Run settings: what the switches and long options set. Filled by the
// command-line pass and only read afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quendrax {

// The earliest date whose log lines are counted, in the fields of LogTime
// (year since 1900, month 0..11). A year of -1 means no cut-off: every date
// compares as later. The day is 64-bit because /d with a negative count
// pushes it past today without bringing it back into the month.
struct CutoffDay {
  int32_t year = -1;
  int32_t month = 0;  // 0..11
  int64_t day = 0;
  bool operator==(const CutoffDay&) const = default;
};

struct RunSettings {
  int32_t MaxIntervalHours = 23;  // /l; 0 or less switches the limit off
  int32_t WorkFrom = 0;           // /w; first hour of the window, 0..23
  int32_t WorkTo = 0;             // /w; end hour, exclusive, 0..23
  CutoffDay CutoffDate;           // /d
  bool AnyFileNamed = false;      // a non-switch argument was given
  bool AnyFileExists = false;     // ... and at least one of them exists
  // --config FILE: the configuration's path as given; none: beside the
  // program.
  std::optional<std::string> ConfigFile;
  // --report BASE: the reports are BASE.asc and BASE.ans; none: beside the
  // program.
  std::optional<std::string> ReportBase;
  // --json FILE, --csv FILE: figure files written with the reports, each
  // at its path as given; none: not written.
  std::optional<std::string> JsonFile;
  std::optional<std::string> CsvFile;
  // --html FILE: the chart as a web page, written with the reports.
  std::optional<std::string> HtmlFile;
  bool Quiet = false;        // --quiet: no progress line per log
  bool Trace = false;        // --trace: one line per log line instead
  bool ShowHelp = false;     // --help: the usage and the long options only
  bool ShowVersion = false;  // --version: the version and notice lines only
};

}  // namespace quendrax
