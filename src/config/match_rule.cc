// Compiling a match text: one piece per star, directive and literal byte,
// read from the left with the two escapes of its own ('%' and '\').

#include "config/match_rule.h"

namespace quendrax {

namespace {

bool EndsText(char c) { return c == '\0' || c == '\n'; }

// The duration piece of a '%' directive, or Byte for one that is none.
MatchPieceKind DurationPiece(char directive, MatchDuration& duration) {
  switch (directive) {
    case 't':
      duration = MatchDuration::Clock;
      return MatchPieceKind::Clock;
    case 'm':
      duration = MatchDuration::Minutes;
      return MatchPieceKind::Minutes;
    case 's':
      duration = MatchDuration::Seconds;
      return MatchPieceKind::Seconds;
    default:
      return MatchPieceKind::Byte;
  }
}

}  // namespace

bool CompileMatch(const char* text, MatchRule& rule) {
  rule = MatchRule{};
  const char* p = text;
  while (!EndsText(*p)) {
    if (rule.pieceCount == MaxMatchPieces) return false;
    MatchPiece piece;
    if (*p == '*') {
      piece = {MatchPieceKind::Star, rule.starCount++};
      ++p;
    } else if (*p == '%') {
      const char directive = p[1];
      if (EndsText(directive)) return false;  // a '%' at the end
      p += 2;
      if (directive == '%') {
        piece = {MatchPieceKind::Byte, '%'};
      } else {
        MatchDuration duration = MatchDuration::None;
        const MatchPieceKind kind = DurationPiece(directive, duration);
        if (kind == MatchPieceKind::Byte) return false;  // unknown directive
        if (rule.duration != MatchDuration::None) return false;  // a second
        rule.duration = duration;
        piece = {kind, 0};
      }
    } else if (*p == '\\') {
      const char next = p[1];
      if (EndsText(next)) return false;  // a '\' at the end
      if (next == '*' || next == '\\') {
        piece = {MatchPieceKind::Byte, static_cast<uint8_t>(next)};
        p += 2;
      } else {
        // A backslash before any other byte is itself; that byte is read
        // afresh, so "\%t" is a backslash and a duration.
        piece = {MatchPieceKind::Byte, '\\'};
        ++p;
      }
    } else {
      piece = {MatchPieceKind::Byte, static_cast<uint8_t>(*p)};
      ++p;
    }
    rule.pieces[rule.pieceCount++] = piece;
  }
  return rule.pieceCount != 0;
}

}  // namespace quendrax
