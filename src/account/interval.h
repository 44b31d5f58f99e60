// Interval accounting: turns changes of event into seconds on the
// half-hour counters of the event that was open. Owns OpenInterval.
#pragma once

#include <array>
#include <cstdint>

#include "account/sessions.h"
#include "common/log_time.h"
#include "config/event_tables.h"

namespace quendrax {

struct Interval {
  int32_t event = NoEvent;  // index into Events, or NoEvent
  LogTime start;            // meaningful only while event != NoEvent
};

// The open interval and where its seconds go: each event's counters, which
// the configuration allocated, and the /l limit.
struct AccountState {
  Interval OpenInterval;
  std::array<Slots*, MaxEvents> counters{};  // by event index
  int32_t MaxIntervalHours = 23;             // /l; 0 or less: no limit
  // The first event drawn with a blank, which a call's end reports and
  // which gets the idle time of line mode; NoEvent when there is none.
  int32_t IdleEvent = NoEvent;
  std::array<bool, MaxEvents> idle{};  // drawn with a blank, by event index
  // Set when lines are not taken one event at a time by ChangeEvent: in
  // line mode, or when the configuration has match= lines.
  bool special = false;
  LineState line;
};

// Points `account` at the counters of the events in `tables` and sets the
// limit, with no interval open; needed before the first ChangeEvent.
void StartAccounting(AccountState& account, EventTables& tables,
                     int32_t maxIntervalHours);

// Credits every second from `start` (inclusive) to `end` (exclusive) to the
// slot of the half hour in which it begins. Nothing is credited when `end`
// is not later than `start`, when stepping by hours from `start` never
// reaches `end` (an end dated on a day its month does not have), or when
// `maxIntervalHours` is above 0 and `end`'s clock hour lies that many hour
// steps or more after `start`'s. Costs the same for any length.
void CountInterval(const LogTime& start, const LogTime& end,
                   int32_t maxIntervalHours, Slots& slots);

// Credits the open interval up to `at`, then opens one for `event` there.
void ChangeEvent(AccountState& account, const LogTime& at, int32_t event);

// Credits the open interval up to `at` and leaves none open.
void CloseInterval(AccountState& account, const LogTime& at);

}  // namespace quendrax
