// The program driver: the command line, the usage text, the order of the
// phases, the loop over the log files with its progress line, and the exit
// code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/run.h"

namespace quendrax {

// Runs the whole program on `args` (args[0] is not examined; the caller has
// put the program's path into run.programPath). Returns the exit code.
ExitCode RunProgram(Run& run, int argc, const char* const* argv);

// Applies one switch argument ("/l12", "-W8-18", "/D7") to the settings,
// printing "Incorrect switch ..." for a faulty one.
void ApplySwitch(Run& run, const char* arg);

// The cut-off date for /dNN given today's date: NN - 1 days before today.
CutoffDay CutoffForDays(const Date& today, int32_t days);

// The usage text, preceded by the error line when a file was named.
void PrintUsage(std::FILE* out, bool anyFileNamed);

}  // namespace quendrax
