// A second, plain reading of "lines=" and "match=" lines for the fuzz
// targets: the columns of a match line and its match text read straight
// from the line, the text's pieces listed without a piece table, and the
// matching done by filling a table of every (piece, place) pair from the
// end rather than by a search, with %m's seconds found by comparing the
// fraction with c/60 digit by digit. It knows only the rules a sysop is
// told, so the compiled rules and their matcher can be held to it.
//
//   std::vector<fuzz::ReferencePiece> pieces;
//   if (fuzz::ReferenceMatchText(text, pieces)) {
//     int64_t seconds;
//     bool matched = fuzz::ReferenceMatch(pieces, eventText, seconds);
//   }
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quendrax::fuzz {

// One piece of a match text: `kind` is 'b' (the byte `byte`), '*', 't',
// 'm' or 's'.
struct ReferencePiece {
  char kind = 'b';
  char byte = 0;
};

namespace reference {

inline bool BlankOrTab(char c) { return c == ' ' || c == '\t'; }
inline bool Digit(char c) { return c >= '0' && c <= '9'; }
inline bool HexDigit(char c) {
  return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr int64_t Most = 2147483647;

// The digits at `p` as a number, capped at Most; `p` moves past them.
inline int64_t Whole(const std::string& s, size_t& p) {
  int64_t value = 0;
  for (; p < s.size() && Digit(s[p]); ++p) {
    value = value * 10 + (s[p] - '0');
    if (value > Most) value = Most;
  }
  return value;
}

// True if 0.`digits` >= c / 60: the decimal digits of c / 60 by long
// division, compared one by one.
inline bool AtLeast(const std::string& digits, int c) {
  int remainder = c;
  for (char d : digits) {
    remainder *= 10;
    const int e = remainder / 60;
    remainder %= 60;
    if (d - '0' != e) return d - '0' > e;
  }
  return remainder == 0;  // what is left of c / 60 against zeros
}

// A %t clock at `p`, of the long form or the short one: its end and value.
inline bool Clock(const std::string& s, size_t p, bool longForm, size_t& end,
                  int64_t& value) {
  size_t q = p;
  while (q < s.size() && Digit(s[q])) ++q;
  const size_t run = q - p;
  if (run < 1 || run > (longForm ? 3u : 2u)) return false;
  const int parts = longForm ? 2 : 1;
  value = std::stoll(s.substr(p, run));
  for (int k = 0; k < parts; ++k) {
    if (q + 2 >= s.size() || s[q] != ':' || !Digit(s[q + 1]) ||
        !Digit(s[q + 2])) {
      return false;
    }
    value = value * 60 + (s[q + 1] - '0') * 10 + (s[q + 2] - '0');
    q += 3;
  }
  end = q;
  return true;
}

// A %m (`minutes`) or %s number at `p`: its end and seconds.
inline bool Number(const std::string& s, size_t p, bool minutes, size_t& end,
                   int64_t& value) {
  if (p >= s.size() || !Digit(s[p])) return false;
  size_t q = p;
  const int64_t whole = Whole(s, q);
  std::string fraction;
  if (q < s.size() && s[q] == '.') {
    for (++q; q < s.size() && Digit(s[q]); ++q) fraction += s[q];
  }
  end = q;
  if (!minutes) {
    value = whole;
    return true;
  }
  int c = 0;
  while (c < 59 && AtLeast(fraction, c + 1)) ++c;
  value = whole * 60 + c;
  if (value > Most) value = Most;
  return true;
}

}  // namespace reference

// The number of a "lines=" line's value (what follows the key), when it is
// a good one.
inline bool ReferenceLineCount(const std::string& value, int32_t& lines) {
  std::string s = value.substr(0, value.find('\n'));
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = s.find_last_not_of(" \t");
  s = s.substr(first, last - first + 1);
  if (s.find_first_not_of("0123456789") != std::string::npos) return false;
  const size_t nonZero = s.find_first_not_of('0');
  if (nonZero == std::string::npos || s.size() - nonZero > 3) return false;
  lines = std::stoi(s.substr(nonZero));
  return lines >= 1 && lines <= 255;
}

// The columns of a "match=" line after its key, read as those of an event
// line: false for the three faults; otherwise the graph character, the
// requirement column and the text (to the line feed or the end).
inline bool ReferenceMatchColumns(const std::string& columns, char& graph,
                                  char& requirement, std::string& text) {
  using reference::BlankOrTab;
  if (columns.size() < 3) return false;
  size_t p = 2;
  while (p < columns.size() && BlankOrTab(columns[p])) ++p;
  if (p == columns.size() || !reference::HexDigit(columns[p])) return false;
  const size_t colourEnd = columns.find_first_of(" \t\n", p);
  if (colourEnd == std::string::npos) return false;
  size_t name = colourEnd;
  while (name < columns.size() && BlankOrTab(columns[name])) ++name;
  const size_t nameEnd = columns.find_first_of(" \t\n", name);
  if (nameEnd == std::string::npos) return false;
  size_t start = nameEnd + 1;
  while (start < columns.size() && BlankOrTab(columns[start])) ++start;
  text = columns.substr(start);
  text = text.substr(0, text.find('\n'));
  graph = columns[0];
  requirement = columns[1];
  return true;
}

// The pieces of a match text (without its line feed), or false for a text
// that breaks the rules.
inline bool ReferenceMatchText(const std::string& text,
                               std::vector<ReferencePiece>& pieces) {
  pieces.clear();
  int durations = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '*') {
      pieces.push_back({'*', 0});
    } else if (c == '%') {
      if (next == '%') {
        pieces.push_back({'b', '%'});
      } else if (next != '\0' && std::strchr("tms", next) != nullptr) {
        pieces.push_back({next, 0});
        ++durations;
      } else {
        return false;
      }
      ++i;
    } else if (c == '\\') {
      if (next == '\0') return false;
      if (next == '*' || next == '\\') ++i;
      pieces.push_back({'b', next == '*' || next == '\\' ? next : '\\'});
    } else {
      pieces.push_back({'b', c});
    }
  }
  return !pieces.empty() && durations <= 1 && pieces.size() <= 128;
}

