// Reading the configuration file into the event and pattern tables and the
// colours.
//
// The file has seven kinds of line: empty lines; colour lines
// ("phone=1", "text=0E", keys in any case, values in hexadecimal); layout
// lines ("layout=%^ %d %b %T [%^] ", the key in any case), the timestamp
// formats of logs the built-in layouts do not read; "json=time msg", the
// keys of logs written as JSON objects (config/json_layout.h); "lines=8", which
// turns on line mode; match lines ("match=# 0E Users * on-line at"), an event
// line after the key whose text is a match text (config/match_rule.h); and
// event lines such as "* 0E Call CONNECT": graph character, requirement
// column, colour, event name, pattern text.
#pragma once

#include <cstdio>
#include <string>

#include "common/exit_code.h"
#include "config/event_tables.h"
#include "input/line_reader.h"

namespace quendrax {

// Reads the configuration file at `path` through `reader` into `tables`,
// printing every message to `out`. Returns
// - Ok: the tables are ready and the colours combined (CombineColors);
// - NoConfig: nothing exists at the path ("Can't find %s!");
// - ConfigUnreadable: it exists but cannot be opened or read ("Can't open
//   %s, reason: %s!" or "Can't read %s, reason: %s!", the reason "UTF-16
//   text, save it as ANSI or UTF-8" for a file in UTF-16);
// - OutOfMemory: an event's counters could not be allocated.
// On any code but Ok the tables are not to be used.
ExitCode LoadConfig(const std::string& path, LineReader& reader,
                    EventTables& tables, std::FILE* out);

enum class ConfigStep {
  Continue,     // go on with the next line
  Stop,         // an event line found the pattern table full: the rest is
                // not read
  OutOfMemory,  // end the run with OutOfMemory
};

// Handles one zero-terminated line as the reader delivered it, into
// `tables`; its messages go to `out`.
ConfigStep HandleConfigLine(EventTables& tables, std::FILE* out,
                            const char* line);

// Moves `phone` into the background bits and OR-s it into the other roles;
// done once, after the last line.
void CombineColors(Colors& colors);

}  // namespace quendrax
