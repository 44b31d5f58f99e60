// Reading a log line's timestamp with a layout from the configuration: the
// pieces of the compiled format are walked along the line from its first
// character, once, without going back, and without copying the line.
//
//   StampReading r;
//   if (ReadLayout(layout, line, r)) ... r.time.hour, r.text ...
//
// ReadLayout reads "%H:%M:%S" (as %T compiles) as one word where the line
// holds the common clock "14:23:45" (ReadFusedClock); ReadLayoutByPieces
// is its plain twin, which reads every piece on its own, for the tests and
// fuzz targets to hold it to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/layout.h"
#include "scan/stamp_reading.h"

namespace quendrax {

// True when the whole of `layout` matches the beginning of the zero-
// terminated `line` with every field in range; then `reading` holds the
// stamp (its year -1 when the layout has none; `zoned`, with the offset
// read, when it has %z) and its `text` the first byte after the match that
// is not a blank or a tab. On false, `reading` is left
// as it was. Whether a time-only layout has a date to go with is for the
// caller to judge.
// Needs: `line` is followed, after its terminating zero, by LineSlack
// readable bytes (whatever they hold), as the reader's lines are: the clock
// is tested as one word (see ReadFusedClock), which reads up to seven bytes
// past the terminator. No byte past it decides anything.
bool ReadLayout(const Layout& layout, const char* line, StampReading& reading);

// ReadLayout with every piece read on its own, "%H:%M:%S" too: the same
// result on every line. Reads no byte past the line's terminating zero.
bool ReadLayoutByPieces(const Layout& layout, const char* line,
                        StampReading& reading);

// ReadLayout's fused date: true when the pieces from index `day` on are a
// day, blanks, a month name, blanks and the fused clock's five (as
// "%d %b %T" compiles), and the fifteen bytes at `p` are a day of two
// digits, one blank, a month's name (in any case), one blank and a clock
// of two digits to each field; then `dayOfMonth`, `month` (0..11) and
// `clock` hold the fields, in range or not, and ReadLayout takes the nine
// pieces at once. False leaves them to be read one by one.
// Needs: as ReadFusedClock; it reads the eight bytes at `p` and, when they
// fit, the eight at p + 7.
bool ReadFusedDate(const Layout& layout, size_t day, const char* p,
                   int32_t& dayOfMonth, int32_t& month, TimeOfDay& clock);

// ReadLayout's fused clock: true when the pieces from index `hour` on are
// an hour, ':', a minute, ':' and a second (as %T and "%H:%M:%S" compile)
// and the eight bytes at `p` are a clock of two digits to each field; then
// `clock` holds its fields, in range or not, and ReadLayout takes the five
// pieces at once. False leaves them to be read one by one.
// Needs: `p` lies in a zero-terminated line followed by LineSlack readable
// bytes. It reads the eight bytes at `p`, up to seven of them past the
// terminator, but these decide nothing: a word that reaches past the line
// holds its terminator, which no clock has.
bool ReadFusedClock(const Layout& layout, size_t hour, const char* p,
                    TimeOfDay& clock);

}  // namespace quendrax
