// A second, plain reading of the built-in timestamp layouts for the fuzz
// targets: one rule after the other as the log format is described, with
// none of the scanner's shortcuts: every position is tested by walking to
// it, every number is read in full.
//
//   LogTime stamp;
//   const char* text = nullptr;
//   if (fuzz::plain::BuiltInStamp(last, today, line, stamp, text)) ...
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "common/log_time.h"
#include "platform/clock.h"

namespace quendrax::fuzz::plain {

inline bool Digit(char c) { return c >= '0' && c <= '9'; }
inline bool BlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The character `n` places after `p`, or 0 when the line ends before it.
inline char At(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '\0') return '\0';
  }
  return p[n];
}

// All consecutive digits at `p`, saturating; `end` is set after them.
inline int32_t Number(const char* p, const char*& end) {
  int64_t value = 0;
  for (; Digit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  end = p;
  return static_cast<int32_t>(value);
}

inline int32_t NumberAt(const char* p) {
  const char* end = nullptr;
  return Number(p, end);
}

inline int32_t MonthNamed(const char* p) {
  static const char* const Names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int32_t m = 0; m < 12; ++m) {
    bool same = true;
    for (size_t i = 0; i < 3; ++i) {
      char c = At(p, i);
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = same && c != '\0' && c == Names[m][i];
    }
    if (same) return m;
  }
  return -1;
}

// True when `line` carries a built-in timestamp: `stamp` is LastStamp as
// the line leaves it, and `text` where its event text begins, or nullptr
// when the search finds no blank.
inline bool BuiltInStamp(const LogTime& last, const Date& today,
                         const char* line, LogTime& stamp, const char*& text) {
  const char* anchor = line;
  while (*anchor != '\0' && !Digit(*anchor)) ++anchor;
  if (*anchor == '\0') return false;
  const char* after = nullptr;
  const int32_t first = Number(anchor, after);
  int32_t hour = 0, minute = 0, second = 0, month = 0;
  bool dated = true;
  const char* searchStart = anchor + 8;
  const char* field = nullptr;
  if (*after == ':') {
    if (last.year == -1) return false;
    if (!Digit(At(after, 1)) || At(after, 3) != ':' || !Digit(At(after, 4))) {
      return false;
    }
    hour = first;
    minute = NumberAt(after + 1);
    second = NumberAt(after + 4);
    dated = false;
    searchStart = anchor;
  } else if (*after == '/') {
    if (!Digit(At(after, 1))) return false;
    const char* monthEnd = nullptr;
    const int32_t number = Number(after + 1, monthEnd);
    field = monthEnd;
    while (*field != '\0' && !Digit(*field)) ++field;
    if (*field == '\0') return false;
    if (number < 1 || number > 12)
      month = -1;
    else
      month = number - 1;
  } else if (*after == ' ') {
    field = after + 1;
    while (*field != '\0' && !Digit(*field)) ++field;
    if (*field == '\0') return false;
  } else {
    return false;
  }
  if (dated) {
    if (!Digit(At(field, 0)) || At(field, 2) != ':' || !Digit(At(field, 3)) ||
        At(field, 5) != ':' || !Digit(At(field, 6))) {
      return false;
    }
    hour = NumberAt(field);
    minute = NumberAt(field + 3);
    second = NumberAt(field + 6);
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    return false;
  }
  if (dated) {
    if (*after == ' ') month = MonthNamed(anchor + 3);
    if (month < 0) return false;
  }
  stamp = last;
  if (dated) {
    stamp.year = today.year - 1900 - (month > today.month - 1 ? 1 : 0);
    stamp.month = month;
    stamp.day = first;
  }
  stamp.hour = hour;
  stamp.minute = minute;
  stamp.second = second;
  text = nullptr;
  for (const char* p = searchStart; *p != '\0'; ++p) {
    if (!BlankOrTab(*p)) continue;
    while (BlankOrTab(*p)) ++p;
    text = p;
    break;
  }
  return true;
}

// True when `line` holds one of the common shapes that the scan tests as
// words: at its first digit, two digits, then ':' and the rest of a clock
// "14:23:45" (not at the line's first byte, and only with a date known),
// or a blank, a month's name, a blank and the clock, or '/', a month
// 01..12 of two digits, a blank and the clock; the clock of two digits to
// each field, in range, and followed by no further digit.
inline bool CommonShape(const LogTime& last, const char* line) {
  const char* a = line;
  while (*a != '\0' && !Digit(*a)) ++a;
  if (*a == '\0' || !Digit(At(a, 1))) return false;
  auto clockAt = [a](size_t at) {
    for (size_t k :
         {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{6}, size_t{7}}) {
      if (!Digit(At(a, at + k))) return false;
    }
    if (At(a, at + 2) != ':' || At(a, at + 5) != ':' || Digit(At(a, at + 8))) {
      return false;
    }
    return NumberAt(a + at) <= 23 && NumberAt(a + at + 3) <= 59 &&
           NumberAt(a + at + 6) <= 59;
  };
  switch (At(a, 2)) {
    case ':':
      return a != line && last.year != -1 && clockAt(0);
    case ' ':
      return MonthNamed(a + 3) >= 0 && At(a, 6) == ' ' && clockAt(7);
    case '/': {
      if (!Digit(At(a, 3)) || !Digit(At(a, 4)) || At(a, 5) != ' ') {
        return false;
      }
      const int32_t month = (a[3] - '0') * 10 + (a[4] - '0');
      return month >= 1 && month <= 12 && clockAt(6);
    }
  }
  return false;
}

}  // namespace quendrax::fuzz::plain
