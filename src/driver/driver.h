// The program driver: the command line, the usage text, the order of the
// phases, the loop over the log files with its progress line, and the exit
// code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/command_line.h"
#include "driver/run.h"

namespace quendrax {

// Runs the whole program on `args` (args[0] is not examined; the caller has
// put the program's path into run.programPath). Returns the exit code.
ExitCode RunProgram(Run& run, int argc, const char* const* argv);

}  // namespace quendrax
