// The match texts of "match=" lines, such as "* on-line at" for a caller
// line "John Doe on-line at 2400 BPS", or "Connect time %m minutes." for
// pppd's "Connect time 0.6 minutes.": patterns that may skip bytes with '*'
// and read how long a call lasted. A text is compiled once into a table of
// pieces; the scan tries it on the event text from its first byte (see
// scan/read_match.h).
//
//   MatchRule rule;
//   if (!CompileMatch("##### fax * time=%t", rule)) { /* a faulty line */ }
//
// The pieces of a match text:
//   *            any run of bytes, also none
//   %t           a duration H:MM:SS (H of 1..3 digits), or M:SS or MM:SS
//   %m           a duration in minutes: digits, perhaps '.' and digits
//   %s           a duration in seconds: digits, perhaps '.' and digits
//   %% \* \\     the byte '%', '*' or '\'
//   any other    itself, exactly, case counted; a '\' before any other byte
//                is a '\' (so "\n" is a backslash and an n)
#pragma once

#include <array>
#include <cstdint>

namespace quendrax {

// A configuration line holds at most 127 bytes, so no match text read from
// one has more pieces than this.
inline constexpr int32_t MaxMatchPieces = 128;

enum class MatchPieceKind : uint8_t {
  Byte,     // `value` itself
  Star,     // any run of bytes, the shortest after which the rest matches
  Clock,    // %t
  Minutes,  // %m
  Seconds,  // %s
};

// Which duration a rule reads, if any: at most one piece of a rule does.
enum class MatchDuration : uint8_t { None, Clock, Minutes, Seconds };

struct MatchPiece {
  MatchPieceKind kind = MatchPieceKind::Byte;
  // Byte: the byte, never a zero or a line feed; Star: its number among
  // the rule's stars, 0 for the first; otherwise 0.
  uint8_t value = 0;
  bool operator==(const MatchPiece&) const = default;
};

// A compiled match text, with the event it reports and the requirement of
// its line's column 2 (filled in by the configuration reader).
struct MatchRule {
  std::array<MatchPiece, MaxMatchPieces> pieces{};
  uint8_t pieceCount = 0;  // 1..128
  uint8_t starCount = 0;   // Star pieces among them
  MatchDuration duration = MatchDuration::None;
  uint8_t event = 0;             // index into Events
  uint8_t requiredGraph = 0xFF;  // NoRequirement, or the open event's graphChar
  bool operator==(const MatchRule&) const = default;
};

// Compiles the match text at `text`, which ends at a line feed or at the
// end of the string (trailing blanks belong to it), into `rule`'s pieces,
// pieceCount, starCount and duration; `event` and `requiredGraph` are left
// at their defaults. Returns false, leaving `rule` in no useful state, for a
// text that breaks the rules: an unknown '%' directive, a second duration,
// a '%' or a '\' at the end, an empty text, or more than 128 pieces.
bool CompileMatch(const char* text, MatchRule& rule);

}  // namespace quendrax
