// The program driver. The command line is walked twice: once to apply the
// switches and see whether any named file exists, and once, after the
// configuration has been read, to read the logs in the order given.

#include "driver/driver.h"

#include <cctype>
#include <cerrno>

#include "account/interval.h"
#include "account/statistics.h"
#include "common/calendar.h"
#include "common/derive_path.h"
#include "common/numbers.h"
#include "config/load_config.h"
#include "platform/file.h"
#include "report/chart_layout.h"
#include "report/report_files.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"

namespace quendrax {

namespace {

bool IsSwitch(const char* arg) { return arg[0] == '-' || arg[0] == '/'; }

void ReportBadSwitch(Run& run, const char* arg) {
  std::fprintf(run.out, "Incorrect switch \"%s\" ignored!\n", arg);
}

void ApplyWorkWindow(Run& run, const char* arg) {
  const char* value = arg + 2;
  const char* dash = value;
  while (*dash != '\0' && *dash != '-') ++dash;
  if (*dash == '\0') {
    ReportBadSwitch(run, arg);
    return;
  }
  // BB stops at the dash, or is negative when the dash comes first.
  int32_t from = 0;
  int32_t to = 0;
  ReadDecimal(value, from);
  ReadDecimal(dash + 1, to);
  if (from < 0 || from > 23 || to < 0 || to > 23) {
    ReportBadSwitch(run, arg);
    run.settings.WorkFrom = 0;
    run.settings.WorkTo = 0;
    return;
  }
  run.settings.WorkFrom = from;
  run.settings.WorkTo = to;
}

// Reads one log through the line reader, line by line into the scan.
void ReadLog(Run& run, const char* name) {
  InputFile file;
  if (!OpenForReading(name, file)) {
    int error = errno;
    std::fprintf(run.out, "Can't open %s, reason: %s\n", name,
                 ErrorText(error));
    return;
  }
  StartInput(run.reader, file, /*showProgress=*/true, run.out);
  std::fprintf(run.out, "%s  -  00%%", name);
  FlushProgress(run.reader);
  while (ReadLine(run.reader)) ScanLogLine(run, run.reader.LineBuffer.data());
  // A read that failed part-way ends the log there: what was read counts.
  if (run.account.OpenInterval.event != NoEvent) CloseInterval(run);
  const int readError = EndInput(run.reader);
  CloseInput(file);
  std::fprintf(run.out, "\b\b\b\b100%%\n");
  if (readError != 0) {
    std::fprintf(run.out, "Can't read %s, reason: %s\n", name,
                 ErrorText(readError));
  }
}

}  // namespace

CutoffDay CutoffForDays(const Date& today, int32_t days) {
  int32_t year = today.year - 1900;
  int32_t month = today.month - 1;
  int64_t day = int64_t{today.day} - (int64_t{days} - 1);
  // Twelve steps back always add 365 days and take one year: take whole
  // years at once, so that a count of a billion days costs nothing.
  if (day <= -365) {
    int64_t years = -day / 365;
    day += years * 365;
    year -= static_cast<int32_t>(years);
  }
  while (day <= 0) {
    if (--month < 0) {
      month = 11;
      --year;
    }
    day += DaysInMonth[static_cast<size_t>(month)];
  }
  return CutoffDay{year, month, day};
}

void ApplySwitch(Run& run, const char* arg) {
  const char letter =
      static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
  const char* value = arg[1] != '\0' ? arg + 2 : arg + 1;
  int32_t number = 0;
  switch (letter) {
    case 'l':
      ReadDecimal(value, number);
      if (number == 0) {
        ReportBadSwitch(run, arg);
        run.settings.MaxIntervalHours = 23;
      } else {
        run.settings.MaxIntervalHours = number;
      }
      return;
    case 'w':
      ApplyWorkWindow(run, arg);
      return;
    case 'd':
      ReadDecimal(value, number);
      if (number == 0) {
        ReportBadSwitch(run, arg);
      } else {
        run.settings.CutoffDate = CutoffForDays(Today(run.clock), number);
      }
      return;
    default:
      ReportBadSwitch(run, arg);
      return;
  }
}

void PrintUsage(std::FILE* out, bool anyFileNamed) {
  if (anyFileNamed) std::fputs("ERROR: No files found!\n\n", out);
  std::fputs(
      "Quendrax ver 0.6   Sep 20 1996\n"
      "(c) The Quendrax authors. Freeware, use at your own risk.\n"
      "Usage: quendrax [<switches>] <logfile> [<logfile> ...]\n"
      "See quendrax.cfg example\n"
      "  Switches:\n"
      "/lN     - ignore events more then N houres (default 23, -1 to "
      "disable)\n"
      "          (use if your date can jumps);\n"
      "/wBB-EE - set work time for your BBS from BB to EE hours;\n"
      "/dNN    - calculate statistics only for last NN days (from today).\n",
      out);
}

ExitCode RunProgram(Run& run, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (IsSwitch(arg)) {
      ApplySwitch(run, arg);
    } else {
      run.settings.AnyFileNamed = true;
      if (PathExists(arg)) run.settings.AnyFileExists = true;
    }
  }
  if (!run.settings.AnyFileExists) {
    PrintUsage(run.out, run.settings.AnyFileNamed);
    return ExitCode::Ok;
  }

  run.ConfigPath = DerivePath(run.programPath, ".cfg");
  if (ExitCode code = LoadConfig(run); code != ExitCode::Ok) return code;
  IndexPatterns(run.tables, run.patternIndex);

  // The scan state lives for the whole run: a date learned in one log is
  // still known in the next.
  run.scan = ScanState{};
  run.account = AccountState{};
  for (int i = 1; i < argc; ++i) {
    if (!IsSwitch(argv[i])) ReadLog(run, argv[i]);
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
