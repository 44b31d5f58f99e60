// What the fuzz targets share: a scratch folder of the fuzzing process, whole
// files written and read as bytes, a sink for the program's messages, the
// check that turns a broken invariant into a crash libFuzzer keeps, and the
// plain references of what the reader delivers, which pattern is chosen and
// what an interval credits.
//
//   const std::string& dir = fuzz::ScratchDir();
//   fuzz::WriteBytes(dir + "/quendrax.cfg", data, size);
//   FUZZ_CHECK(run.tables.EventCount <= MaxEvents, "%d events",
//              run.tables.EventCount);
//   const Slots credit = fuzz::ExpectedCredit(start, end, limit);
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/calendar.h"
#include "common/log_time.h"
#include "config/event_tables.h"
#include "input/line_reader.h"
#include "platform/clock.h"

namespace quendrax::fuzz {

// Prints what broke and aborts, which libFuzzer reports as a crash with the
// input that caused it.
[[noreturn]] inline void Fail(const char* file, int line, const char* format,
                              ...) {
  std::fprintf(stderr, "\n%s:%d: invariant broken: ", file, line);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, ...)                             \
  do {                                                         \
    if (!(condition)) {                                        \
      ::quendrax::fuzz::Fail(__FILE__, __LINE__, __VA_ARGS__); \
    }                                                          \
  } while (0)

// A folder of this process alone, under TMPDIR (or /tmp), removed when the
// process ends normally. Parallel fuzzing jobs each get their own, so that
// they never read each other's configurations and reports.
inline const std::string& ScratchDir() {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string& dir = *new std::string([] {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "quendrax-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return pattern;
  }());
  return dir;
}

// Empties the scratch folder, so that nothing of the previous input is left.
inline void ClearScratchDir() {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(ScratchDir(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  WriteBytes(path, bytes.data(), bytes.size());
}

// The whole file, or false when it cannot be read.
inline bool ReadBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[8192];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.append(block, got);
  }
  std::fclose(file);
  return true;
}

// True if anything at all stands at `path`, a dangling link included.
inline bool SomethingAt(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// True if a regular file, or a link, stands at `path` (not a directory).
inline bool FileOrLinkAt(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The lines the reader must deliver for a file of these bytes: a UTF-8
// byte-order mark at the start passed over, carriage returns and Ctrl-Z
// bytes removed wherever they stand, cut after each line feed, each kept to
// its first `limit` bytes (127 unless the reader's limit was raised); a
// last line without a line feed is a line too.
inline std::vector<std::string> ExpectedLinesOf(
    const uint8_t* data, size_t size,
    size_t limit = static_cast<size_t>(MaxLineLength)) {
  std::vector<std::string> lines;
  std::string line;
  const bool marked =
      size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
  for (size_t i = marked ? 3 : 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\x1a') continue;
    if (line.size() < limit) line.push_back(c);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// True for a configuration that the loader refuses as UTF-16 text: FF FE,
// a byte, 00; or FE FF 00; or a file that ends inside either after its
// first two bytes.
inline bool RefusedAsUtf16(std::string_view bytes) {
  const size_t n = bytes.size();
  auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (n < 2) return false;
  return (at(0) == 0xFF && at(1) == 0xFE && (n < 4 || at(3) == 0)) ||
         (at(0) == 0xFE && at(1) == 0xFF && (n == 2 || at(2) == 0));
}

// The pattern the matching must choose for `text` while `openEvent` is
// open (-1 for none), found the plain way: every pattern in table order,
// the longest whose fragment `text` begins with and that may be chosen (a
// requirement needs an open event with that graph character); the first
// among equally long ones; an empty fragment never. -1 when none is chosen.
inline int32_t ExpectedPattern(const EventTables& tables, int32_t openEvent,
                               const char* text) {
  int32_t best = -1;
  size_t bestLength = 0;
  for (int32_t i = 0; i < tables.PatternCount; ++i) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(i)];
    const size_t length = std::strlen(pattern.fragment.data());
    if (length <= bestLength) continue;
    if (pattern.requiredGraph != NoRequirement &&
        (openEvent < 0 ||
         tables.Events[static_cast<size_t>(openEvent)].graphChar !=
             pattern.requiredGraph)) {
      continue;
    }
    if (std::strncmp(text, pattern.fragment.data(), length) == 0) {
      best = i;
      bestLength = length;
    }
  }
  return best;
}

// The seconds an interval credits, written from the rules rather than from
// the accounting (ExpectedCredit below): the hours between its ends stepped
// one by one in the program's calendar, then every second on the half hour
// of the day in which it begins.

// A clock hour in the program's calendar, wide enough that stepping a stamp
// dated on day 2147483647 cannot overflow.
struct ClockHour {
  int64_t year = 0;
  int64_t month = 0;  // 0..11
  int64_t day = 0;    // may lie outside the month, as dated lines bring it
  int64_t hour = 0;
  auto operator<=>(const ClockHour&) const = default;
};

inline ClockHour HourOf(const LogTime& t) {
  return ClockHour{t.year, t.month, t.day, t.hour};
}

inline int64_t MonthLength(int64_t month) {
  return DaysInMonth[static_cast<size_t>(month)];
}

inline bool DayInMonth(const ClockHour& t) {
  return t.day >= 1 && t.day <= MonthLength(t.month);
}

// One hour forward in the program's calendar:
// a day past its month's end is followed at midnight by the 1st of the next
// month.
inline void StepOneHour(ClockHour& t) {
  if (++t.hour < 24) return;
  t.hour = 0;
  if (++t.day <= MonthLength(t.month)) return;
  t.day = 1;
  if (++t.month == 12) {
    t.month = 0;
    ++t.year;
  }
}

// The number of one-hour steps from `start`'s clock hour to `end`'s, or -1
// when stepping passes it without landing on it. It steps hour by hour,
// except that from a midnight on a day the month has it may take a whole
// day (24 steps land on the next day, same hour) or a whole year (8760
// steps land on the same date a year later, as no year has a leap day),
// whenever that cannot pass `end`.
inline int64_t HourStepsBetween(const LogTime& start, const LogTime& end) {
  ClockHour t = HourOf(start);
  const ClockHour goal = HourOf(end);
  int64_t steps = 0;
  for (int64_t guard = 0; guard < 4000; ++guard) {
    if (t == goal) return steps;
    if (t > goal) return -1;
    if (t.hour == 0 && DayInMonth(t)) {
      if (t.year + 1 < goal.year) {
        ++t.year;
        steps += 8760;
        continue;
      }
      const ClockHour dayOfGoal{goal.year, goal.month, goal.day, 0};
      if (t < dayOfGoal) {
        // The next midnight is the next day the month has; if `end` is
        // dated on a day that does not exist, it may pass it, which the
        // next round sees.
        for (int i = 0; i < 24; ++i) StepOneHour(t);
        steps += 24;
        continue;
      }
    }
    StepOneHour(t);
    ++steps;
  }
  FUZZ_CHECK(false, "reference walk did not end");
  return -1;
}

// What counting the interval from `start` to `end` must add, slot by slot.
// An interval is counted when it runs forwards, when stepping by hours
// reaches its end, and, with a limit N above 0 and the ends in different
// clock hours, when fewer than N steps lie between them. Each of its seconds
// then goes to the half hour of the day in which it begins.
inline Slots ExpectedCredit(const LogTime& start, const LogTime& end,
                            int32_t limit) {
  Slots credit{};
  if (!(start < end)) return credit;
  const int64_t steps = HourStepsBetween(start, end);
  if (steps < 0) return credit;
  if (steps > 0 && limit > 0 && steps >= limit) return credit;
  const int64_t startInHour = 60 * int64_t{start.minute} + start.second;
  const int64_t endInHour = 60 * int64_t{end.minute} + end.second;
  const int64_t seconds = 3600 * steps + endInHour - startInHour;
  FUZZ_CHECK(seconds > 0, "reference length %lld", (long long)seconds);

  constexpr int64_t Day = 86400;
  constexpr int64_t HalfHour = 1800;
  for (int64_t& slot : credit) slot = (seconds / Day) * HalfHour;
  // The rest, from the start's time of day on, wrapping at midnight.
  const int64_t from = 3600 * int64_t{start.hour} + startInHour;
  const int64_t to = from + seconds % Day;
  auto spread = [&](int64_t a, int64_t b) {
    for (int64_t i = 0; i < SlotCount; ++i) {
      const int64_t lo = std::max(a, i * HalfHour);
      const int64_t hi = std::min(b, (i + 1) * HalfHour);
      if (hi > lo) credit[static_cast<size_t>(i)] += hi - lo;
    }
  };
  spread(from, std::min(to, Day));
  if (to > Day) spread(0, to - Day);
  return credit;
}

// A stream that swallows the program's messages.
inline std::FILE* NullOutput() {
  static std::FILE* out = std::fopen("/dev/null", "w");
  if (out == nullptr) std::abort();
  return out;
}

// The settings a target's first byte picks: the /l limit (three bits), the
// days of the /d cut-off (two bits, 0 for none) and today's date (three).
constexpr std::array<int32_t, 8> Limits = {23, 1, 2,      24,
                                           -1, 5, 100000, INT32_MAX};
constexpr std::array<Date, 8> Todays = {{
    {20, 9, 1996},
    {20, 3, 1997},
    {1, 1, 2000},
    {31, 12, 2099},
    {15, 6, 2024},
    {1, 3, 1980},
    {28, 2, 2001},
    {5, 1, 1999},
}};
constexpr std::array<int32_t, 4> CutoffDays = {0, 1, 31, 400};  // 0: none

// printf into a string of at most 255 bytes.
inline std::string Format(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace quendrax::fuzz
