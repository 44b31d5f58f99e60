// The built program on a log whose stamps carry zones, under a fixed TZ: it
// charts exactly as the same log written by hand in that zone's local time
// without zones, across the autumn change of summer time in Berlin (whose
// doubled hour holds stamps of both offsets), midnight and New Year, with a
// year written and a year inferred from today; and a configuration without
// %z charts as before, whatever TZ says.

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace quendrax {
namespace {

constexpr const char* Events =
    "  10 Idle Hangup\n"
    "< BB Incoming Connect\n";

// Today, for the stamps without a year: 2 January 2027.
constexpr const char* FakeDate = "2027-01-02 12:00:00";

constexpr const char* ZonedLayouts =
    "layout=%FT%T%z \n"
    "layout=%b %d %T%z \n";

constexpr const char* ZonedLog =
    "2026-10-24T22:00:00Z Connect\n"
    "2026-10-25T00:10:00+00:00 Hangup\n"
    "2026-10-25T02:20:00+01:00 Connect\n"
    "2026-10-25T03:40:00+01 Hangup\n"
    "Dec 31 23:30:00Z Connect\n"
    "2027-01-01T03:15:00+0200 Hangup\n"
    "Jan 01 19:00:00-05:00 Connect\n"
    "2027-01-02T02:00:00+03:00 Hangup\n";

constexpr const char* LocalLayout = "layout=%FT%T \n";

// ZonedLog, line by line, in Berlin: summer time (+2) until 01:00 UTC on
// 25 October, winter time (+1) after it.
constexpr const char* BerlinLog =
    "2026-10-25T00:00:00 Connect\n"
    "2026-10-25T02:10:00 Hangup\n"
    "2026-10-25T02:20:00 Connect\n"  // 01:20 UTC: the second 02:20
    "2026-10-25T03:40:00 Hangup\n"
    "2027-01-01T00:30:00 Connect\n"  // 2026 from today's date, then +1
    "2027-01-01T02:15:00 Hangup\n"
    "2027-01-02T01:00:00 Connect\n"  // 1 January 2027 by today's date
    "2027-01-02T00:00:00 Hangup\n";  // before the Connect: credits nothing

// ZonedLog in UTC.
constexpr const char* UtcLog =
    "2026-10-24T22:00:00 Connect\n"
    "2026-10-25T00:10:00 Hangup\n"
    "2026-10-25T01:20:00 Connect\n"
    "2026-10-25T02:40:00 Hangup\n"
    "2026-12-31T23:30:00 Connect\n"
    "2027-01-01T01:15:00 Hangup\n"
    "2027-01-02T00:00:00 Connect\n"
    "2027-01-01T23:00:00 Hangup\n";

struct Charted {
  test::ProgramResult result;
  std::string asc, ans;
};

Charted Chart(const std::string& config, const std::string& log) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", config);
  dir.Write("calls.log", log);
  Charted c;
  c.result = test::RunProgramIn(dir, {"calls.log"}, FakeDate);
  c.asc = test::ReadFile(dir.File("quendrax.asc"));
  c.ans = test::ReadFile(dir.File("quendrax.ans"));
  return c;
}

TEST(ZonedStamps, ChartAsTheLogWrittenInLocalTime) {
  struct Case {
    const char* zone;
    const char* localLog;
  };
  const Case cases[] = {{"Europe/Berlin", BerlinLog}, {"UTC", UtcLog}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    test::ScopedTimeZone tz(c.zone);
    const Charted zoned =
        Chart(std::string(ZonedLayouts) + Events, ZonedLog);
    const Charted local = Chart(std::string(LocalLayout) + Events, c.localLog);
    ASSERT_EQ(zoned.result.exitCode, 0) << zoned.result.out;
    EXPECT_EQ(zoned.result.out, local.result.out);
    EXPECT_EQ(zoned.asc, local.asc);
    EXPECT_EQ(zoned.ans, local.ans);
  }
}

TEST(ZonedStamps, StampsWithoutAZoneIgnoreTz) {
  const std::string config = std::string(LocalLayout) + Events;
  Charted utc;
  {
    test::ScopedTimeZone tz("UTC");
    utc = Chart(config, BerlinLog);
  }
  for (const char* zone : {"Europe/Berlin", "America/New_York", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    test::ScopedTimeZone tz(zone);
    const Charted other = Chart(config, BerlinLog);
    ASSERT_EQ(other.result.exitCode, 0) << other.result.out;
    EXPECT_EQ(other.result.out, utc.result.out);
    EXPECT_EQ(other.asc, utc.asc);
    EXPECT_EQ(other.ans, utc.ans);
  }
}

}  // namespace
}  // namespace quendrax
