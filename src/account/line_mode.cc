// Line mode and calls with a length. Every interval is counted by
// CountInterval, the /l limit included, as the one open interval is.

#include "account/line_mode.h"

#include <algorithm>
#include <cassert>

#include "account/step_hour.h"

namespace quendrax {

namespace {

bool IsBusy(const AccountState& account, int32_t event) {
  return event != NoEvent && !account.idle[static_cast<size_t>(event)];
}

// Counts the interval of `event` from `start` to `end`: always outside
// line mode, only for a busy event in it.
void CountOpen(AccountState& account, int32_t event, const LogTime& start,
               const LogTime& end) {
  if (event == NoEvent) return;
  if (account.line.on && !IsBusy(account, event)) return;
  CountInterval(start, end, account.MaxIntervalHours,
                *account.counters[static_cast<size_t>(event)]);
}

// The observed time of the file runs on to `at`, a line that reports an
// event.
void Observe(AccountState& account, const LogTime& at) {
  LineState& line = account.line;
  NoteDatedLine(account, at);
  CountInterval(line.observedTo, at, account.MaxIntervalHours, line.observed);
  line.observedTo = at;
  line.fileReported = true;
}

// The key of `target` gets a session, opened for `event` at `start`, the
// oldest session being counted up to `at` and closed if the table is full.
void EnterSession(AccountState& account, LineTarget& target, int32_t event,
                  const LogTime& start, const LogTime& at) {
  LineState& line = account.line;
  SessionTable& table = line.table;
  if (table.count == MaxSessions) {
    const int32_t oldest = table.oldest;
    const Session& s = table.sessions[static_cast<size_t>(oldest)];
    CountOpen(account, s.event, s.start, at);
    if (IsBusy(account, s.event)) --line.busy;
    RemoveSession(table, oldest);
  }
  target.place = AddSession(table, target.key);
  Session& s = table.sessions[static_cast<size_t>(target.place)];
  s.event = event;
  s.start = start;
  if (IsBusy(account, event)) ++line.busy;
}

// The open interval of `target`, which has one: its event and start.
struct Open {
  int32_t& event;
  LogTime& start;
};

Open OpenOf(AccountState& account, const LineTarget& target) {
  if (!account.line.on) {
    return {account.OpenInterval.event, account.OpenInterval.start};
  }
  Session& s = account.line.table.sessions[static_cast<size_t>(target.place)];
  return {s.event, s.start};
}

// Counts what is open for `target` up to `at` and opens `event` there.
void Change(AccountState& account, const LineTarget& target, int32_t event,
            const LogTime& at) {
  Open open = OpenOf(account, target);
  if (open.event == event) return;
  CountOpen(account, open.event, open.start, at);
  if (account.line.on) {
    account.line.busy +=
        int32_t{IsBusy(account, event)} - int32_t{IsBusy(account, open.event)};
  }
  open.event = event;
  open.start = at;
}

// Counts what is open for `target` up to `at` and leaves nothing open.
void Close(AccountState& account, LineTarget& target, const LogTime& at) {
  Open open = OpenOf(account, target);
  CountOpen(account, open.event, open.start, at);
  if (!account.line.on) {
    open.event = NoEvent;
    return;
  }
  if (IsBusy(account, open.event)) --account.line.busy;
  RemoveSession(account.line.table, target.place);
  target.place = NoSession;
}

void NotePeak(LineState& line, int32_t busy) {
  line.Peak = std::max(line.Peak, busy);
}

}  // namespace

void StartLineMode(AccountState& account, int32_t lines, bool keyed) {
  assert(lines >= 1 && lines <= 255);
  LineState& line = account.line;
  line = LineState{};
  line.on = true;
  line.lines = lines;
  line.capacity = keyed ? lines : 1;
  ClearSessions(line.table);
  account.special = true;
}

void TakeLinesOneByOne(AccountState& account) { account.special = true; }

LineTarget TargetOf(AccountState& account, const char* key,
                    int32_t length) {
  LineTarget target;
  if (!account.line.on) return target;
  SetKeyOfLine(target.key, key, length);
  target.place = FindSession(account.line.table, target.key);
  return target;
}

int32_t OpenEventOf(const AccountState& account, const LineTarget& target) {
  if (!account.line.on) return account.OpenInterval.event;
  if (target.place == NoSession) return NoEvent;
  return account.line.table.sessions[static_cast<size_t>(target.place)].event;
}

void StartLogFile(AccountState& account) {
  LineState& line = account.line;
  line.fileDated = false;
  line.fileReported = false;
  line.busy = 0;
  ClearSessions(line.table);
}

void NoteDatedLine(AccountState& account, const LogTime& at) {
  LineState& line = account.line;
  if (line.fileDated) return;
  line.fileDated = true;
  line.fileFirst = at;
  line.observedTo = at;
}

void ReportEvent(AccountState& account, LineTarget& target, const LogTime& at,
                 int32_t event) {
  if (!account.line.on) {
    Change(account, target, event, at);
    return;
  }
  Observe(account, at);
  if (target.place == NoSession) {
    EnterSession(account, target, event, at, at);
  } else {
    Change(account, target, event, at);
  }
  NotePeak(account.line, account.line.busy);
}

LogTime ReportCall(AccountState& account, LineTarget& target, const LogTime& at,
                   int32_t event, int64_t seconds) {
  LineState& line = account.line;
  if (line.on) Observe(account, at);
  LogTime from = at;
  StepBack(from, seconds);

  // The call's event from `from` on, unless it is the one open.
  LogTime callStart = from;
  bool opened = true;
  if (line.on && target.place == NoSession) {
    EnterSession(account, target, event, from, at);
  } else {
    Open open = OpenOf(account, target);
    if (open.event == event) {
      callStart = open.start;
      opened = false;
    } else {
      if (open.event != NoEvent && open.start > from) {
        callStart = open.start;  // what was open counts nothing
      } else {
        CountOpen(account, open.event, open.start, from);
      }
      if (line.on) {
        line.busy += int32_t{IsBusy(account, event)} -
                     int32_t{IsBusy(account, open.event)};
      }
      open.event = event;
      open.start = callStart;
    }
  }
  if (line.on && opened && from == callStart && from < line.fileFirst) {
    CountInterval(from, line.fileFirst, account.MaxIntervalHours,
                  line.observed);
    line.fileFirst = from;
  }

  // The call is over at `at`; it still counts for this line's peak.
  if (line.on) NotePeak(line, line.busy);
  if (account.IdleEvent != NoEvent) {
    Change(account, target, account.IdleEvent, at);
  } else {
    Close(account, target, at);
  }
  return callStart;
}

void EndLogFile(AccountState& account, const LogTime& last) {
  LineState& line = account.line;
  if (!line.fileReported) return;
  CountInterval(line.observedTo, last, account.MaxIntervalHours, line.observed);
  SessionTable& table = line.table;
  for (int32_t s = table.oldest; s != NoSession;
       s = table.sessions[static_cast<size_t>(s)].newer) {
    const Session& session = table.sessions[static_cast<size_t>(s)];
    CountOpen(account, session.event, session.start, last);
  }
  StartLogFile(account);
}

void AddIdleTime(AccountState& account) {
  if (account.IdleEvent == NoEvent) return;
  const LineState& line = account.line;
  Slots& idle = *account.counters[static_cast<size_t>(account.IdleEvent)];
  for (size_t h = 0; h < SlotCount; ++h) {
    int64_t free = line.observed[h] * line.capacity;
    for (size_t e = 0; e < MaxEvents; ++e) {
      if (account.counters[e] != nullptr && !account.idle[e]) {
        free -= (*account.counters[e])[h];
      }
    }
    idle[h] += std::max<int64_t>(free, 0);
  }
}

}  // namespace quendrax
