// Timestamp layouts that the sysop writes in the configuration, such as
// "layout=%^ %d %b %T [%^] " for binkd's "+ 24 Mar 08:22:24 [2751] text".
// A format is compiled once into a short table of pieces; the scan then
// walks the pieces along a log line from the left, once, without going back
// (see scan/read_layout.h).
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

inline constexpr int32_t MaxLayouts = 8;
inline constexpr int32_t MaxLayoutPieces = 48;

// What one piece of a format matches at the current place of a line.
enum class PieceKind : uint8_t {
  Byte,       // `byte` itself
  Blanks,     // zero or more blanks or tabs
  Skip,       // bytes up to a blank, tab, line end or `byte` (0: no stop byte)
  Day,        // 1 or 2 digits, 1..31
  Month,      // 1 or 2 digits, 1..12
  MonthName,  // "Jan".."Dec", letters in any case
  Year2,      // exactly 2 digits: 00..79 are 2000..2079, 80..99 the 1900s
  Year4,      // exactly 4 digits, 1980..2099
  Hour,       // 1 or 2 digits, 0..23
  Hour12,     // 1 or 2 digits, 1..12, made a day's hour by the AmPm piece
  Minute,     // exactly 2 digits, 0..59
  Second,     // exactly 2 digits, 0..59
  AmPm,       // a, p, am or pm, letters in any case
  Weekday,    // "Sun".."Sat", letters in any case; not checked
  Fraction,   // one or more digits, ignored
  Zone,       // Z or z, or an offset: see scan/read_zone.h
  Key,        // as Skip; the bytes it passes are the line's session key
};

struct LayoutPiece {
  PieceKind kind = PieceKind::Byte;
  char byte = 0;  // Byte: the byte itself; Skip: its stop byte, or 0
  bool operator==(const LayoutPiece&) const = default;
};

// A compiled format. Every layout has an hour and a minute; a dated one
// also a day and a month, and perhaps a year.
struct Layout {
  std::array<LayoutPiece, MaxLayoutPieces> pieces{};
  uint8_t pieceCount = 0;  // 1..48
  bool dated = false;      // has a day and a month; otherwise time-only
  bool keyed = false;      // has a Key piece (%k), at most one
  bool operator==(const Layout&) const = default;
};

// Compiles the format at `format`, which ends at a line feed or at the end
// of the string (trailing blanks belong to it). Returns false, leaving
// `layout` in no useful state, for a format that breaks the rules: an
// unknown directive, a '%' at the end, a field (or %k, or %z) given twice, no
// hour or no minute, a date without a day or a month, %I without %p or %p
// without %I, %z without a date, more than 48 pieces, or nothing at all.
bool CompileLayout(const char* format, Layout& layout);

}  // namespace quendrax
