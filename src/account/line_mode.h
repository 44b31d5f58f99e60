// Accounting of lines that are not one telephone line's events in turn: the
// sessions of line mode, each key of a log file with an interval of its
// own, and calls whose length a line gives at their end.
//
// In line mode a busy event's interval is counted per key into its event's
// counters, while an idle one only frees the key. What was observed, from
// a file's first dated line over its lines that report an event to its
// last dated line, counts as the lines' capacity; after the last log the
// capacity that no busy event used becomes the idle event's time.
//
//   StartLineMode(account, lines, keyed);
//   per file: StartLogFile(account); ... per line: NoteDatedLine(account, at);
//     LineTarget target = TargetOf(account, key);
//     int32_t open = OpenEventOf(account, target);   // for the requirement
//     ReportEvent(account, target, at, event);   or  ReportCall(...)
//   EndLogFile(account, lastStamp);
//   after the last: AddIdleTime(account);
#pragma once

#include <cstdint>

#include "account/interval.h"
#include "account/sessions.h"
#include "common/log_time.h"

namespace quendrax {

// Turns line mode on for `lines` lines (1..255); `keyed` when the
// configuration reads a session key from the lines, so that a file's
// observed time stands for `lines` lines, not one. After StartAccounting.
void StartLineMode(AccountState& account, int32_t lines, bool keyed);

// Marks `account` as taking lines through ReportEvent and ReportCall (line
// mode or match= lines); after StartAccounting.
void TakeLinesOneByOne(AccountState& account);

// Where a line's event goes: in line mode its key's session (`place` is
// NoSession while the key has none), else the one open interval.
struct LineTarget {
  SessionKey key;
  int32_t place = NoSession;
};

// The target of a line with the session key of `length` bytes at `key`,
// which lies in a log line with its spare bytes (see SetKeyOfLine).
LineTarget TargetOf(AccountState& account, const char* key,
                    int32_t length);

// The event open for `target` (NoEvent when none is), against which a
// pattern's requirement is tested.
int32_t OpenEventOf(const AccountState& account, const LineTarget& target);

// Line mode: a new log file begins; its sessions are none.
void StartLogFile(AccountState& account);

// Line mode: a line of the file gave the moment `at` (a header or a
// timestamp); the first one is the file's first moment.
void NoteDatedLine(AccountState& account, const LogTime& at);

// A line stamped `at` reports `event` for `target`: if that is not the
// event open there, the open interval is counted up to `at` and one for
// `event` opens at `at`. In line mode the line also extends the observed
// time, and a key without a session enters the table (the oldest session
// making room, counted up to `at`, when 1024 are held).
void ReportEvent(AccountState& account, LineTarget& target, const LogTime& at,
                 int32_t event);

// A line stamped `at` reports a call of `event` that lasted `seconds`
// (0..2147483647) and ended at `at`: `event` is reported at `at` less the
// call's length, as if by a line then, except that an interval open since
// after that moment keeps its start (and counts nothing); then the call is
// over at `at`: the idle event is reported there, or, without an idle
// event, the interval is closed. Returns the start of the call's interval.
LogTime ReportCall(AccountState& account, LineTarget& target, const LogTime& at,
                   int32_t event, int64_t seconds);

// Line mode: the file's last dated line was `last`: the observed time runs
// up to it from the file's last line that reported an event (a file in
// which none did is not observed), and every session is counted up to it
// and closed.
void EndLogFile(AccountState& account, const LogTime& last);

// Line mode, after the last log: each half hour's capacity that the busy
// events did not use is added to the idle event's counter, if there is an
// idle event.
void AddIdleTime(AccountState& account);

}  // namespace quendrax
