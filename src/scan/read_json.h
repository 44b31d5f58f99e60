// Reading a log line written as one JSON object, with the keys of the
// configuration's "json=" line: the stamp, the event text and perhaps the
// session key are the values of three top-level keys. The object is parsed
// whole with RapidJSON's SAX reader; the values of interest are copied into
// fixed buffers, nested values are passed over, and nothing is allocated.
//
//   JsonLine json;
//   StampReading r;
//   if (ReadJsonLine(tables.Json, line, json, r) == JsonFault::None)
//     ... r.time.hour, r.text (json.text), r.key ...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "account/sessions.h"
#include "config/json_layout.h"
#include "input/line_reader.h"
#include "scan/stamp_reading.h"

namespace quendrax {

// Why a JSON line gave no stamp. The names are those of the json= line.
enum class JsonFault : uint8_t {
  None,            // the line gave its stamp and event text
  Cut,             // longer than the reader keeps (set by the caller)
  Invalid,         // not one valid JSON object
  TooDeep,         // values nested deeper than MaxJsonDepth
  NoTime,          // no top-level time key
  TimeNotStamp,    // its value is neither an ISO 8601 string nor an integer
  TimeOutOfRange,  // a stamp before 1980 or after 2099
  NoText,          // no top-level text key
  TextNotString,   // its value is not a string
  NoKey,           // no top-level session key (a keyed json= line)
  KeyNotText,      // its value is neither a string nor a number
};

// Objects and arrays nested deeper than this end the parse: the reader
// descends by recursion, and a line of 65,536 '[' must not exhaust the
// stack.
inline constexpr int32_t MaxJsonDepth = 64;

// What one JSON line gave besides its stamp, in buffers of its own, since
// the decoded strings are not in the line.
struct JsonLine {
  // The event text: its first MaxLineLength bytes, up to a decoded \u0000,
  // then a line feed and a zero, and LineSlack spare bytes for the matcher.
  std::array<char, MaxLineLength + 2 + LineSlack> text{};
  // The session key's first MaxKeyLength bytes (a number's text as
  // written), `keyLength` of them.
  std::array<char, MaxKeyLength> key{};
  int32_t keyLength = 0;
  JsonFault fault = JsonFault::None;
  size_t errorOffset = 0;  // Invalid: the byte of the line where it failed
};

// Reads the zero-terminated `line`, whose first byte other than a blank or
// a tab is '{', as one JSON object with the keys of `layout` (layout.on).
// Of a key given twice the first counts. Returns the fault, also left in
// json.fault; a line longer than MaxObjectLineLength bytes and a line feed
// is Cut. On None `reading` holds a dated stamp, its `text` at
// json.text and, for a keyed layout, its key at json.key; on any other
// fault `reading` is left as it was.
JsonFault ReadJsonLine(const JsonLayout& layout, const char* line,
                       JsonLine& json, StampReading& reading);

// Reads the `length` bytes at `p` (followed by a zero) as an ISO 8601 date
// and time: YYYY-MM-DD, 'T' (or 't' or a blank), hh:mm:ss, an optional
// fraction ('.' or ',' and digits, dropped), and an optional zone: 'Z' (or
// 'z'), or an offset as scan/read_zone.h reads it. A stamp without a zone
// is local. The day is checked against its month in the year's calendar.
// None, TimeNotStamp or TimeOutOfRange (a year outside 1980..2099).
JsonFault ReadIsoStamp(const char* p, size_t length, StampReading& reading);

// Reads the `length` bytes at `p`, a JSON number as written, as
// milliseconds since 1970-01-01 00:00 UTC; a stamp in UTC. Only an integer
// counts. None, TimeNotStamp or TimeOutOfRange.
JsonFault ReadMillisecondStamp(const char* p, size_t length,
                               StampReading& reading);

}  // namespace quendrax
