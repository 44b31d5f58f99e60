// Matching the rules of "match=" lines (config/match_rule.h) against a
// line's event text, and the choice among them. They are tried only for a
// line whose text no ordinary pattern is chosen for.
//
//   int64_t seconds = -1;
//   const int32_t m = ChooseMatch(tables, openEvent, text, seconds);
//   if (m >= 0) { /* rule m reports tables.Matches[m].event, seconds >= 0
//                    when the rule read a duration */ }
//
// A rule matches from the first byte of the text; what follows the match is
// not looked at. The search is a backtracking one in a fixed order: each '*'
// takes the shortest run after which the rest of the rule matches, the
// earlier stars before the later ones; %t tries H:MM:SS before M:SS. A '*'
// that has failed from some place of the text fails from every later place
// too, so each star remembers the first place from which it is known to
// fail, and each place is tried at most once per star: the time grows with
// the pieces times the text's length, whatever the rule.
#pragma once

#include <cstdint>

#include "config/event_tables.h"
#include "config/match_rule.h"

namespace quendrax {

// The largest duration read: every longer one counts as this many seconds.
inline constexpr int64_t MaxDurationSeconds = 2147483647;

// True when `rule` matches the zero-terminated `text` from its first byte.
// `seconds` is then the duration that the rule's duration piece read on the
// match found (0..MaxDurationSeconds), or -1 when the rule has none; on
// false it is -1. Durations:
// - %t: H:MM:SS with H of 1..3 digits (H*3600 + MM*60 + SS), else M:SS or
//   MM:SS (M*60 + SS); a run of more digits before the first ':' than the
//   form allows does not match it; MM and SS are exactly two digits, not
//   range-checked.
// - %m: one or more digits, then perhaps '.' and any digits ("12." takes the
//   dot): the minutes times 60, exactly, the fraction of a second dropped.
// - %s: the same digits, in seconds; the fraction is dropped.
// Reads no byte after the terminating zero.
bool ReadMatch(const MatchRule& rule, const char* text, int64_t& seconds);

// The index of the first rule of tables.Matches (of MatchCount, in file
// order) that may be chosen while `openEvent` is open and matches `text`,
// with `seconds` as ReadMatch gives it; -1, and `seconds` -1, when none is.
// A rule with NoRequirement may always be chosen; any other only while an
// event is open (openEvent >= 0, an index into Events) whose graphChar is
// its requiredGraph.
int32_t ChooseMatch(const EventTables& tables, int32_t openEvent,
                    const char* text, int64_t& seconds);

}  // namespace quendrax
