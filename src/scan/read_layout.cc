// Matching a compiled layout. Every piece either takes its bytes and moves
// on or refuses the line; none looks back. A piece reads byte by byte and
// stops at the line's terminating zero at the latest, since a zero is
// neither a digit, a letter nor any byte a piece takes. The one word read
// is the fused clock's (ReadFusedClock): the eight bytes at the hour, up
// to seven of them past the terminator, among the spare bytes that the
// reader leaves after a line; only a word without the terminator fits the
// clock, so those bytes decide nothing.

#include "scan/read_layout.h"

#include <array>
#include <cstddef>

#include "common/byte_words.h"
#include "common/numbers.h"
#include "scan/month_name.h"
#include "scan/read_zone.h"
#include "scan/word_shapes.h"

namespace quendrax {

namespace {

// True if the line has three characters at `p`, as a name needs.
bool HasThree(const char* p) {
  return p[0] != '\0' && p[1] != '\0' && p[2] != '\0';
}

// The bytes at which every %^ stops: the line's end, its line feed, a
// blank or a tab; one lookup for the four.
constexpr std::array<bool, 256> EndsEverySkip = [] {
  std::array<bool, 256> ends{};
  ends[0] = true;
  ends['\n'] = true;
  ends[' '] = true;
  ends['\t'] = true;
  return ends;
}();

bool IsLetter(char c, char lower) { return c == lower || c == lower - 32; }

// Reads `least` to `most` digits at `p` (greedily), moving `p` past them.
// False when fewer than `least` are there.
bool ReadField(const char*& p, int least, int most, int32_t& value) {
  int32_t v = 0;
  int count = 0;
  while (count < most && IsDigit(p[count])) {
    v = v * 10 + (p[count] - '0');
    ++count;
  }
  if (count < least) return false;
  p += count;
  value = v;
  return true;
}

// True if the pieces after the hour at `i` are ':', the minute, ':' and
// the second.
bool ClockFollows(const Layout& layout, size_t i) {
  constexpr LayoutPiece Colon{PieceKind::Byte, ':'};
  const auto& pieces = layout.pieces;
  return i + 4 < layout.pieceCount && pieces[i + 1] == Colon &&
         pieces[i + 2].kind == PieceKind::Minute && pieces[i + 3] == Colon &&
         pieces[i + 4].kind == PieceKind::Second;
}

// Walks the pieces of `layout` along `line`: ReadLayout with `FuseClock`,
// ReadLayoutByPieces without it.
template <bool FuseClock>
bool ReadPieces(const Layout& layout, const char* line, StampReading& reading) {
  const char* p = line;
  int32_t year = -1;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t hour12 = 0;
  bool pm = false;
  int32_t value = 0;
  const char* key = nullptr;
  int32_t keyLength = 0;
  bool zoned = false;
  int32_t zoneMinutes = 0;
  const size_t count = layout.pieceCount;
  for (size_t i = 0; i < count; ++i) {
    const LayoutPiece piece = layout.pieces[i];
    switch (piece.kind) {
      case PieceKind::Byte:
        if (*p != piece.byte) return false;
        ++p;
        break;
      case PieceKind::Blanks:
        while (IsBlankOrTab(*p)) ++p;
        break;
      case PieceKind::Skip:
        while (!EndsEverySkip[static_cast<uint8_t>(*p)] && *p != piece.byte) {
          ++p;
        }
        break;
      case PieceKind::Key:
        key = p;
        while (!EndsEverySkip[static_cast<uint8_t>(*p)] && *p != piece.byte) {
          ++p;
        }
        keyLength = static_cast<int32_t>(p - key);
        break;
      case PieceKind::Day:
        // "%d %b %T", as binkd and many syslogs write it, with two digits
        // to the day and one blank between the fields: the nine pieces in
        // two word tests.
        if constexpr (FuseClock) {
          TimeOfDay clock;
          if (ReadFusedDate(layout, i, p, day, month, clock)) {
            if (day < 1 || day > 31 || !InRange(clock)) return false;
            hour = clock.hour;
            minute = clock.minute;
            second = clock.second;
            p += 15;
            i += 8;
            break;
          }
        }
        if (!ReadField(p, 1, 2, day) || day < 1 || day > 31) return false;
        break;
      case PieceKind::Month:
        if (!ReadField(p, 1, 2, value) || value < 1 || value > 12) {
          return false;
        }
        month = value - 1;
        break;
      case PieceKind::MonthName:
        if (!HasThree(p)) return false;
        month = MatchMonth(p);
        if (month < 0) return false;
        p += 3;
        break;
      case PieceKind::Year2:
        if (!ReadField(p, 2, 2, value)) return false;
        year = value < 80 ? value + 100 : value;
        break;
      case PieceKind::Year4:
        if (!ReadField(p, 4, 4, value) || value < 1980 || value > 2099) {
          return false;
        }
        year = value - 1900;
        break;
      case PieceKind::Hour:
        // "%H:%M:%S", as %T writes it, with two digits to each field: the
        // five pieces in one test of the word at the hour.
        if constexpr (FuseClock) {
          TimeOfDay clock;
          if (ReadFusedClock(layout, i, p, clock)) {
            if (!InRange(clock)) return false;
            hour = clock.hour;
            minute = clock.minute;
            second = clock.second;
            p += 8;
            i += 4;
            break;
          }
        }
        if (!ReadField(p, 1, 2, hour) || hour > 23) return false;
        break;
      case PieceKind::Hour12:
        if (!ReadField(p, 1, 2, hour12) || hour12 < 1 || hour12 > 12) {
          return false;
        }
        break;
      case PieceKind::Minute:
        if (!ReadField(p, 2, 2, minute) || minute > 59) return false;
        break;
      case PieceKind::Second:
        if (!ReadField(p, 2, 2, second) || second > 59) return false;
        break;
      case PieceKind::AmPm:
        pm = IsLetter(*p, 'p');
        if (!pm && !IsLetter(*p, 'a')) return false;
        ++p;
        if (IsLetter(*p, 'm')) ++p;
        break;
      case PieceKind::Weekday:
        if (!HasThree(p) || !IsWeekdayName(p)) return false;
        p += 3;
        break;
      case PieceKind::Fraction:
        if (!IsDigit(*p)) return false;
        while (IsDigit(*p)) ++p;
        break;
      case PieceKind::Zone:
        p = ReadZoneOffset(p, zoneMinutes);
        if (p == nullptr) return false;
        zoned = true;
        break;
    }
    // A blank in the format follows nearly every field: taken here, with
    // a test whose outcome is the same on every line, rather than by a
    // turn of the switch, whose jump to the piece's code is foreseen less
    // well the more turns a line takes.
    if (i + 1 < count && layout.pieces[i + 1].kind == PieceKind::Blanks) {
      while (IsBlankOrTab(*p)) ++p;
      ++i;
    }
  }
  // The compiler lets %p in only with %I, so an hour on the twelve-hour
  // clock is always there to be made a day's hour: 12a is 0 h, 12p 12 h.
  if (hour12 != 0) hour = hour12 % 12 + (pm ? 12 : 0);
  while (IsBlankOrTab(*p)) ++p;

  reading = StampReading{};
  reading.dated = layout.dated;
  reading.year = year;
  reading.month = month;
  reading.day = day;
  reading.time = TimeOfDay{hour, minute, second};
  reading.text = p;
  reading.key = key;
  reading.keyLength = keyLength;
  reading.zoned = zoned;
  reading.zoneMinutes = zoneMinutes;
  return true;
}

}  // namespace

bool ReadFusedClock(const Layout& layout, size_t hour, const char* p,
                    TimeOfDay& clock) {
  if (!ClockFollows(layout, hour)) return false;
  const uint64_t word = LoadWord(p);
  if (!Fits(word, ClockShape)) return false;
  ReadClockWord(word, clock);
  return true;
}

bool ReadFusedDate(const Layout& layout, size_t day, const char* p,
                   int32_t& dayOfMonth, int32_t& month, TimeOfDay& clock) {
  const auto& pieces = layout.pieces;
  if (day + 8 >= layout.pieceCount ||
      pieces[day + 1].kind != PieceKind::Blanks ||
      pieces[day + 2].kind != PieceKind::MonthName ||
      pieces[day + 3].kind != PieceKind::Blanks ||
      pieces[day + 4].kind != PieceKind::Hour) {
    return false;
  }
  constexpr WordShape DayAndName = ShapeOf("dd ??? d");
  const uint64_t word = LoadWord(p);
  if (!Fits(word, DayAndName)) return false;
  // The name's three bytes lie in the line: the word's last byte is a
  // digit. A blank among them, where a second blank stood before the
  // name, is left to the pieces.
  const int32_t name = MatchMonthKey(static_cast<uint32_t>(word >> 24));
  if (name < 0) return false;
  if (!ReadFusedClock(layout, day + 4, p + 7, clock)) return false;
  dayOfMonth = (p[0] - '0') * 10 + (p[1] - '0');
  month = name;
  return true;
}

bool ReadLayout(const Layout& layout, const char* line, StampReading& reading) {
  return ReadPieces<true>(layout, line, reading);
}

bool ReadLayoutByPieces(const Layout& layout, const char* line,
                        StampReading& reading) {
  return ReadPieces<false>(layout, line, reading);
}

}  // namespace quendrax
