// The program driver. The command line is walked twice: once to apply the
// switches and see whether any named file exists, and once, after the
// configuration has been read, to read the logs in the order given.

#include "driver/driver.h"

#include <cerrno>
#include <cinttypes>

#include "account/interval.h"
#include "account/statistics.h"
#include "common/calendar.h"
#include "common/derive_path.h"
#include "config/load_config.h"
#include "platform/file.h"
#include "report/chart_layout.h"
#include "report/report_files.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"

namespace quendrax {

namespace {

// A pattern's text as it is written in the configuration: a line feed as
// \n and a backslash as \\.
void PrintFragment(std::FILE* out, const EventPattern& pattern) {
  std::fputc('"', out);
  for (int32_t i = 0; i < pattern.length; ++i) {
    const char c = pattern.fragment[static_cast<size_t>(i)];
    if (c == '\n') {
      std::fputs("\\n", out);
    } else if (c == '\\') {
      std::fputs("\\\\", out);
    } else {
      std::fputc(c, out);
    }
  }
  std::fputc('"', out);
}

// One line of --trace: where the line stands, what kind of line it is with
// the date (and time) read, and what became of its event. `openBefore` is
// the event that was open before the line.
void PrintTraceLine(Run& run, const char* name, uint64_t lineNumber,
                    const LineScan& scan, int32_t openBefore) {
  std::FILE* out = run.out;
  std::fprintf(out, "%s:%" PRIu64 ": ", name, lineNumber);
  const LogTime& t = run.scan.LastStamp;
  switch (scan.kind) {
    case LineKind::Neither:
      std::fputs("neither", out);
      break;
    case LineKind::Header:
      std::fprintf(out, "header %d %s %d", t.day,
                   MonthNames[static_cast<size_t>(t.month)], t.year + 1900);
      break;
    case LineKind::Timestamp:
      std::fprintf(out, "time %d %s %d %02d:%02d:%02d", t.day,
                   MonthNames[static_cast<size_t>(t.month)], t.year + 1900,
                   t.hour, t.minute, t.second);
      break;
  }
  const int32_t pattern = scan.pattern;
  if (scan.kind != LineKind::Timestamp) {
    std::fputs(": nothing changed\n", out);
  } else if (scan.beforeCutoff) {
    std::fputs(": before the cut-off, nothing changed\n", out);
  } else if (pattern < 0) {
    std::fputs(": no pattern, nothing changed\n", out);
  } else {
    const EventPattern& chosen =
        run.tables.Patterns[static_cast<size_t>(pattern)];
    const char* event =
        run.tables.Events[static_cast<size_t>(chosen.event)].name.data();
    if (chosen.event != openBefore) {
      std::fprintf(out, ": starts %s by ", event);
      PrintFragment(out, chosen);
      std::fputc('\n', out);
    } else {
      std::fputs(": ", out);
      PrintFragment(out, chosen);
      std::fprintf(out, " keeps %s, nothing changed\n", event);
    }
  }
}

// Reads one log through the line reader, line by line into the scan. The
// progress line goes when --quiet or --trace is given; --trace puts a line
// for every log line in its place.
//
// Everything it calls is compiled into it (what is marked noinline, such as
// the configured layouts' scan, excepted): the scan of a line, its matcher
// and its accounting then keep their values in registers from one line to
// the next, instead of saving and restoring them on every call; that made
// every benchmark log about 5 % faster, for some 12 KB of code.
[[gnu::flatten]] void ReadLog(Run& run, const char* name) {
  InputFile file;
  if (!OpenForReading(name, file)) {
    int error = errno;
    std::fprintf(run.out, "Can't open %s, reason: %s\n", name,
                 ErrorText(error));
    return;
  }
  const RunSettings& settings = run.settings;
  const bool progress = !settings.Quiet && !settings.Trace;
  StartInput(run.reader, file, progress, run.out);
  if (progress) {
    std::fprintf(run.out, "%s  -  00%%", name);
    FlushProgress(run.reader);
  }
  if (settings.Trace) {
    uint64_t lineNumber = 0;
    while (const char* line = ReadLine(run.reader)) {
      const int32_t openBefore = run.account.OpenInterval.event;
      ScanLogLine(run, line);
      PrintTraceLine(run, name, ++lineNumber, run.scan.LastLine, openBefore);
    }
  } else {
    ForEachLine(run.reader,
                [&run](const char* line) { ScanLogLine(run, line); });
  }
  // A read that failed part-way ends the log there: what was read counts.
  if (run.account.OpenInterval.event != NoEvent) CloseInterval(run);
  const int readError = EndInput(run.reader);
  CloseInput(file);
  if (progress) std::fprintf(run.out, "\b\b\b\b100%%\n");
  if (readError != 0) {
    std::fprintf(run.out, "Can't read %s, reason: %s\n", name,
                 ErrorText(readError));
  }
}

}  // namespace

ExitCode RunProgram(Run& run, int argc, const char* const* argv) {
  for (ArgumentWalk walk; walk.next < argc;) {
    const Argument arg = NextArgument(walk, argc, argv);
    if (arg.kind == ArgumentKind::Switch) {
      ApplySwitch(run, arg);
    } else {
      run.settings.AnyFileNamed = true;
      if (PathExists(arg.text)) run.settings.AnyFileExists = true;
    }
  }
  if (run.settings.ShowHelp) {
    PrintHelp(run.out);
    return ExitCode::Ok;
  }
  if (run.settings.ShowVersion) {
    PrintVersion(run.out);
    return ExitCode::Ok;
  }
  if (!run.settings.AnyFileExists) {
    PrintUsage(run.out, run.settings.AnyFileNamed);
    return ExitCode::Ok;
  }

  run.ConfigPath = run.settings.ConfigFile
                       ? *run.settings.ConfigFile
                       : DerivePath(run.programPath, ".cfg");
  if (ExitCode code = LoadConfig(run); code != ExitCode::Ok) return code;
  IndexPatterns(run.tables, run.patternIndex);

  // The scan state lives for the whole run: a date learned in one log is
  // still known in the next.
  run.scan = ScanState{};
  run.account = AccountState{};
  for (ArgumentWalk walk; walk.next < argc;) {
    const Argument arg = NextArgument(walk, argc, argv);
    if (arg.kind == ArgumentKind::LogName) ReadLog(run, arg.text);
  }

  if (ExitCode code = OpenReportFiles(run); code != ExitCode::Ok) return code;
  if (ExitCode code = ComputeStatistics(run); code != ExitCode::Ok) {
    // Nothing was counted: no report is left behind.
    CloseReportFiles(run.report);
    DeleteReportFiles(run.report);
    return code;
  }
  return WriteChart(run);
}

}  // namespace quendrax
