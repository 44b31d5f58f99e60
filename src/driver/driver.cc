// The program driver. The command line is walked twice: once to apply the
// switches and see whether any named file exists, and once, after the
// configuration has been read, to read the logs in the order given.

#include "driver/driver.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "account/interval.h"
#include "account/line_mode.h"
#include "account/statistics.h"
#include "common/calendar.h"
#include "common/derive_path.h"
#include "config/load_config.h"
#include "platform/file.h"
#include "report/chart_layout.h"
#include "report/figure_files.h"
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

// A match= line's text as it could be written in the configuration.
void PrintMatchText(std::FILE* out, const MatchRule& rule) {
  std::fputs("match \"", out);
  for (int32_t i = 0; i < rule.pieceCount; ++i) {
    const MatchPiece& piece = rule.pieces[static_cast<size_t>(i)];
    switch (piece.kind) {
      case MatchPieceKind::Byte: {
        const char c = static_cast<char>(piece.value);
        if (c == '*' || c == '\\') std::fputc('\\', out);
        if (c == '%') std::fputc('%', out);
        std::fputc(c, out);
        break;
      }
      case MatchPieceKind::Star:
        std::fputc('*', out);
        break;
      case MatchPieceKind::Clock:
        std::fputs("%t", out);
        break;
      case MatchPieceKind::Minutes:
        std::fputs("%m", out);
        break;
      case MatchPieceKind::Seconds:
        std::fputs("%s", out);
        break;
    }
  }
  std::fputc('"', out);
}

// The event text of a JSON line, without its line feed, between quotes: a
// quote and a backslash escaped with a backslash, a line feed and a tab as
// \n and \t, other control bytes as \xHH, so that the trace keeps one line.
void PrintJsonText(std::FILE* out, const char* text) {
  std::fputs(" text \"", out);
  const size_t length = std::strlen(text) - 1;  // its own line feed goes
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      std::fputc('\\', out);
      std::fputc(c, out);
    } else if (c == '\n') {
      std::fputs("\\n", out);
    } else if (c == '\t') {
      std::fputs("\\t", out);
    } else if (c < 0x20 || c == 0x7F) {
      std::fprintf(out, "\\x%02X", c);
    } else {
      std::fputc(c, out);
    }
  }
  std::fputc('"', out);
}

// Why a JSON line gave no stamp, in parentheses after "neither".
void PrintJsonFault(std::FILE* out, const JsonLine& json,
                    const JsonLayout& layout) {
  const char* time = layout.time.text.data();
  const char* text = layout.text.text.data();
  const char* key = layout.key.text.data();
  std::fputs(" (JSON: ", out);
  switch (json.fault) {
    case JsonFault::None:
      break;
    case JsonFault::Cut:
      std::fprintf(out, "longer than %d bytes", MaxObjectLineLength);
      break;
    case JsonFault::Invalid:
      std::fprintf(out, "invalid at byte %" PRIu64,
                   static_cast<uint64_t>(json.errorOffset) + 1);
      break;
    case JsonFault::TooDeep:
      std::fprintf(out, "nested deeper than %d", MaxJsonDepth);
      break;
    case JsonFault::NoTime:
      std::fprintf(out, "no \"%s\"", time);
      break;
    case JsonFault::TimeNotStamp:
      std::fprintf(out, "\"%s\" is not a stamp", time);
      break;
    case JsonFault::TimeOutOfRange:
      std::fprintf(out, "\"%s\" outside 1980-2099", time);
      break;
    case JsonFault::NoText:
      std::fprintf(out, "no \"%s\"", text);
      break;
    case JsonFault::TextNotString:
      std::fprintf(out, "\"%s\" is not a string", text);
      break;
    case JsonFault::NoKey:
      std::fprintf(out, "no \"%s\"", key);
      break;
    case JsonFault::KeyNotText:
      std::fprintf(out, "\"%s\" is not a string or number", key);
      break;
  }
  std::fputc(')', out);
}

