// Compiling a layout format. Each directive, each run of blanks and each
// ordinary byte becomes one piece; %T, %R and %F become the pieces they
// stand for. The fields a format holds are collected as bits so that a
// field given twice, and the combinations a layout needs, are seen at once.

#include "config/layout.h"

#include "common/numbers.h"

namespace quendrax {

namespace {

enum Field : uint32_t {
  DayField = 1u << 0,
  MonthField = 1u << 1,
  YearField = 1u << 2,
  HourField = 1u << 3,
  MinuteField = 1u << 4,
  SecondField = 1u << 5,
  AmPmField = 1u << 6,
  WeekdayField = 1u << 7,
  Hour12Mark = 1u << 8,  // the hour is %I
  KeyField = 1u << 9,
  ZoneField = 1u << 10,
};

bool EndsFormat(char c) { return c == '\0' || c == '\n'; }

struct Compiler {
  Layout& layout;
  uint32_t fields = 0;
  bool broken = false;

  void Add(PieceKind kind, char byte = 0) {
    if (layout.pieceCount == MaxLayoutPieces) {
      broken = true;
      return;
    }
    layout.pieces[layout.pieceCount++] = LayoutPiece{kind, byte};
  }

  // A piece that fills `field`, which may appear only once.
  void AddField(PieceKind kind, uint32_t field) {
    if ((fields & field) != 0) broken = true;
    fields |= field;
    Add(kind);
  }
};

}  // namespace

bool CompileLayout(const char* format, Layout& layout) {
  layout = Layout{};
  Compiler c{layout};
  const char* p = format;
  while (!EndsFormat(*p) && !c.broken) {
    if (IsBlankOrTab(*p)) {
      while (IsBlankOrTab(*p)) ++p;
      c.Add(PieceKind::Blanks);
      continue;
    }
    if (*p != '%') {
      c.Add(PieceKind::Byte, *p++);
      continue;
    }
    const char directive = p[1];
    if (EndsFormat(directive)) return false;  // a '%' at the end
    p += 2;
    switch (directive) {
      case 'd':
      case 'e':
        c.AddField(PieceKind::Day, DayField);
        break;
      case 'm':
        c.AddField(PieceKind::Month, MonthField);
        break;
      case 'b':
        c.AddField(PieceKind::MonthName, MonthField);
        break;
      case 'y':
        c.AddField(PieceKind::Year2, YearField);
        break;
      case 'Y':
        c.AddField(PieceKind::Year4, YearField);
        break;
      case 'H':
        c.AddField(PieceKind::Hour, HourField);
        break;
      case 'I':
        c.AddField(PieceKind::Hour12, HourField);
        c.fields |= Hour12Mark;
        break;
      case 'M':
        c.AddField(PieceKind::Minute, MinuteField);
        break;
      case 'S':
        c.AddField(PieceKind::Second, SecondField);
        break;
      case 'p':
        c.AddField(PieceKind::AmPm, AmPmField);
        break;
      case 'a':
        c.AddField(PieceKind::Weekday, WeekdayField);
        break;
      case 'L':
        c.Add(PieceKind::Fraction);
        break;
      case 'z':
        c.AddField(PieceKind::Zone, ZoneField);
        break;
      case 'T':
      case 'R':
        c.AddField(PieceKind::Hour, HourField);
        c.Add(PieceKind::Byte, ':');
        c.AddField(PieceKind::Minute, MinuteField);
        if (directive == 'T') {
          c.Add(PieceKind::Byte, ':');
          c.AddField(PieceKind::Second, SecondField);
        }
        break;
      case 'F':
        c.AddField(PieceKind::Year4, YearField);
        c.Add(PieceKind::Byte, '-');
        c.AddField(PieceKind::Month, MonthField);
        c.Add(PieceKind::Byte, '-');
        c.AddField(PieceKind::Day, DayField);
        break;
      case '^':
      case 'k': {
        // The skip stops early at the next byte of the format when that is
        // one that matches itself, so "[%^]" ends at the bracket. The key
        // is read by the same rules.
        const char next = *p;
        const bool ordinary =
            !EndsFormat(next) && !IsBlankOrTab(next) && next != '%';
        const char stop = ordinary ? next : '\0';
        if (directive == '^') {
          c.Add(PieceKind::Skip, stop);
        } else {
          if ((c.fields & KeyField) != 0) return false;  // a second key
          c.fields |= KeyField;
          c.Add(PieceKind::Key, stop);
        }
        break;
      }
      case '%':
        c.Add(PieceKind::Byte, '%');
        break;
      default:
        return false;  // an unknown directive
    }
  }
  if (c.broken || layout.pieceCount == 0) return false;

  const uint32_t f = c.fields;
  if ((f & HourField) == 0 || (f & MinuteField) == 0) return false;
  if (((f & Hour12Mark) != 0) != ((f & AmPmField) != 0)) return false;
  const uint32_t date = f & (DayField | MonthField | YearField);
  if (date != 0 &&
      (date & (DayField | MonthField)) != (DayField | MonthField)) {
    return false;
  }
  // A zone is applied to a date and time together: a time alone, on the
  // local date already known, cannot be moved across midnight soundly.
  if (date == 0 && (f & ZoneField) != 0) return false;
  layout.dated = date != 0;
  layout.keyed = (f & KeyField) != 0;
  return true;
}

}  // namespace quendrax
