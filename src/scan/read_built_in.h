// The three timestamp layouts that need no configuration: time-only
// "14:23:45", month-name "20 Sep 14:23:45" and numeric-date
// "20/09 14:23:45". A line selects one by the byte that follows its first
// number (the number at its first digit, the anchor), so no two of them
// compete for a line.
//
//   StampReading r;
//   if (ReadBuiltInStamp(scan.LastStamp, line, r)) ... r.time, r.text ...
//
// ReadBuiltInStamp is what the scan calls. It tries ReadCommonStamp first,
// which tests the common shapes, with two digits to each number, as one or
// two 64-bit words; every line that this leaves goes to the row that the
// line selects, read byte by byte, but for the time field of a dated row,
// whose common clock is tested as one word first. ReadCommonStamp and
// ReadBuiltInRow, the rows read byte by byte throughout, are callable
// alone, so that the tests and fuzz targets hold the fast paths to the
// plain reading.
#pragma once

#include "common/log_time.h"
#include "scan/stamp_reading.h"

namespace quendrax {

// A built-in layout, named by where its month comes from.
enum class DateField : uint8_t {
  None,         // time-only: the date is the one already known
  MonthNumber,  // numeric-date: the month number after the day and a '/'
  MonthName,    // month-name: the month three places after the day's first
                // digit, the day followed by a blank
};

// True when `line` (zero-terminated) carries a timestamp in the built-in
// layout that the byte after its first number selects: ':' time-only, '/'
// numeric-date, ' ' month-name. A time-only line needs a date to go with
// (`last`, LastStamp, has a year). Then `reading` holds the stamp: `dated`,
// the day as written (not checked against the month), the month, no year
// (-1), the time in range, and in `text` the event text: what follows the
// first blank or tab from the layout's search start (the first digit of a
// time-only line, eight places after the first digit of a dated one) and
// the blanks and tabs after it, or nullptr when the line has no blank or
// tab there. On false `reading` holds nothing of use.
// Needs: `line` is followed, after its terminating zero, by LineSlack
// readable bytes (whatever they hold), as the reader's lines are: the
// common shapes are tested as words, which read up to seven bytes past the
// terminator. No byte past it decides anything: a word that reaches past
// the line holds the terminator, which fails every shape.
bool ReadBuiltInStamp(const LogTime& last, const char* line,
                      StampReading& reading);

// ReadBuiltInStamp's fast path alone: the common shapes with two digits to
// each number, "14:23:45" (not at the line's first byte, which no word
// covers), "20 Sep 14:23:45" and "20/09 14:23:45" at the line's first
// digit, followed by no further digit, the month a name of the twelve or a
// number 01..12, the time in range, and a time-only one only with a date
// to go with. True, with `reading` as ReadBuiltInStamp gives it, for a line
// of these shapes; false for every other line, which it leaves to the rows.
// Needs the same spare bytes as ReadBuiltInStamp.
bool ReadCommonStamp(const LogTime& last, const char* line,
                     StampReading& reading);

// The plain reading of one built-in layout, byte by byte: true, with
// `reading` as ReadBuiltInStamp gives it, when `line` selects the layout
// of `date` and carries its timestamp; false for any other line. Reads no
// byte past the line's terminating zero.
bool ReadBuiltInRow(DateField date, const LogTime& last, const char* line,
                    StampReading& reading);

}  // namespace quendrax
