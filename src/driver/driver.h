// The program driver: the command line, the usage text, the order of the
// phases, the loop over the log files with its progress line, and the exit
// code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "driver/command_line.h"
#include "driver/run.h"

namespace quendrax {

// Runs the whole program on `args` (args[0] is not examined; the caller has
// put the program's path into run.programPath). Returns the exit code.
ExitCode RunProgram(Run& run, int argc, const char* const* argv);

// A report file's name: BASE plus `extension` (appended as it is) for
// --report BASE, else the program's path with `extension` in place of its
// own.
std::string ReportName(const Run& run, const char* extension);

// Creates both report files under their names, and the figure files that
// --json and --csv ask for, and writes the header with the run's first and
// last stamps. On failure prints "Can't open file ..." and returns
// ReportFailed, leaving no report or figure file behind.
ExitCode OpenReports(Run& run);

}  // namespace quendrax
