// Reading the zone of a timestamp: "Z" for UTC, or an offset from UTC such
// as "+02:00", "-0530" or "+09", as RFC 3339 and ISO 8601 times write it.
// Shared by every reader of stamps that carry a zone.
//
//   int32_t minutes = 0;
//   const char* end = ReadZoneOffset("+02:00 rook pppd", minutes);
//   // end points at " rook pppd", minutes is 120
#pragma once

#include <cstdint>

namespace quendrax {

// The widest offset a zone has: 14 hours, either way.
inline constexpr int32_t MaxZoneMinutes = 14 * 60;

// Reads a zone at `p` in a zero-terminated string: 'Z' or 'z' (UTC, 0), or
// a '+' or '-' followed by two digits of hours and, optionally, two digits
// of minutes, with or without a colon before them ("+HH", "+HHMM",
// "+HH:MM"). A colon after the hours belongs to the zone: two digits must
// follow it. The minutes must lie below 60 and the whole offset within
// MaxZoneMinutes; "-00:00" is UTC. On success returns the position after
// the zone, with `minutes` east of UTC (negative for '-'); otherwise
// nullptr, with `minutes` unchanged. No other spelling counts: no "UTC" or
// "GMT", no Unicode minus sign, no single digit of hours. Reads no byte
// past the string's terminating zero.
const char* ReadZoneOffset(const char* p, int32_t& minutes);

}  // namespace quendrax
