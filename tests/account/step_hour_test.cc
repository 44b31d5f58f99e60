// Hour stepping in the program's own calendar: fixed month lengths,
// February of 28 days in every year.

#include "account/step_hour.h"

#include <gtest/gtest.h>

#include "common/log_time.h"

namespace quendrax {
namespace {

TEST(StepHour, CarriesIntoDayMonthAndYear) {
  struct Case {
    LogTime before, after;
  };
  const Case cases[] = {
      {{96, 4, 5, 10, 15, 20}, {96, 4, 5, 11, 15, 20}},
      {{96, 4, 5, 23, 0, 0}, {96, 4, 6, 0, 0, 0}},
      {{96, 0, 31, 23, 45, 10}, {96, 1, 1, 0, 45, 10}},
      // 28 February is the month's last day in every year.
      {{95, 1, 28, 23, 0, 0}, {95, 2, 1, 0, 0, 0}},
      {{96, 1, 28, 23, 0, 0}, {96, 2, 1, 0, 0, 0}},
      {{100, 1, 28, 23, 0, 0}, {100, 2, 1, 0, 0, 0}},
      {{96, 3, 30, 23, 0, 0}, {96, 4, 1, 0, 0, 0}},
      {{99, 11, 31, 23, 59, 59}, {100, 0, 1, 0, 59, 59}},
      // Days that the month does not have, as dated lines may bring them.
      {{96, 1, 29, 23, 0, 0}, {96, 2, 1, 0, 0, 0}},
      {{96, 5, 0, 23, 0, 0}, {96, 5, 1, 0, 0, 0}},
      {{96, 3, 31, 23, 0, 0}, {96, 4, 1, 0, 0, 0}},
      {{96, 11, 45, 23, 30, 0}, {97, 0, 1, 0, 30, 0}},
      // Within a day that the month does not have, only the hour moves.
      {{96, 1, 29, 10, 0, 0}, {96, 1, 29, 11, 0, 0}},
      {{96, 3, 29, 23, 1, 2}, {96, 3, 30, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    LogTime t = c.before;
    StepHour(t);
    EXPECT_EQ(t, c.after) << testing::PrintToString(c.before);
  }
}

}  // namespace
}  // namespace quendrax
