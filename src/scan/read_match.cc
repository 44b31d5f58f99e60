// The backtracking search of a match rule along an event text. Only '*'
// and %t make choices; the other pieces take their bytes or refuse. A rule
// holds at most one duration piece, so at most one %t doubles the ways
// between two stars, and the stars' memory of where they fail keeps the
// whole search polynomial (see read_match.h).

#include "scan/read_match.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "common/numbers.h"

namespace quendrax {

namespace {

struct Search {
  const MatchRule* rule = nullptr;
  const char* text = nullptr;
  // FailsFrom[s]: the first place of the text (an offset) from which star s
  // is known to fail, or SIZE_MAX; only the rule's stars are set.
  std::array<size_t, MaxMatchPieces> FailsFrom;
  int64_t seconds = -1;  // what the duration piece read last
};

// The number of digits at `p`, counted up to `most` + 1, which is enough to
// tell a run that is too long. Reads no byte after a zero.
int DigitRun(const char* p, int most) {
  int count = 0;
  while (count <= most && IsDigit(p[count])) ++count;
  return count;
}

int64_t TwoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

bool TwoDigitsAt(const char* p) { return IsDigit(p[0]) && IsDigit(p[1]); }

// A clock of %t at `p` in the long form (H:MM:SS, H of 1..3 digits) or the
// short one (M:SS or MM:SS): the position after it, with its seconds in
// `value`, or nullptr when that form is not there.
const char* ReadClock(const char* p, bool longForm, int64_t& value) {
  const int most = longForm ? 3 : 2;
  const int digits = DigitRun(p, most);
  if (digits == 0 || digits > most) return nullptr;
  int64_t first = 0;
  for (int k = 0; k < digits; ++k) first = first * 10 + (p[k] - '0');
  const char* q = p + digits;
  if (q[0] != ':' || !TwoDigitsAt(q + 1)) return nullptr;
  const int64_t second = TwoDigits(q + 1);
  if (!longForm) {
    value = first * 60 + second;
    return q + 3;
  }
  if (q[3] != ':' || !TwoDigitsAt(q + 4)) return nullptr;
  value = first * 3600 + second * 60 + TwoDigits(q + 4);
  return q + 6;
}

// The duration of %m (`minutes`) or %s at `p`: digits, then perhaps '.' and
// digits. The position after it, with its seconds in `value`, or nullptr
// when no digit is there.
const char* ReadNumber(const char* p, bool minutes, int64_t& value) {
  if (!IsDigit(*p)) return nullptr;
  // Past the largest duration the digits are still taken, but the whole
  // stops growing, so that nothing overflows.
  int64_t whole = 0;
  for (; IsDigit(*p); ++p) {
    whole = whole * 10 + (*p - '0');
    if (whole > MaxDurationSeconds) whole = MaxDurationSeconds;
  }
  const char* fraction = p;
  if (*p == '.') {
    ++p;
    fraction = p;
    while (IsDigit(*p)) ++p;
  }
  if (!minutes) {
    value = whole;
    return p;
  }
  // The fraction of a minute times 60, as in long multiplication from its
  // last digit: the carry out of the first digit is its whole seconds. No
  // binary fraction, so 0.01666...67 minutes is 1 s and 0.01666...66 is 0.
  int64_t carry = 0;
  for (const char* d = p; d > fraction;) {
    --d;
    carry = ((*d - '0') * 60 + carry) / 10;
  }
  const int64_t total = whole * 60 + carry;
  value = total > MaxDurationSeconds ? MaxDurationSeconds : total;
  return p;
}

bool MatchFrom(Search& s, size_t i, const char* p);

// Star `i` at `p`: the shortest run after which the pieces from i + 1 on
// match.
bool MatchStar(Search& s, size_t i, const char* p) {
  const MatchRule& rule = *s.rule;
  if (i + 1 == rule.pieceCount) return true;  // a last star takes nothing
  size_t& failsFrom = s.FailsFrom[rule.pieces[i].value];
  const MatchPiece next = rule.pieces[i + 1];
  const size_t start = static_cast<size_t>(p - s.text);
  for (size_t at = start; at < failsFrom; ++at) {
    const char* q = s.text + at;
    if (next.kind == MatchPieceKind::Byte) {
      // The rest can match only where its first byte stands.
      q = std::strchr(q, static_cast<char>(next.value));
      if (q == nullptr) break;
      at = static_cast<size_t>(q - s.text);
      if (at >= failsFrom) break;
    }
    if (MatchFrom(s, i + 1, q)) return true;
    if (*q == '\0') break;
  }
  // Every place from `start` on fails, and so from every later one.
  if (start < failsFrom) failsFrom = start;
  return false;
}

// The pieces from `i` on, matched at `p`.
bool MatchFrom(Search& s, size_t i, const char* p) {
  const MatchRule& rule = *s.rule;
  for (; i < rule.pieceCount; ++i) {
    const MatchPiece piece = rule.pieces[i];
    switch (piece.kind) {
      case MatchPieceKind::Byte:
        // Never a zero, so the text's end refuses it.
        if (*p != static_cast<char>(piece.value)) return false;
        ++p;
        break;
      case MatchPieceKind::Star:
        return MatchStar(s, i, p);
      case MatchPieceKind::Clock: {
        int64_t value = 0;
        if (const char* q = ReadClock(p, /*longForm=*/true, value)) {
          s.seconds = value;
          if (MatchFrom(s, i + 1, q)) return true;
        }
        p = ReadClock(p, /*longForm=*/false, value);
        if (p == nullptr) return false;
        s.seconds = value;
        break;
      }
      case MatchPieceKind::Minutes:
      case MatchPieceKind::Seconds:
        p = ReadNumber(p, piece.kind == MatchPieceKind::Minutes, s.seconds);
        if (p == nullptr) return false;
        break;
    }
  }
  return true;
}

}  // namespace

bool ReadMatch(const MatchRule& rule, const char* text, int64_t& seconds) {
  Search s;
  s.rule = &rule;
  s.text = text;
  for (size_t k = 0; k < rule.starCount; ++k) s.FailsFrom[k] = SIZE_MAX;
  // The search ends at its first success, so the duration read last lies
  // on the match found: the duration piece is met again only after
  // backtracking through it.
  const bool matched = MatchFrom(s, 0, text);
  seconds = matched && rule.duration != MatchDuration::None ? s.seconds : -1;
  return matched;
}

int32_t ChooseMatch(const EventTables& tables, int32_t openEvent,
                    const char* text, int64_t& seconds) {
  for (int32_t m = 0; m < tables.MatchCount; ++m) {
    const MatchRule& rule = tables.Matches[static_cast<size_t>(m)];
    if (rule.requiredGraph != NoRequirement &&
        (openEvent < 0 ||
         tables.Events[static_cast<size_t>(openEvent)].graphChar !=
             rule.requiredGraph)) {
      continue;
    }
    if (ReadMatch(rule, text, seconds)) return m;
  }
  seconds = -1;
  return -1;
}

}  // namespace quendrax