void PrintStamp(std::FILE* out, const LogTime& t) {
  std::fprintf(out, "%d %s %d %02d:%02d:%02d", t.day,
               MonthNames[static_cast<size_t>(t.month)], t.year + 1900, t.hour,
               t.minute, t.second);
}

// One line of --trace: where the line stands, what kind of line it is with
// the date (and time) read, in line mode the key it was read with, and
// what became of its event. `openBefore` is the event that was open before
// the line when the accounting does not take lines one by one.
void PrintTraceLine(const Run& run, const char* name, uint64_t lineNumber,
                    const LineScan& scan, int32_t openBefore) {
  std::FILE* out = run.out;
  std::fprintf(out, "%s:%" PRIu64 ": ", name, lineNumber);
  const LogTime& t = run.scan.LastStamp;
  switch (scan.kind) {
    case LineKind::Neither:
      std::fputs("neither", out);
      if (run.scan.Detail.json) {
        PrintJsonFault(out, run.scan.Json, run.tables.Json);
      }
      break;
    case LineKind::Header:
      std::fprintf(out, "header %d %s %d", t.day,
                   MonthNames[static_cast<size_t>(t.month)], t.year + 1900);
      break;
    case LineKind::Timestamp:
      std::fputs("time ", out);
      PrintStamp(out, t);
      break;
  }
  const LineDetail& detail = run.scan.Detail;
  if (detail.taken) openBefore = detail.openBefore;
  if (scan.kind == LineKind::Timestamp && run.account.line.on) {
    // The key as it counts: its first 31 bytes.
    std::fputs(" key \"", out);
    std::fwrite(detail.keyText, 1,
                size_t(std::min(detail.keyLength, MaxKeyLength)), out);
    std::fputc('"', out);
  }
  if (scan.kind == LineKind::Timestamp && detail.json) {
    PrintJsonText(out, run.scan.Json.text.data());
  }
  const int32_t pattern = scan.pattern;
  if (scan.kind != LineKind::Timestamp) {
    std::fputs(": nothing changed\n", out);
    return;
  }
  if (scan.beforeCutoff) {
    std::fputs(": before the cut-off, nothing changed\n", out);
    return;
  }
  if (pattern < 0) {
    std::fputs(": no pattern, nothing changed\n", out);
    return;
  }
  const bool byMatch = pattern >= MatchPatternBase;
  const EventPattern* fragment =
      byMatch ? nullptr : &run.tables.Patterns[static_cast<size_t>(pattern)];
  const MatchRule* match =
      byMatch
          ? &run.tables.Matches[static_cast<size_t>(pattern - MatchPatternBase)]
          : nullptr;
  const int32_t chosen = byMatch ? match->event : fragment->event;
  auto printChoice = [&] {
    if (byMatch) {
      PrintMatchText(out, *match);
    } else {
      PrintFragment(out, *fragment);
    }
  };
  const char* event =
      run.tables.Events[static_cast<size_t>(chosen)].name.data();
  if (detail.taken && detail.callSeconds >= 0) {
    std::fprintf(out, ": %s back-dated %" PRId64 " s to ", event,
                 detail.callSeconds);
    PrintStamp(out, detail.callStart);
    std::fputs(" by ", out);
    printChoice();
    const int32_t idle = run.account.IdleEvent;
    if (idle != NoEvent) {
      std::fprintf(out, ", then %s\n",
                   run.tables.Events[static_cast<size_t>(idle)].name.data());
    } else {
      std::fputs(", then closed\n", out);
    }
  } else if (chosen != openBefore) {
    std::fprintf(out, ": starts %s by ", event);
    printChoice();
    std::fputc('\n', out);
  } else {
    std::fputs(": ", out);
    printChoice();
    std::fprintf(out, " keeps %s, nothing changed\n", event);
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
  // Only a log is inflated when gzip, or refused when otherwise compressed.
  SetInputKind(run.reader, InputKind::Log);
  // A match= line may read anywhere in a line, and the lines it is written
  // for run longer than 127 characters: mgetty's fax audit line ends in its
  // call's length at character 129 (147 in syslog). With match= lines, a
  // log's lines keep up to 255 characters; the configuration's own lines,
  // and every log of a run without them, keep 127.
  if (run.tables.MatchCount > 0) SetLineLimit(run.reader, MaxLongLineLength);
  // A JSON object is one line, and its stamp may lie anywhere in it: with a
  // json= line, lines that begin with '{' keep up to 65,536 bytes.
  if (run.tables.Json.on) SetObjectLineLimit(run.reader, MaxObjectLineLength);
  if (progress) {
    std::fprintf(run.out, "%s  -  00%%", name);
    FlushProgress(run.reader);
  }
  const ScanRules rules = ScanRulesOf(run);
  AccountState& account = run.account;
  // In line mode a file's observed time begins at its first dated line.
  const bool lineMode = account.line.on;
  auto noteDated = [&] {
    if (!account.line.fileDated &&
        run.scan.LastLine.kind != LineKind::Neither) {
      NoteDatedLine(account, run.scan.LastStamp);
    }
  };
  if (lineMode) StartLogFile(account);
  if (settings.Trace) {
    uint64_t lineNumber = 0;
    while (const char* line = ReadLine(run.reader)) {
      const int32_t openBefore = account.OpenInterval.event;
      run.scan.Detail = LineDetail{};
      ScanLogLine(run.scan, account, rules, line);
      if (lineMode) noteDated();
      PrintTraceLine(run, name, ++lineNumber, run.scan.LastLine, openBefore);
    }
  } else if (lineMode) {
    ForEachLine(run.reader, [&](const char* line) {
      ScanLogLine(run.scan, account, rules, line);
      noteDated();
    });
  } else {
    ForEachLine(run.reader, [&](const char* line) {
      ScanLogLine(run.scan, account, rules, line);
    });
  }
  // A read that failed part-way ends the log there: what was read counts.
  if (lineMode) {
    EndLogFile(account, run.scan.LastStamp);
  } else {
    CloseInterval(account, run.scan.LastStamp);
  }
  EndInput(run.reader);
  CloseInput(file);
  if (progress) std::fprintf(run.out, "\b\b\b\b100%%\n");
  // A failed read, or a fault of the bytes (a damaged gzip file, another
  // compression).
  if (const char* reason = InputFault(run.reader)) {
    std::fprintf(run.out, "Can't read %s, reason: %s\n", name, reason);
  }
}

// True if a configured layout, or the json= line, reads a session key.
bool HasKeyedLayout(const EventTables& tables) {
  for (int32_t i = 0; i < tables.LayoutCount; ++i) {
    if (tables.Layouts[static_cast<size_t>(i)].keyed) return true;
  }
  return tables.Json.keyed;
}

}  // namespace

