// Statistics after the last log: the working-hours window, the bars of the
// chart grid, the total and the shares of each event, and the end of a run
// in which nothing was counted.

#include "account/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/run.h"
#include "report/report_files.h"
#include "test_util.h"

namespace quendrax {
namespace {

// Appends an event with zeroed counters; returns its index.
int32_t AddEvent(EventTables& tables, char graph, uint8_t color,
                 const char* name = "Ev") {
  // The cast goes through uint8_t so that a graph character above 127 would not turn negative
  // where plain char is signed.
  return test::AddEvent(tables, static_cast<uint8_t>(graph), name, color);
}

Slots& SlotsOf(EventTables& tables, int32_t index) {
  return *tables.Events[static_cast<size_t>(index)].slots;
}

constexpr uint8_t Phone = 0x40;  // as the configuration leaves it

// Two events get time in each half-hour slot, and after ComputeStatistics the same counters are
// read back: those inside the window must be unchanged, the others zero. The total and the bars
// are then checked against the same pattern.
TEST(ComputeStatistics, KeepsOnlyTheWorkingHours) {
  struct Case {
    int32_t from, to;
    const char* kept;  // hour 0 first: 1 kept, 0 cleared
  };
  // The start hour is kept and the end hour is not: 8 to 18 keeps hours 8 to 17. A start later
  // than the end runs across midnight, so 22 to 6 keeps 22, 23 and 0 to 5. Equal hours keep the
  // whole day, whatever the hour.
  const Case cases[] = {
      {0, 0, "111111111111111111111111"},  {9, 9, "111111111111111111111111"},
      {8, 18, "000000001111111111000000"}, {22, 6, "111111000000000000000011"},
      {12, 0, "000000000000111111111111"}, {23, 0, "000000000000000000000001"},
      {0, 1, "100000000000000000000000"},
  };
  for (const Case& c : cases) {
    test::CapturedRun captured;
    // The name needs its namespace here: inside a test body a plain Run would find the member
    // function Run of testing::Test first.
    quendrax::Run& run = captured.run;
    run.settings.WorkFrom = c.from;
    run.settings.WorkTo = c.to;
    // Cells without a bar are expected in this colour, so it is set before the grid is computed.
    run.tables.colors.phone = Phone;
    int32_t a = AddEvent(run.tables, 'A', 0x1A);
    int32_t b = AddEvent(run.tables, ' ', 0x1B);
    // The first event's seconds differ from slot to slot, so a counter moved to a neighbouring
    // slot would show up as well as one wrongly cleared.
    for (int32_t i = 0; i < SlotCount; ++i) {
      SlotsOf(run.tables, a)[static_cast<size_t>(i)] = 100 + i;
      SlotsOf(run.tables, b)[static_cast<size_t>(i)] = 1000;
    }
    EXPECT_EQ(ComputeStatistics(run.stats, run.tables, run.settings.WorkFrom,
                                run.settings.WorkTo, run.out),
              ExitCode::Ok);
    EXPECT_EQ(captured.Output(), "");
    int64_t total = 0;
    for (int32_t i = 0; i < SlotCount; ++i) {
      // Two half-hour slots share one hour: slots 16 and 17 both look up character 8 of the
      // pattern.
      const bool kept = c.kept[i / 2] == '1';
      SCOPED_TRACE(testing::Message()
                   << "/w" << c.from << "-" << c.to << " column " << i);
      EXPECT_EQ(SlotsOf(run.tables, a)[static_cast<size_t>(i)],
                kept ? 100 + i : 0);
      EXPECT_EQ(SlotsOf(run.tables, b)[static_cast<size_t>(i)],
                kept ? 1000 : 0);
      if (kept) total += 100 + i + 1000;
      // Whatever was counted outside the window, its bar stays empty.
      for (int32_t r = 0; r < ChartRows; ++r) {
        const ChartCell cell =
            run.stats.ChartGrid[static_cast<size_t>(i)][static_cast<size_t>(r)];
        if (!kept) {
          EXPECT_EQ(cell, (ChartCell{' ', Phone})) << "row " << r;
        } else {
          // The second event also draws with a blank, but in colour 0x1B, so its cells still
          // differ from an empty cell in the phone colour.
          EXPECT_NE(cell, (ChartCell{' ', Phone})) << "row " << r;
        }
      }
    }
    EXPECT_EQ(run.stats.TotalSeconds, total);
  }
}

// Each case puts time into a single column, and the expected picture names the event that owns
// each row from the bottom up. The last event lies at the bottom and event 0 on top.
TEST(FillChartGrid, StacksEachColumnFromTheLastEvent) {
  struct Event {
    char graph;
    uint8_t color;
    int64_t seconds;  // in the case's column
  };
  struct Case {
    const char* title;
    int32_t column;
    std::vector<Event> events;
    const char* rows;  // bottom row first: the event index, '-' empty
  };
  // The expected rows fit band edges rounded from the running sum, halves up, and not heights
  // rounded one by one. Three equal events end at 6.67, 13.33 and 20 rows, that is 7, 13 and 20,
  // which gives heights of 7, 6 and 7. With 39 s below 1 s the first edge is 19.5, rounded to 20,
  // and event 0 gets no row.
  const Case cases[] = {
      {"one event alone",
       17,
       {{'A', 0x1A, 0}, {'B', 0x1B, 500}, {'C', 0x1C, 0}},
       "11111111111111111111"},
      {"last event 1 s, event 0 39 s",
       0,
       {{'A', 0x1A, 39}, {'B', 0x1B, 1}},
       "10000000000000000000"},
      {"last event 39 s, event 0 1 s",
       5,
       {{'A', 0x1A, 1}, {'B', 0x1B, 39}},
       "11111111111111111111"},
      {"three equal of 100 s",
       47,
       {{'A', 0x1A, 100}, {'B', 0x1B, 100}, {'C', 0x1C, 100}},
       "22222221111110000000"},
      {"three equal of 1 s",
       30,
       {{'A', 0x1A, 1}, {'B', 0x1B, 1}, {'C', 0x1C, 1}},
       "22222221111110000000"},
      {"1 of 100 s stacked first gets no row",
       8,
       {{'A', 0x1A, 99}, {'B', 0x1B, 1}},
       "00000000000000000000"},
      {"1 of 100 s stacked on 2 s gets one row",
       9,
       {{'A', 0x1A, 97}, {'B', 0x1B, 1}, {'C', 0x1C, 2}},
       "10000000000000000000"},
      {"four quarters",
       20,
       {{'A', 0x1A, 25}, {'B', 0x1B, 25}, {'C', 0x1C, 25}, {'D', 0x1D, 25}},
       "33333222221111100000"},
      {"an event without time in between",
       21,
       {{'A', 0x1A, 50}, {'B', 0x1B, 0}, {'C', 0x1C, 50}},
       "22222222220000000000"},
      {"a blank event is drawn in its own colour",
       22,
       {{' ', 0x30, 10}, {'X', 0x1E, 10}},
       "11111111110000000000"},
      {"no time at all",
       23,
       {{'A', 0x1A, 0}, {'B', 0x1B, 0}},
       "--------------------"},
      // 20 x 1e9 leaves 32 bits; the bands must not.
      {"seconds beyond 32 bits",
       46,
       {{'A', 0x1A, 3'000'000'000}, {'B', 0x1B, 1'000'000'000}},
       "11111000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EventTables tables;
    for (const Event& e : c.events) {
      int32_t index = AddEvent(tables, e.graph, e.color);
      SlotsOf(tables, index)[static_cast<size_t>(c.column)] = e.seconds;
    }
    ChartColumns grid;
    // The grid starts out full of a cell that no case expects, so a cell that FillChartGrid left
    // unwritten would fail the comparison.
    for (auto& column : grid) column.fill(ChartCell{'?', 0xEE});
    FillChartGrid(tables, Phone, grid);
    for (int32_t i = 0; i < SlotCount; ++i) {
      for (int32_t r = 0; r < ChartRows; ++r) {
        // Columns other than the case's own hold no seconds and must come out empty in the phone
        // colour.
        ChartCell expected{' ', Phone};
        if (i == c.column && c.rows[r] != '-') {
          const Event& e = c.events[static_cast<size_t>(c.rows[r] - '0')];
          expected = {static_cast<uint8_t>(e.graph), e.color};
        }
        EXPECT_EQ(grid[static_cast<size_t>(i)][static_cast<size_t>(r)],
                  expected)
            << "column " << i << " row " << r;
      }
    }
  }
}

TEST(ComputeShares, PercentagesOfTheTotal) {
  struct Event {
    char graph;
    int64_t seconds;
    int64_t percent;  // expected for an event that is not blank
  };
  struct Case {
    const char* title;
    std::vector<Event> events;
    int64_t total, visible, idle, busy;
  };
  // Busy is what idle leaves of 100, not the sum of the visible percentages. With 1 s against 199
  // s, idle is 99.5, rounded to 100, and busy is 0 although the event itself shows 1 percent. A
  // second blank event counts as busy: 50, 30 and 20 s give idle 50 and busy 50.
  const Case cases[] = {
      {"1 s busy, 199 s idle", {{'#', 1, 1}, {' ', 199, 0}}, 200, 1, 100, 0},
      {"three equal, none blank",
       {{'a', 10, 33}, {'b', 10, 33}, {'c', 10, 33}},
       30,
       3,
       0,
       100},
      {"two blank events: only the first is idle",
       {{' ', 50, 0}, {'x', 30, 30}, {' ', 20, 0}},
       100,
       1,
       50,
       50},
      {"the first blank event is idle even without time",
       {{' ', 0, 0}, {' ', 100, 0}, {'a', 100, 50}},
       200,
       1,
       0,
       100},
      {"0 percent is still in the legend",
       {{'a', 1, 0}, {'b', 999, 100}},
       1000,
       2,
       0,
       100},
      {"halves round up", {{' ', 1, 0}, {'a', 1, 50}}, 2, 1, 50, 50},
      {"thirds", {{'a', 1, 33}, {'b', 2, 67}}, 3, 2, 0, 100},
      {"only blank events", {{' ', 100, 0}}, 100, 0, 100, 0},
      // S x 100 is beyond 32 bits from about 248 days of log time on.
      {"248 days and more",
       {{'a', 30'000'000, 75}, {' ', 10'000'000, 0}},
       40'000'000,
       1,
       25,
       75},
      {"totals beyond 32 bits",
       {{'a', 5'000'000'000, 25}, {'b', 15'000'000'000, 75}},
       20'000'000'000,
       2,
       0,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EventTables tables;
    for (const Event& e : c.events) {
      int32_t index = AddEvent(tables, e.graph, 0x1E);
      // Spread over three half hours, so that every counter is summed.
      Slots& slots = SlotsOf(tables, index);
      slots[0] = e.seconds / 3;
      slots[25] = e.seconds / 3;
      // The last part takes the remainder of the division, so the three add up exactly: 10 s
      // become 3, 3 and 4, and 1 s becomes 0, 0 and 1.
      slots[47] = e.seconds - 2 * (e.seconds / 3);
    }
    Statistics stats;
    ComputeShares(tables, stats);
    EXPECT_EQ(stats.TotalSeconds, c.total);
    EXPECT_EQ(stats.VisibleEventCount, c.visible);
    EXPECT_EQ(stats.IdlePercent, c.idle);
    EXPECT_EQ(stats.BusyPercent, c.busy);
    for (size_t i = 0; i < c.events.size(); ++i) {
      // The percent given for blank events in the cases is only a filler and is not compared.
      if (c.events[i].graph != ' ') {
        EXPECT_EQ(stats.Percent[i], c.events[i].percent) << "event " << i;
      }
    }
  }
}

// The reports it leaves behind are the driver's to remove (the fault and
// bad-input tests check that none is left after exit code 9).
TEST(ComputeStatistics, NothingCountedEndsTheRun) {
  struct Case {
    const char* title;
    int32_t from, to;
    int32_t slot;  // where 3600 s were counted, or -1
  };
  // Slot numbers are half hours from midnight, so 43 is 21:30, the last slot before a window that
  // opens at 22. The first case has equal hours, which clear nothing; there the total is zero
  // because no time was entered.
  const Case cases[] = {
      {"no interval at all", 0, 0, -1},
      {"only evening time, window 8-18", 8, 18, 41},   // 20:30
      {"only the end hour of the window", 8, 18, 36},  // 18:00
      {"just before a window across midnight", 22, 6, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Declared before the captured run, the directory is destroyed after it.
    test::TempDir dir;
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    // The reports take their place and base name from this path, which keeps them inside the
    // temporary directory.
    run.programPath = dir.File("quendrax");
    run.settings.WorkFrom = c.from;
    run.settings.WorkTo = c.to;
    int32_t busy = AddEvent(run.tables, '#', 0x1E);
    if (c.slot >= 0)
      SlotsOf(run.tables, busy)[static_cast<size_t>(c.slot)] = 3600;
    // The reports are opened first, so the run ends at a point where report files already exist.
    ASSERT_EQ(OpenReports(run), ExitCode::Ok);
    ASSERT_TRUE(test::FileExists(dir.File("quendrax.asc")));
    // Time that was counted but lies outside the window must end the run just like no time at all,
    // with the same exit code and message.
    EXPECT_EQ(ComputeStatistics(run.stats, run.tables, run.settings.WorkFrom,
                                run.settings.WorkTo, run.out),
              ExitCode::NothingCounted);
    EXPECT_EQ(captured.Output(), "Can't find any valid log-file!\n");
  }
}

}  // namespace
}  // namespace quendrax
