// The event table, the pattern table and the frame colours: what the
// configuration file defines and the rest of the run reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "config/json_layout.h"
#include "config/layout.h"
#include "config/match_rule.h"

namespace quendrax {

inline constexpr int32_t MaxEvents = 16;
inline constexpr int32_t MaxPatterns = 64;
inline constexpr int32_t SlotCount = 48;  // half hours of a day
inline constexpr int32_t MaxNameLength = 15;
inline constexpr int32_t MaxFragmentLength = 39;
inline constexpr uint8_t NoRequirement = 0xFF;
inline constexpr int32_t NoEvent = -1;  // an event index for none
inline constexpr int32_t MaxMatches = 16;
inline constexpr int32_t MaxLines = 255;  // the largest N of "lines=N"
inline constexpr int32_t MaxTitleLength = 60;  // bytes of "title="
static_assert(MatchRule{}.requiredGraph == NoRequirement);

// Seconds per half hour of the day: slot 2h is h:00-h:29, 2h+1 is h:30-h:59.
// 64-bit, so that no log can make them overflow.
using Slots = std::array<int64_t, SlotCount>;

// One configured kind of event.
struct EventType {
  uint8_t graphChar = 0;  // draws its cells; a blank marks idle time
  uint8_t color = 0;      // TextAttr of its cells
  std::array<char, MaxNameLength + 1> name{};  // zero-terminated, zero-filled
  std::unique_ptr<Slots> slots;  // allocated with the event, never freed
};

// One configured text fragment that reports an event.
struct EventPattern {
  std::array<char, MaxFragmentLength + 1> fragment{};  // escapes resolved
  uint8_t length = 0;                     // characters in fragment, 0..39
  uint8_t event = 0;                      // index into Events
  uint8_t requiredGraph = NoRequirement;  // graphChar the open event needs
};

// The five colour roles. Before the file is read they hold the configured
// values; afterwards `phone` is shifted into the background bits and OR-ed
// into the other four. Only the low byte reaches a TextAttr.
struct Colors {
  uint32_t phone = 1;
  uint32_t coord = 7;
  uint32_t text = 0x0E;
  uint32_t tear = 0x0F;
  uint32_t hour = 0x0B;
};

struct EventTables {
  std::array<EventType, MaxEvents> Events;
  int32_t EventCount = 0;  // 0..16
  std::array<EventPattern, MaxPatterns> Patterns;
  int32_t PatternCount = 0;  // 0..64
  Colors colors;
  // The timestamp layouts of "layout=" lines, in the order of the file;
  // tried on every log line before the built-in ones.
  std::array<Layout, MaxLayouts> Layouts{};
  int32_t LayoutCount = 0;  // 0..8
  // The rules of "match=" lines, in the order of the file; tried on a
  // line's event text only when no pattern is chosen for it. Not counted
  // among the patterns.
  std::array<MatchRule, MaxMatches> Matches{};
  int32_t MatchCount = 0;  // 0..16
  // The N of the last good "lines=N" line, 1..255: how many lines the
  // chart's 100 % stands for; 0 without one, which is not line mode.
  int32_t Lines = 0;
  // The text of the last "title=" line, CP437, zero-terminated: the web
  // page's title; empty without one.
  std::array<char, MaxTitleLength + 1> Title{};
  // Test seam: how many events may still get their counters; -1 is no
  // limit, 0 makes the next allocation fail.
  int32_t counterAllocationsLeft = -1;
  // The keys of the last good "json=" line: log lines that begin with '{'
  // are read as JSON objects. Not one of the layouts.
  JsonLayout Json;
};

}  // namespace quendrax