std::string FindConfig(const Run& run, const std::string& beside) {
  if (run.settings.ConfigFile) return *run.settings.ConfigFile;
  const std::string& system = run.installed.systemConfig;
  if (!PathExists(beside) && !system.empty() && PathExists(system)) {
    return system;
  }
  return beside;
}

void PrintWhereConfigGoes(const Run& run, const std::string& beside) {
  const InstallPaths& installed = run.installed;
  if (!installed.systemConfig.empty()) {
    std::fprintf(run.out, "Can't find %s either",
                 installed.systemConfig.c_str());
    if (!installed.examples.empty()) {
      std::fprintf(run.out, ": copy an example from %s/ there and edit it",
                   installed.examples.c_str());
    }
    std::fputs(".\n", run.out);
  }
  // The Windows package ships the example under a name of its own, so that
  // unpacking a newer one never replaces the sysop's edited configuration.
  const std::string example = DerivePath(run.programPath, ".cfg.example");
  if (PathExists(example)) {
    std::fprintf(run.out, "Copy %s to %s and edit it.\n", example.c_str(),
                 beside.c_str());
  }
}

std::string ReportName(const Run& run, const char* extension) {
  if (run.settings.ReportBase) return *run.settings.ReportBase + extension;
  return DerivePath(run.programPath, extension);
}

