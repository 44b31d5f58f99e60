// Zoned stamps brought to local time under a fixed TZ: the changes to and
// from daylight saving time in Berlin (last Sunday of March and October)
// and New York, midnight and New Year, the leap day, days outside their
// month and the edges of the years the program reads; then whole lines
// through the scan, where the converted date is the known date and the
// cut-off and the year inference meet it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/layout.h"
#include "driver/run.h"
#include "scan/scan_line.h"
#include "scan/zoned_time.h"
#include "test_util.h"

namespace quendrax {
namespace {

constexpr const char* Utc = "UTC";
constexpr const char* Berlin = "Europe/Berlin";
constexpr const char* NewYork = "America/New_York";

TEST(ZonedToLocal, ConvertsByTheLocalZoneAtThatMoment) {
  struct Case {
    const char* zone;     // TZ
    int32_t minutes;      // the stamp's zone, east of UTC
    LogTime written;      // year since 1900
    LogTime local;        // == written: taken as written
  };
  const Case cases[] = {
      // UTC: Z stays, an offset is taken off.
      {Utc, 0, {126, 11, 20, 7, 30, 2}, {126, 11, 20, 7, 30, 2}},
      {Utc, 60, {126, 11, 20, 7, 30, 2}, {126, 11, 20, 6, 30, 2}},
      {Utc, 345, {126, 5, 1, 0, 0, 0}, {126, 4, 31, 18, 15, 0}},  // +05:45
      {Utc, -600, {126, 5, 1, 20, 0, 0}, {126, 5, 2, 6, 0, 0}},
      // Across midnight and New Year, both ways.
      {Utc, -60, {126, 11, 31, 23, 30, 0}, {127, 0, 1, 0, 30, 0}},
      {Utc, 60, {127, 0, 1, 0, 15, 0}, {126, 11, 31, 23, 15, 0}},
      // The leap day: reached in 2024, passed over in 2023 and 2100's way.
      {Utc, -60, {124, 1, 28, 23, 30, 0}, {124, 1, 29, 0, 30, 0}},
      {Utc, -60, {123, 1, 28, 23, 30, 0}, {123, 2, 1, 0, 30, 0}},
      {Utc, 60, {124, 2, 1, 0, 30, 0}, {124, 1, 29, 23, 30, 0}},
      {Utc, 0, {124, 1, 29, 12, 0, 0}, {124, 1, 29, 12, 0, 0}},
      // A day outside its month is taken as written.
      {Utc, 60, {123, 1, 29, 12, 0, 0}, {123, 1, 29, 12, 0, 0}},
      {Utc, 60, {124, 1, 30, 12, 0, 0}, {124, 1, 30, 12, 0, 0}},
      {Utc, 60, {126, 3, 31, 12, 0, 0}, {126, 3, 31, 12, 0, 0}},
      {Utc, 60, {126, 6, 45, 12, 0, 0}, {126, 6, 45, 12, 0, 0}},
      // A local time outside 1980..2099 is taken as written.
      {Berlin, -60, {199, 11, 31, 23, 30, 0}, {199, 11, 31, 23, 30, 0}},
      {Utc, 60, {80, 0, 1, 0, 30, 0}, {80, 0, 1, 0, 30, 0}},
      {Utc, 60, {80, 0, 1, 1, 0, 0}, {80, 0, 1, 0, 0, 0}},
      {Berlin, 0, {199, 11, 31, 22, 59, 59}, {199, 11, 31, 23, 59, 59}},
      // Berlin in winter (+1) and summer (+2).
      {Berlin, 60, {126, 11, 20, 7, 30, 2}, {126, 11, 20, 7, 30, 2}},
      {Berlin, 0, {126, 6, 1, 12, 0, 0}, {126, 6, 1, 14, 0, 0}},
      {Berlin, 0, {126, 11, 31, 23, 30, 0}, {127, 0, 1, 0, 30, 0}},
      // 29 March 2026, the last Sunday of March: at 01:00 UTC the clocks go
      // from 02:00 to 03:00. A time written in the skipped hour with the
      // winter offset is an hour later in summer time.
      {Berlin, 0, {126, 2, 29, 0, 59, 59}, {126, 2, 29, 1, 59, 59}},
      {Berlin, 0, {126, 2, 29, 1, 0, 0}, {126, 2, 29, 3, 0, 0}},
      {Berlin, 60, {126, 2, 29, 2, 30, 0}, {126, 2, 29, 3, 30, 0}},
      {Berlin, 120, {126, 2, 29, 3, 30, 0}, {126, 2, 29, 3, 30, 0}},
      // 25 October 2026, the last Sunday of October: at 01:00 UTC the
      // clocks go from 03:00 back to 02:00, so 02:00 to 02:59 come twice.
      {Berlin, 0, {126, 9, 25, 0, 30, 0}, {126, 9, 25, 2, 30, 0}},
      {Berlin, 0, {126, 9, 25, 0, 59, 59}, {126, 9, 25, 2, 59, 59}},
      {Berlin, 0, {126, 9, 25, 1, 0, 0}, {126, 9, 25, 2, 0, 0}},
      {Berlin, 0, {126, 9, 25, 1, 30, 0}, {126, 9, 25, 2, 30, 0}},
      {Berlin, 120, {126, 9, 25, 2, 30, 0}, {126, 9, 25, 2, 30, 0}},
      {Berlin, 60, {126, 9, 25, 2, 30, 0}, {126, 9, 25, 2, 30, 0}},
      // Each year by its own rules: in 1996 summer time ended on
      // 27 October, the last Sunday; in 1995 on 24 September.
      {Berlin, 0, {96, 9, 27, 0, 30, 0}, {96, 9, 27, 2, 30, 0}},
      {Berlin, 0, {96, 9, 27, 1, 30, 0}, {96, 9, 27, 2, 30, 0}},
      {Berlin, 0, {96, 9, 1, 12, 0, 0}, {96, 9, 1, 14, 0, 0}},
      {Berlin, 0, {95, 9, 1, 12, 0, 0}, {95, 9, 1, 13, 0, 0}},
      // New York: -5, and -4 from 8 March 2026 07:00 UTC (02:00 local).
      {NewYork, 0, {126, 2, 8, 6, 59, 59}, {126, 2, 8, 1, 59, 59}},
      {NewYork, 0, {126, 2, 8, 7, 0, 0}, {126, 2, 8, 3, 0, 0}},
      {NewYork, 0, {127, 0, 1, 3, 0, 0}, {126, 11, 31, 22, 0, 0}},
      {NewYork, 60, {126, 0, 1, 0, 0, 0}, {125, 11, 31, 18, 0, 0}},
  };
  for (const Case& c : cases) {
    test::ScopedTimeZone tz(c.zone);
    Clock clock;  // a fresh cache of the zone's offset
    LogTime t = c.written;
    const bool converted = ZonedToLocal(clock, c.minutes, t);
    EXPECT_EQ(t, c.local) << c.zone << ' ' << c.minutes << ' '
                          << testing::PrintToString(c.written);
    if (!(c.written == c.local)) {
      EXPECT_TRUE(converted);
    }
  }
}

// The offset asked once serves the rest of its minute; the next minute asks
// again, so a change of the offset at a whole minute is seen.
TEST(ZonedToLocal, TheCachedOffsetServesOneMinuteOfUtc) {
  test::ScopedTimeZone tz(Berlin);
  Clock clock;
  LogTime t{126, 2, 29, 0, 59, 0};
  ASSERT_TRUE(ZonedToLocal(clock, 0, t));
  EXPECT_EQ(t, (LogTime{126, 2, 29, 1, 59, 0}));
  t = LogTime{126, 2, 29, 0, 59, 59};
  ASSERT_TRUE(ZonedToLocal(clock, 0, t));
  EXPECT_EQ(t, (LogTime{126, 2, 29, 1, 59, 59}));
  t = LogTime{126, 2, 29, 1, 0, 0};
  ASSERT_TRUE(ZonedToLocal(clock, 0, t));
  EXPECT_EQ(t, (LogTime{126, 2, 29, 3, 0, 0}));
}

struct Line {
  const char* text;
  LogTime after;          // LastStamp after the line
  bool reports;           // its event text opens the event
};

// Scans `lines` in order, in `zone`, on `today`, with the layouts given
// and one event that every line's text "x" reports.
void ScanLines(const char* zone, Date today, CutoffDay cutoff,
               const std::vector<const char*>& formats,
               const std::vector<Line>& lines) {
  test::ScopedTimeZone tz(zone);
  auto run = std::make_unique<quendrax::Run>();
  run->clock.fixed = today;
  run->settings.CutoffDate = cutoff;
  EventTables& t = run->tables;
  for (const char* format : formats) {
    ASSERT_TRUE(CompileLayout(
        format, t.Layouts[static_cast<size_t>(t.LayoutCount++)]))
        << format;
  }
  test::AddEvent(t, '*', "Busy");
  test::AddEvent(t, ' ', "Idle");
  test::AddPattern(t, "x", 0);
  test::AddPattern(t, "y", 1);
  test::ReadyToScan(*run);
  for (const Line& line : lines) {
    SCOPED_TRACE(line.text);
    const Interval before = run->account.OpenInterval;
    const std::string bytes = test::WithLineSlack(line.text);
    ScanLogLine(run->scan, run->account, ScanRulesOf(*run), bytes.c_str());
    EXPECT_EQ(run->scan.LastStamp, line.after);
    const Interval& now = run->account.OpenInterval;
    if (line.reports) {
      // Each reporting line changes the event, so its interval starts at
      // the converted stamp.
      EXPECT_NE(now.event, before.event);
      EXPECT_EQ(now.start, line.after);
    } else {
      EXPECT_EQ(now.event, before.event);
    }
  }
}

TEST(ScanLogLine, ZonedStampsAreChartedInLocalTime) {
  constexpr CutoffDay NoCutoff{};
  const std::vector<const char*> layouts = {"%FT%T.%L%z ", "%b %d %T%z "};
  // RFC 3339 lines in Berlin: the zone they were written in does not
  // matter, the moment does; the built-in time-only line after a converted
  // stamp keeps its date.
  ScanLines(Berlin, {22, 12, 2026}, NoCutoff, layouts,
            {
                {"2026-12-20T07:30:02.1+01:00 x\n", {126, 11, 20, 7, 30, 2},
                 true},
                {"2026-12-20T06:40:00.0Z y\n", {126, 11, 20, 7, 40, 0}, true},
                {"2026-12-20T23:10:00.0Z x\n", {126, 11, 21, 0, 10, 0}, true},
                {"00:20:00 y\n", {126, 11, 21, 0, 20, 0}, true},
                {"2026-12-21T01:30:00.0+02:00 x\n", {126, 11, 21, 0, 30, 0},
                 true},
                // No zone: taken as written, by the built-in layouts.
                {"21 Dec 03:00:00 y\n", {126, 11, 21, 3, 0, 0}, true},
            });
  // In UTC a Z stamp is charted as written.
  ScanLines(Utc, {22, 12, 2026}, NoCutoff, layouts,
            {
                {"2026-12-20T07:30:02.1Z x\n", {126, 11, 20, 7, 30, 2}, true},
                {"Dec 20 08:00:00Z y\n", {126, 11, 20, 8, 0, 0}, true},
            });
}

TEST(ScanLogLine, ZonedStampsGetTheirYearBeforeTheyAreConverted) {
  const std::vector<const char*> layouts = {"%b %d %T%z "};
  // On 2 January 2027 a December line is last year's: 31 Dec 2026 23:30 at
  // UTC-1 is 1 January 2027 01:30 in Berlin. That is the date the cut-off
  // of 1 January sees, and the date of the time-only line after it.
  ScanLines(Berlin, {2, 1, 2027}, CutoffDay{127, 0, 1}, layouts,
            {
                {"Dec 31 23:30:00-01:00 x\n", {127, 0, 1, 1, 30, 0}, true},
                {"01:45:00 y\n", {127, 0, 1, 1, 45, 0}, true},
                {"Dec 31 22:00:00Z x\n", {126, 11, 31, 23, 0, 0}, false},
                {"Jan 01 00:10:00+01:00 x\n", {127, 0, 1, 0, 10, 0}, true},
            });
  // The leap day, and a day outside its month, which is taken as written:
  // on 1 March a February line is this year's, and 2027 has no 29 February.
  ScanLines(Utc, {1, 3, 2024}, CutoffDay{}, layouts,
            {
                {"Feb 29 23:30:00-01:00 x\n", {124, 2, 1, 0, 30, 0}, true},
                {"Feb 30 12:00:00+01:00 y\n", {124, 1, 30, 12, 0, 0}, true},
            });
  ScanLines(Utc, {1, 3, 2027}, CutoffDay{}, layouts,
            {
                {"Feb 29 12:00:00+01:00 x\n", {127, 1, 29, 12, 0, 0}, true},
                {"Feb 28 12:00:00+01:00 y\n", {127, 1, 28, 11, 0, 0}, true},
            });
}

}  // namespace
}  // namespace quendrax
