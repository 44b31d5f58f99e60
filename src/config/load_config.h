// Reading the configuration file beside the program into the event and
// pattern tables and the colours.
//
// The file has three kinds of line: empty lines; colour lines
// ("phone=1", "text=0E", keys in any case, values in hexadecimal); and event
// lines such as "* 0E Call CONNECT": graph character, requirement column,
// colour, event name, pattern text.
#pragma once

#include "driver/run.h"

namespace quendrax {

// Reads the configuration at DerivePath(run.programPath, ".cfg"). Prints
// every message to run.out. Returns Ok when the tables are ready (colours
// combined), or NoConfig (missing), ConfigUnreadable (cannot be opened) or
// OutOfMemory.
ExitCode LoadConfig(Run& run);

enum class ConfigStep { Continue, Stop, OutOfMemory };

// Handles one zero-terminated line as the reader delivered it. Stop: the
// pattern table was full and the rest of the file is not read.
ConfigStep HandleConfigLine(Run& run, const char* line);

// Moves `phone` into the background bits and OR-s it into the other roles;
// done once, after the last line.
void CombineColors(Colors& colors);

}  // namespace quendrax