// Whether `pieces` match `line` from its first byte (what follows is not
// looked at), and the seconds of the duration read on the match the
// search order finds (-1 without one, or without a match). The table
// Rest[i][p]: the pieces from i on match at place p.
inline bool ReferenceMatch(const std::vector<ReferencePiece>& pieces,
                           const std::string& line, int64_t& seconds) {
  using namespace reference;
  seconds = -1;
  const size_t m = pieces.size();
  const size_t n = line.size();
  std::vector<std::vector<char>> Rest(m + 1, std::vector<char>(n + 1, 0));
  for (size_t p = 0; p <= n; ++p) Rest[m][p] = 1;
  for (size_t i = m; i-- > 0;) {
    const ReferencePiece piece = pieces[i];
    for (size_t p = n + 1; p-- > 0;) {
      size_t end = 0;
      int64_t value = 0;
      bool ok = false;
      switch (piece.kind) {
        case 'b':
          ok = p < n && line[p] == piece.byte && Rest[i + 1][p + 1];
          break;
        case '*':
          ok = Rest[i + 1][p] || (p < n && Rest[i][p + 1]);
          break;
        case 't':
          ok = (Clock(line, p, true, end, value) && Rest[i + 1][end]) ||
               (Clock(line, p, false, end, value) && Rest[i + 1][end]);
          break;
        default:
          ok = Number(line, p, piece.kind == 'm', end, value) &&
               Rest[i + 1][end];
          break;
      }
      Rest[i][p] = ok;
    }
  }
  if (!Rest[0][0]) return false;
  // The search order along the table: each star the shortest run, the
  // long clock before the short one.
  size_t p = 0;
  for (size_t i = 0; i < m; ++i) {
    const ReferencePiece piece = pieces[i];
    size_t end = 0;
    int64_t value = 0;
    switch (piece.kind) {
      case 'b':
        ++p;
        break;
      case '*':
        while (!Rest[i + 1][p]) ++p;
        break;
      case 't':
        if (!(Clock(line, p, true, end, value) && Rest[i + 1][end])) {
          Clock(line, p, false, end, value);
        }
        p = end;
        seconds = value;
        break;
      default:
        Number(line, p, piece.kind == 'm', end, value);
        p = end;
        seconds = value;
        break;
    }
  }
  return true;
}

}  // namespace quendrax::fuzz