ExitCode OpenReports(Run& run) {
  const RunSettings& settings = run.settings;
  if (settings.JsonFile) {
    AddFigureFile(run.report, FigureFormat::Json, *settings.JsonFile);
  }
  if (settings.CsvFile) {
    AddFigureFile(run.report, FigureFormat::Csv, *settings.CsvFile);
  }
  if (settings.HtmlFile) {
    AddFigureFile(run.report, FigureFormat::Html, *settings.HtmlFile);
  }
  if (ExitCode code = OpenReportFiles(run.report, ReportName(run, ".asc"),
                                      ReportName(run, ".ans"), run.out);
      code != ExitCode::Ok) {
    return code;
  }
  const LineState& line = run.account.line;
  WriteReportHeader(run.report, static_cast<TextAttr>(run.tables.colors.text),
                    run.scan.FirstStamp, run.scan.LastStamp,
                    line.on ? line.lines : 0, line.Peak);
  return ExitCode::Ok;
}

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
  const std::string beside = DerivePath(run.programPath, ".cfg");
  if (run.settings.ShowHelp) {
    PrintHelp(run.out, beside, run.installed.systemConfig);
    return ExitCode::Ok;
  }
  if (run.settings.ShowVersion) {
    PrintVersion(run.out);
    return ExitCode::Ok;
  }
  if (!run.settings.AnyFileExists) {
    PrintUsage(run.out, run.settings.AnyFileNamed);
    // A nightly job that names a log which is gone must not go on to
    // publish the reports of an earlier run as today's.
    return run.settings.AnyFileNamed ? ExitCode::NoLogFound : ExitCode::Ok;
  }

  run.ConfigPath = FindConfig(run, beside);
  if (ExitCode code =
          LoadConfig(run.ConfigPath, run.reader, run.tables, run.out);
      code != ExitCode::Ok) {
    // Only the search beside the program has more places to tell of.
    if (code == ExitCode::NoConfig && !run.settings.ConfigFile &&
        run.ConfigPath == beside) {
      PrintWhereConfigGoes(run, beside);
    }
    return code;
  }
  IndexPatterns(run.tables, run.patternIndex);

  // The scan state lives for the whole run: a date learned in one log is
  // still known in the next.
  run.scan = ScanState{};
  run.scan.Source = &run.reader;
  StartAccounting(run.account, run.tables, run.settings.MaxIntervalHours);
  if (run.tables.Lines > 0) {
    StartLineMode(run.account, run.tables.Lines, HasKeyedLayout(run.tables));
  } else if (run.tables.MatchCount > 0) {
    TakeLinesOneByOne(run.account);
  }
  for (ArgumentWalk walk; walk.next < argc;) {
    const Argument arg = NextArgument(walk, argc, argv);
    if (arg.kind == ArgumentKind::LogName) ReadLog(run, arg.text);
  }
  if (run.account.line.on) AddIdleTime(run.account);

  if (ExitCode code = OpenReports(run); code != ExitCode::Ok) return code;
  if (ExitCode code =
          ComputeStatistics(run.stats, run.tables, run.settings.WorkFrom,
                            run.settings.WorkTo, run.out);
      code != ExitCode::Ok) {
    // Nothing was counted: no report or figure file is left behind.
    CloseReportFiles(run.report);
    DeleteReportFiles(run.report);
    return code;
  }
  const LineState& line = run.account.line;
  WriteFigureFiles(run.report,
                   FigureSources{run.stats, run.tables, run.settings.WorkFrom,
                                 run.settings.WorkTo, run.scan.FirstStamp,
                                 run.scan.LastStamp, line.on ? line.lines : 0,
                                 line.Peak});
  return WriteChart(run.report, run.stats, run.tables, run.settings.WorkFrom,
                    run.settings.WorkTo, run.out);
}

}  // namespace quendrax
