// The command line. The short switches are /l, /w and /d: '-' or '/', a
// letter in either case, and the value glued on ("/l12", "-W8-18"). A faulty
// one is reported and its setting follows the rule of its letter; any other
// letter is reported and sets nothing. A long option is "--" and its exact
// name, its value after '=' or in the next argument ("--config FILE",
// "--report=usage"). A short switch is told by its second character, and
// '-' is no letter: an argument that begins with "--" is always a faulty
// short switch, so no command line whose short switches are all accepted
// holds a long option, and the long options change nothing for it. Both
// kinds are rows of SwitchTable, and each is looked up only in its own form:
// no long name after one lead character ("-config" is the letter c), no
// letter after two ("--l" is no /l).

#include "driver/command_line.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "common/calendar.h"
#include "common/numbers.h"
#include "driver/run.h"

namespace quendrax {

const std::array<SwitchRow, SwitchCount> SwitchTable = {{
    {"l", SwitchForm::Letter, SwitchValue::Glued, SwitchAction::Limit, nullptr},
    {"w", SwitchForm::Letter, SwitchValue::Glued, SwitchAction::WorkWindow,
     nullptr},
    {"d", SwitchForm::Letter, SwitchValue::Glued, SwitchAction::Days, nullptr},
    {"config", SwitchForm::Long, SwitchValue::Required, SwitchAction::Config,
     "--config FILE  - read the configuration from FILE;"},
    {"report", SwitchForm::Long, SwitchValue::Required, SwitchAction::Report,
     "--report BASE  - write the reports to BASE.asc and BASE.ans;"},
    {"json", SwitchForm::Long, SwitchValue::Required, SwitchAction::Json,
     "--json FILE    - also write the figures to FILE as JSON;"},
    {"csv", SwitchForm::Long, SwitchValue::Required, SwitchAction::Csv,
     "--csv FILE     - also write the half hours to FILE as CSV;"},
    {"html", SwitchForm::Long, SwitchValue::Required, SwitchAction::Html,
     "--html FILE    - also write the chart to FILE as a web page;"},
    {"quiet", SwitchForm::Long, SwitchValue::None, SwitchAction::Quiet,
     "--quiet        - no progress line per log;"},
    {"trace", SwitchForm::Long, SwitchValue::None, SwitchAction::Trace,
     "--trace        - show what each log line gave, instead of progress;"},
    {"help", SwitchForm::Long, SwitchValue::None, SwitchAction::Help,
     "--help         - show this text;"},
    {"version", SwitchForm::Long, SwitchValue::None, SwitchAction::Version,
     "--version      - show the version;"},
    {"", SwitchForm::Long, SwitchValue::None, SwitchAction::EndOfSwitches,
     "--             - every later argument is a log file."},
}};

namespace {

constexpr const char* VersionLines =
    "Quendrax ver 0.6   Sep 20 1996\n"
    "(c) The Quendrax authors. Freeware, use at your own risk.\n";

// "/l12" is a switch, while "/var/log/x" has a second slash and is a log name. A lone "-" or "/"
// also counts as a switch and ends up with no row.
bool IsSwitch(const char* arg) {
  if (arg[0] == '-') return true;
  return arg[0] == '/' && std::strchr(arg + 1, '/') == nullptr;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// char above 127 can have. Only the first character of a row's name is compared, so a letter row
// must be named in lower case.
const SwitchRow* FindLetter(char typed) {
  const char letter =
      static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
  if (letter == '\0') return nullptr;
  for (const SwitchRow& row : SwitchTable) {
    if (row.form == SwitchForm::Letter && row.name[0] == letter) return &row;
  }
  return nullptr;
}

// Long names match exactly: no abbreviation, case counts.
const SwitchRow* FindLong(std::string_view name) {
  // The form test keeps "--l" from matching the row of the letter l. An empty name matches the row
  // named "", which is how a bare "--" is found.
  for (const SwitchRow& row : SwitchTable) {
    if (row.form == SwitchForm::Long && name == row.name) return &row;
  }
  return nullptr;
}

// Reads a long option, "--name" or "--name=value", without taking a value
// from the next argument; `takesNext` tells whether it wants one.
Argument ReadLong(const char* text, bool& takesNext) {
  // The kind is set before the lookup, so an unknown option comes back as a switch without a row
  // and is reported, not opened as a log.
  Argument arg;
  arg.kind = ArgumentKind::Switch;
  arg.text = text;
  takesNext = false;
  const char* name = text + 2;
  const char* equals = std::strchr(name, '=');
  const SwitchRow* row =
      FindLong(equals != nullptr
                   ? std::string_view(name, static_cast<size_t>(equals - name))
                   : std::string_view(name));
  if (row == nullptr) return arg;
  if (equals != nullptr) {
    // "=" on an option without a value makes an unknown option.
    if (row->value != SwitchValue::Required) return arg;
    // With "=" present takesNext stays false, so "--config=" does not swallow the following
    // argument; its value stays null and ApplySwitch reports it.
    arg.row = row;
    // "--config=" has no value at all.
    if (equals[1] != '\0') arg.value = equals + 1;
    return arg;
  }
  arg.row = row;
  takesNext = row->value == SwitchValue::Required;
  return arg;
}

// The setting that a long option with a path for its value sets.
std::optional<std::string>& PathSettingOf(RunSettings& settings,
                                          SwitchAction action) {
  switch (action) {
    case SwitchAction::Report:
      return settings.ReportBase;
    case SwitchAction::Json:
      return settings.JsonFile;
    case SwitchAction::Csv:
      return settings.CsvFile;
    case SwitchAction::Html:
      return settings.HtmlFile;
    default:
      return settings.ConfigFile;
  }
}

void ReportBadSwitch(Run& run, const char* arg) {
  std::fprintf(run.out, "Incorrect switch \"%s\" ignored!\n", arg);
}

// For "-W8-18" the value is "8-18": the part before its first dash gives 8, the part after it 18.
// Both hours must lie in 0..23.
void ApplyWorkWindow(Run& run, const char* arg) {
  const char* value = arg + 2;
  const char* dash = value;
  while (*dash != '\0' && *dash != '-') ++dash;
  // Without a dash the window set earlier stays as it was, whereas an hour out of range below
  // resets both ends to 0.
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

}  // namespace

Argument NextArgument(ArgumentWalk& walk, int argc, const char* const* argv) {
  const char* text = argv[walk.next++];
  Argument arg;
  arg.text = text;
  if (walk.switchesEnded || !IsSwitch(text)) return arg;
  if (text[0] != '-' || text[1] != '-') {
    arg.kind = ArgumentKind::Switch;
    arg.row = FindLetter(text[1]);
    // For a lone "-" or "/" the value points at the terminator, since text + 2 would lie past the
    // end of the string.
    arg.value = text[1] != '\0' ? text + 2 : text + 1;
    return arg;
  }
  bool takesNext = false;
  arg = ReadLong(text, takesNext);
  // The next argument is taken even if it looks like a switch. When none is left the value stays
  // null, which ApplySwitch reports.
  if (takesNext && walk.next < argc) arg.value = argv[walk.next++];
  if (arg.row != nullptr && arg.row->action == SwitchAction::EndOfSwitches) {
    walk.switchesEnded = true;
  }
  return arg;
}

// Works in years since 1900 and months from 0. For 3 May 2024 and 7 days, day is 3 - 6 = -3; one
// step back to April adds 30, giving year 124, month 3, day 27. The 64-bit day keeps the
// subtraction from overflowing for any count.
CutoffDay CutoffForDays(const Date& today, int32_t days) {
  int32_t year = today.year - 1900;
  int32_t month = today.month - 1;
  int64_t day = int64_t{today.day} - (int64_t{days} - 1);
  // Twelve steps back always add 365 days and take one year: take whole
  // years at once, so that a count of a billion days costs nothing.
  if (day <= -365) {
    // A day of -800 gives 2 years and leaves -70, so the month loop below has less than a year
    // left to walk back.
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

void ApplySwitch(Run& run, const Argument& arg) {
  if (arg.row == nullptr) {
    ReportBadSwitch(run, arg.text);
    return;
  }
  RunSettings& settings = run.settings;
  int32_t number = 0;
  switch (arg.row->action) {
    case SwitchAction::Limit:
      ReadDecimal(arg.value, number);
      if (number == 0) {
        ReportBadSwitch(run, arg.text);
        settings.MaxIntervalHours = 23;
      } else {
        settings.MaxIntervalHours = number;
      }
      return;
    case SwitchAction::WorkWindow:
      ApplyWorkWindow(run, arg.text);
      return;
    case SwitchAction::Days:
      ReadDecimal(arg.value, number);
      if (number == 0) {
        ReportBadSwitch(run, arg.text);
      } else {
        settings.CutoffDate = CutoffForDays(Today(run.clock), number);
      }
      return;
    case SwitchAction::Config:
    case SwitchAction::Report:
    case SwitchAction::Json:
    case SwitchAction::Csv:
    case SwitchAction::Html:
      if (arg.value == nullptr) {
        ReportBadSwitch(run, arg.text);
        return;
      }
      PathSettingOf(settings, arg.row->action) = arg.value;
      return;
    case SwitchAction::Quiet:
      settings.Quiet = true;
      return;
    case SwitchAction::Trace:
      settings.Trace = true;
      return;
    case SwitchAction::Help:
      settings.ShowHelp = true;
      return;
    case SwitchAction::Version:
      settings.ShowVersion = true;
      return;
    case SwitchAction::EndOfSwitches:
      return;
  }
}

void ApplySwitch(Run& run, const char* arg) {
  // The walk starts at index 1, so an empty string fills index 0. With nothing after the argument,
  // "--config" finds no value and is reported.
  const char* argv[] = {"", arg};
  ArgumentWalk walk;
  ApplySwitch(run, NextArgument(walk, 2, argv));
}

void PrintUsage(std::FILE* out, bool anyFileNamed) {
  if (anyFileNamed) std::fputs("ERROR: No files found!\n\n", out);
  std::fputs(VersionLines, out);
  std::fputs(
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

void PrintHelp(std::FILE* out, const std::string& besideConfig,
               const std::string& systemConfig) {
  PrintUsage(out, false);
  std::fputs("  Long options:\n", out);
  for (const SwitchRow& row : SwitchTable) {
    if (row.help != nullptr) std::fprintf(out, "%s\n", row.help);
  }
  std::fputs("  Configuration, without --config:\n", out);
  if (systemConfig.empty()) {
    std::fprintf(out, "%s\n", besideConfig.c_str());
  } else {
    std::fprintf(out, "%s, or else %s\n", besideConfig.c_str(),
                 systemConfig.c_str());
  }
  std::fputs(
      "  Exit codes:\n"
      "0 - report written, or this text shown;\n"
      "2 - no configuration;  3 - configuration unreadable;  5 - out of "
      "memory;\n"
      "7 - a report can't be written;\n"
      "9 - no report written: no named log exists, or no busy time found.\n",
      out);
}

void PrintVersion(std::FILE* out) { std::fputs(VersionLines, out); }

}  // namespace quendrax
