// The "json=" line of the configuration: the names of the top-level keys of
// a JSON object per log line whose values give the stamp, the event text
// and, when a third name is given, the session key.
//
//   json=time msg          (ENiGMA's Bunyan lines, pino, ...)
//   json=time msg nodeId   (the same, keyed by node in line mode)
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

// Bytes of a key name; a longer name is a fault of the line.
inline constexpr int32_t MaxJsonNameLength = 31;

struct JsonName {
  std::array<char, MaxJsonNameLength + 1> text{};  // zero-filled
  uint8_t length = 0;                              // 1..31 when in use
  bool operator==(const JsonName&) const = default;
};

struct JsonLayout {
  bool on = false;     // a good "json=" line was read
  bool keyed = false;  // it names a third key: the session key
  JsonName time;       // an ISO 8601 string or milliseconds since 1970
  JsonName text;       // a string: the event text
  JsonName key;        // a string or a number; only when keyed
  bool operator==(const JsonLayout&) const = default;
};

// Compiles the names after "json=" in the zero-terminated `names` (ending
// at a line feed or the string's end): two or three names, each ended by a
// blank, a tab or the line's end, blanks and tabs before, between and after
// them. Returns false, leaving `json` as it was, for no name, one name, more
// than three, a name longer than 31 bytes, or a name given twice.
bool CompileJsonLayout(const char* names, JsonLayout& json);

}  // namespace quendrax
