// Three-letter names of months and weekdays as the logs write them: the
// letters in any case, every other byte exactly. The built-in layouts,
// the date headers and the configured layouts all read them here.
#pragma once

#include <array>
#include <cstdint>

#include "common/calendar.h"

namespace quendrax {

// The three bytes at `p`, letters A to Z in lower case, as one word. The
// caller guarantees three characters.
constexpr uint32_t NameKey(const char* p) {
  auto lower = [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return static_cast<uint32_t>((byte >= 'A' && byte <= 'Z') ? byte - 'A' + 'a'
                                                              : byte);
  };
  return lower(p[0]) | lower(p[1]) << 8 | lower(p[2]) << 16;
}

inline constexpr std::array<uint32_t, 12> MonthKeys = [] {
  std::array<uint32_t, 12> keys{};
  for (size_t m = 0; m < 12; ++m) keys[m] = NameKey(MonthNames[m]);
  return keys;
}();

// A hash that puts the twelve month keys into sixteen slots without a
// collision, so that one comparison decides.
constexpr size_t MonthSlot(uint32_t key) { return ((key * 284u) >> 20) & 15u; }

inline constexpr std::array<int8_t, 16> MonthBySlot = [] {
  std::array<int8_t, 16> months{};
  months.fill(-1);
  for (size_t m = 0; m < 12; ++m) {
    months[MonthSlot(MonthKeys[m])] = static_cast<int8_t>(m);
  }
  return months;
}();

constexpr bool EveryMonthHasItsSlot() {
  for (size_t m = 0; m < 12; ++m) {
    if (MonthBySlot[MonthSlot(MonthKeys[m])] != static_cast<int8_t>(m)) {
      return false;
    }
  }
  return true;
}
static_assert(EveryMonthHasItsSlot());

constexpr bool MonthKeysAreLowerCaseLetters() {
  for (uint32_t key : MonthKeys) {
    for (int i = 0; i < 3; ++i) {
      const uint32_t byte = key >> (8 * i) & 0xFF;
      if (byte < 'a' || byte > 'z') return false;
    }
  }
  return true;
}
static_assert(MonthKeysAreLowerCaseLetters());

// The month (0..11) whose name stands at `p`, or -1. The caller guarantees
// three characters. Every byte of a month key is a lower-case letter, and
// the only bytes that give one when bit 5 is set are that letter and its
// capital: so the three bytes with bit 5 set equal a key exactly when they
// match it without regard to case, and no byte needs a test of its own.
//
// MatchMonthKey takes the three bytes as a word already read, the first in
// the low byte; the bits above them do not count.
inline int32_t MatchMonthKey(uint32_t bytes) {
  const uint32_t key = (bytes & 0xFFFFFFu) | 0x202020u;
  const int32_t month = MonthBySlot[MonthSlot(key)];
  return month >= 0 && MonthKeys[static_cast<size_t>(month)] == key ? month
                                                                    : -1;
}

inline int32_t MatchMonth(const char* p) {
  return MatchMonthKey(static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
                       static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
                       static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16);
}

// True if a weekday's name ("Sun" to "Sat") stands at `p`. The caller
// guarantees three characters.
inline bool IsWeekdayName(const char* p) {
  constexpr std::array<uint32_t, 7> WeekdayKeys = {
      NameKey("sun"), NameKey("mon"), NameKey("tue"), NameKey("wed"),
      NameKey("thu"), NameKey("fri"), NameKey("sat")};
  const uint32_t key = NameKey(p);
  for (uint32_t weekday : WeekdayKeys) {
    if (weekday == key) return true;
  }
  return false;
}

}  // namespace quendrax
