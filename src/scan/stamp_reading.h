// What a timestamp layout read from a line, before it reaches LastStamp:
// the one result of every layout, the built-in ones and those of the
// configuration's "layout=" lines alike. One common step then sets
// LastStamp, applies the cut-off and hands the event text on.
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

struct TimeOfDay {
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..59
  bool operator==(const TimeOfDay&) const = default;
};

// True if every field of `t` lies in its range.
inline bool InRange(const TimeOfDay& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

struct StampReading {
  bool dated = false;  // day and month read (else the time alone)
  int32_t year = -1;   // since 1900 as the line writes it; -1: none, so
                       // it comes from today's date
  int32_t day = 0;     // as written; not checked against the month
  int32_t month = 0;   // 0..11
  TimeOfDay time;      // in range
  // Where the event text begins (it may be the line's end), when the
  // layout knows it; nullptr for the built-in layouts, whose text follows
  // the first blank or tab from `searchFrom`.
  const char* text = nullptr;
  // The session key a configured layout's %k read: `keyLength` bytes at
  // `key`; none (0) for every other layout.
  const char* key = nullptr;
  int32_t keyLength = 0;
  const char* searchFrom = nullptr;
  // The time field a built-in layout just read, from its first character
  // to the end of its seconds: only the places in `open` (the ones its
  // shape leaves untested, or nullptr) can hold a blank there, so the
  // search for the blank need not look at the rest of it again.
  const char* fieldStart = nullptr;
  const char* fieldEnd = nullptr;
  std::array<const char*, 2> open{};  // in the order of the line
  bool operator==(const StampReading&) const = default;
};

}  // namespace quendrax
