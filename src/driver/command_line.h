// The command line: which argument is a switch, a long option or a log name,
// and what each switch sets. Every switch, short or long, is a row of
// SwitchTable; both passes over the arguments walk them with NextArgument,
// so a value given as a separate argument is taken as a value in both.
//
//   ArgumentWalk walk;
//   while (walk.next < argc) {
//     Argument arg = NextArgument(walk, argc, argv);
//     if (arg.kind == ArgumentKind::Switch) ApplySwitch(run, arg);
//   }
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/settings.h"
#include "platform/clock.h"

namespace quendrax {

struct Run;

enum class SwitchForm : uint8_t {
  Letter,  // "/l12", "-W8-18": a letter in either case, its value glued on
  Long,    // "--config FILE", "--config=FILE": the exact name after "--"
};

enum class SwitchValue : uint8_t {
  Glued,     // the rest of the argument after the letter
  None,      // no value: "--quiet=1" is not this option
  Required,  // "=VALUE", or else the next argument, whatever it is
};

enum class SwitchAction : uint8_t {
  Limit,          // MaxIntervalHours
  WorkWindow,     // WorkFrom, WorkTo
  Days,           // CutoffDate
  Config,         // ConfigFile
  Report,         // ReportBase
  Json,           // JsonFile
  Csv,            // CsvFile
  Html,           // HtmlFile
  Quiet,          // Quiet
  Trace,          // Trace
  Help,           // ShowHelp
  Version,        // ShowVersion
  EndOfSwitches,  // "--": every later argument is a log name
};

struct SwitchRow {
  const char* name;  // the letter (lower case), or the long name after "--"
  SwitchForm form;
  SwitchValue value;
  SwitchAction action;
  const char* help;  // the line of --help; nullptr for the letters
};

inline constexpr size_t SwitchCount = 13;
extern const std::array<SwitchRow, SwitchCount> SwitchTable;

enum class ArgumentKind : uint8_t { Switch, LogName };

// One argument as the walk read it.
struct Argument {
  ArgumentKind kind = ArgumentKind::LogName;
  const char* text = nullptr;      // as typed (a long option without value)
  const SwitchRow* row = nullptr;  // the switch's row; nullptr if unknown
  const char* value = nullptr;     // its value; nullptr when missing
};

// Where the walk over the arguments stands. argv[0] is never examined.
struct ArgumentWalk {
  int next = 1;                // index of the next argument to read
  bool switchesEnded = false;  // "--" was read
};

// Reads the argument at walk.next, and for a long option that takes its
// value from the next argument that one too, and advances past them. An
// argument is a switch when it begins with '-', or with '/' and holds no
// further '/' ("/var/log/binkd.log" and "/dev/stdin" are log names); after
// "--" every argument is a log name. Requires walk.next < argc.
Argument NextArgument(ArgumentWalk& walk, int argc, const char* const* argv);

// Applies a switch that NextArgument read, printing "Incorrect switch ..."
// for a faulty or unknown one, or one whose value is missing.
void ApplySwitch(Run& run, const Argument& arg);

// Applies one switch argument ("/l12", "-W8-18", "/D7", "--quiet",
// "--report=usage") by itself: a long option with no "=" has no value here.
void ApplySwitch(Run& run, const char* arg);

// The cut-off date for /dNN given today's date: NN - 1 days before today.
CutoffDay CutoffForDays(const Date& today, int32_t days);

// The usage text, preceded by the error line when a file was named.
void PrintUsage(std::FILE* out, bool anyFileNamed);

// The usage text, then a line for each long option, where the
// configuration is looked for (`systemConfig` empty: beside the program
// only) and what the exit codes say (--help).
void PrintHelp(std::FILE* out, const std::string& besideConfig,
               const std::string& systemConfig);

// The version line and the notice line of the usage text (--version).
void PrintVersion(std::FILE* out);

}  // namespace quendrax
