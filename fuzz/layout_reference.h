// A second, plain reading of layout formats for the fuzz targets: the
// format text itself is walked along the line, directive by directive, with
// %T, %R and %F read as the formats they stand for, and no piece table. It
// knows only the rules a sysop is told, so the compiled layouts and their
// matcher can be held to it.
//
//   fuzz::ReferenceFormat f;
//   if (fuzz::CheckFormat("%^ %d %b %T [%^] ", f)) ...
//   fuzz::ReferenceStamp s;
//   if (fuzz::MatchFormat(f.text, line, s)) ... s.hour, s.text ...
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace quendrax::fuzz {

struct ReferenceFormat {
  std::string text;  // the format, without its line feed
  bool dated = false;
};

struct ReferenceStamp {
  int year = -1;  // since 1900, or -1 when the line has none
  int month = 0;  // 0..11
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  size_t text = 0;  // offset of the event text in the line
  size_t keyStart = 0;   // the bytes %k passed: offset and length
  size_t keyLength = 0;
  bool zoned = false;  // %z read a zone: `zoneMinutes` east of UTC
  int zoneMinutes = 0;
};

namespace reference {

inline bool Blank(char c) { return c == ' ' || c == '\t'; }

inline const char* Expansion(char directive) {
  switch (directive) {
    case 'T':
      return "%H:%M:%S";
    case 'R':
      return "%H:%M";
    case 'F':
      return "%Y-%m-%d";
  }
  return nullptr;
}

// The field a directive fills, as a letter shared by its spellings, or 0.
inline char FieldOf(char directive) {
  switch (directive) {
    case 'd':
    case 'e':
      return 'd';
    case 'm':
    case 'b':
      return 'm';
    case 'y':
    case 'Y':
      return 'y';
    case 'H':
    case 'I':
      return 'H';
    case 'M':
    case 'S':
    case 'p':
    case 'a':
    case 'k':  // the session key: not a field, but one to a layout
    case 'z':  // the zone: one to a layout
      return directive;
  }
  return 0;
}

inline bool Known(char directive) {
  return FieldOf(directive) != 0 || Expansion(directive) != nullptr ||
         std::strchr("L^%", directive) != nullptr;
}

struct Walk {
  std::string fields;  // one letter per field met
  bool twelveHour = false;
  int pieces = 0;
  bool ok = true;

  void Format(const std::string& f) {
    for (size_t i = 0; i < f.size() && ok;) {
      if (Blank(f[i])) {
        while (i < f.size() && Blank(f[i])) ++i;
        ++pieces;
      } else if (f[i] != '%') {
        ++i;
        ++pieces;
      } else if (i + 1 == f.size() || !Known(f[i + 1])) {
        ok = false;
      } else {
        const char d = f[i + 1];
        i += 2;
        if (const char* e = Expansion(d)) {
          Format(e);
          continue;
        }
        ++pieces;
        if (const char field = FieldOf(d)) {
          if (fields.find(field) != std::string::npos) ok = false;
          fields += field;
          if (d == 'I') twelveHour = true;
        }
      }
    }
  }
  bool Has(char field) const { return fields.find(field) != std::string::npos; }
};

}  // namespace reference

// Checks `line` (a "layout=" line's format, up to its line feed) against the
// rules; true for a well-formed format, with `format` filled.
inline bool CheckFormat(const std::string& line, ReferenceFormat& format) {
  format.text = line.substr(0, line.find('\n'));
  reference::Walk w;
  w.Format(format.text);
  if (!w.ok || format.text.empty() || w.pieces > 48) return false;
  if (!w.Has('H') || !w.Has('M')) return false;
  if (w.twelveHour != w.Has('p')) return false;
  const bool anyDate = w.Has('d') || w.Has('m') || w.Has('y');
  if (anyDate && !(w.Has('d') && w.Has('m'))) return false;
  if (!anyDate && w.Has('z')) return false;
  format.dated = anyDate;
  return true;
}

namespace reference {

struct Match {
  const char* line = nullptr;
  size_t at = 0;
  ReferenceStamp stamp;
  int hour12 = -1;
  bool pm = false;

  char Here() const { return line[at]; }

  // `least` to `most` digits, greedily, within [lo, hi].
  bool Number(int least, int most, int lo, int hi, int& out) {
    int value = 0;
    int count = 0;
    while (count < most && line[at] >= '0' && line[at] <= '9') {
      value = value * 10 + (line[at] - '0');
      ++at;
      ++count;
    }
    out = value;
    return count >= least && value >= lo && value <= hi;
  }

  bool Name(const char* const* names, int count, int& index) {
    if (line[at] == '\0' || line[at + 1] == '\0' || line[at + 2] == '\0') {
      return false;
    }
    for (int n = 0; n < count; ++n) {
      bool same = true;
      for (size_t k = 0; k < 3; ++k) {
        const char c = line[at + k];
        const char lower = names[n][k];
        same = same && (c == lower || c == lower - 'a' + 'A');
      }
      if (same) {
        index = n;
        at += 3;
        return true;
      }
    }
    return false;
  }

  bool Directive(char d, char next) {
    static const char* const Months[] = {"jan", "feb", "mar", "apr",
                                         "may", "jun", "jul", "aug",
                                         "sep", "oct", "nov", "dec"};
    static const char* const Days[] = {"sun", "mon", "tue", "wed",
                                       "thu", "fri", "sat"};
    int v = 0;
    switch (d) {
      case 'd':
      case 'e':
        return Number(1, 2, 1, 31, stamp.day);
      case 'm':
        if (!Number(1, 2, 1, 12, v)) return false;
        stamp.month = v - 1;
        return true;
      case 'b':
        return Name(Months, 12, stamp.month);
      case 'y':
        if (!Number(2, 2, 0, 99, v)) return false;
        stamp.year = v <= 79 ? 100 + v : v;
        return true;
      case 'Y':
        if (!Number(4, 4, 1980, 2099, v)) return false;
        stamp.year = v - 1900;
        return true;
      case 'H':
        return Number(1, 2, 0, 23, stamp.hour);
      case 'I':
        return Number(1, 2, 1, 12, hour12);
      case 'M':
        return Number(2, 2, 0, 59, stamp.minute);
      case 'S':
        return Number(2, 2, 0, 59, stamp.second);
      case 'p':
        if (Here() == 'a' || Here() == 'A') {
          pm = false;
        } else if (Here() == 'p' || Here() == 'P') {
          pm = true;
        } else {
          return false;
        }
        ++at;
        if (Here() == 'm' || Here() == 'M') ++at;
        return true;
      case 'a':
        return Name(Days, 7, v);
      case 'L': {
        const size_t start = at;
        while (Here() >= '0' && Here() <= '9') ++at;
        return at > start;
      }
      case 'z': {
        if (Here() == 'Z' || Here() == 'z') {
          ++at;
          stamp.zoned = true;
          stamp.zoneMinutes = 0;
          return true;
        }
        if (Here() != '+' && Here() != '-') return false;
        const int sign = Here() == '-' ? -1 : 1;
        ++at;
        int hours = 0;
        int minutes = 0;
        if (!Number(2, 2, 0, 14, hours)) return false;
        if (Here() == ':') {
          ++at;
          if (!Number(2, 2, 0, 59, minutes)) return false;
        } else if (Here() >= '0' && Here() <= '9') {
          if (!Number(2, 2, 0, 59, minutes)) return false;
        }
        if (hours * 60 + minutes > 14 * 60) return false;
        stamp.zoned = true;
        stamp.zoneMinutes = sign * (hours * 60 + minutes);
        return true;
      }
      case '^':
      case 'k': {
        const size_t start = at;
        const bool stops = next != '\0' && !Blank(next) && next != '%';
        while (Here() != '\0' && Here() != '\n' && !Blank(Here()) &&
               !(stops && Here() == next)) {
          ++at;
        }
        if (d == 'k') {
          stamp.keyStart = start;
          stamp.keyLength = at - start;
        }
        return true;
      }
      case '%':
        if (Here() != '%') return false;
        ++at;
        return true;
    }
    return false;
  }

  bool Format(const std::string& f) {
    for (size_t i = 0; i < f.size();) {
      if (Blank(f[i])) {
        while (i < f.size() && Blank(f[i])) ++i;
        while (Blank(Here())) ++at;
      } else if (f[i] != '%') {
        if (Here() != f[i]) return false;
        ++at;
        ++i;
      } else {
        const char d = f[i + 1];
        i += 2;
        if (const char* e = Expansion(d)) {
          if (!Format(e)) return false;
        } else if (!Directive(d, i < f.size() ? f[i] : '\0')) {
          return false;
        }
      }
    }
    return true;
  }
};

}  // namespace reference

// True when the well-formed `format` matches the start of the zero-
// terminated `line`; then `stamp` holds what it read.
inline bool MatchFormat(const std::string& format, const char* line,
                        ReferenceStamp& stamp) {
  reference::Match m;
  m.line = line;
  if (!m.Format(format)) return false;
  if (m.hour12 >= 0)
    m.stamp.hour = (m.hour12 == 12 ? 0 : m.hour12) + (m.pm ? 12 : 0);
  while (reference::Blank(m.Here())) ++m.at;
  m.stamp.text = m.at;
  stamp = m.stamp;
  return true;
}

}  // namespace quendrax::fuzz
