// The three switches, each faulty form with its message, and the cut-off
// date that /d counts back from today.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "driver/driver.h"
#include "test_util.h"

namespace quendrax {
namespace {

std::string Incorrect(const std::string& arg) {
  return "Incorrect switch \"" + arg + "\" ignored!\n";
}

std::string Show(const CutoffDay& d) {
  char text[64];
  std::snprintf(text, sizeof text, "(%lld, %lld, %lld)",
                static_cast<long long>(d.year), static_cast<long long>(d.month),
                static_cast<long long>(d.day));
  return text;
}

constexpr CutoffDay NoCutoff{};
// The cut-off of /d2 and /d7 on 1 March 1996.
constexpr CutoffDay Feb28{96, 1, 28};
constexpr CutoffDay Feb23{96, 1, 23};

TEST(Switches, EachCaseGivesItsSettingAndMessage) {
  struct Case {
    std::vector<std::string> args;  // applied in this order
    std::string output;
    int32_t maxHours;
    int32_t workFrom;
    int32_t workTo;
    CutoffDay cutoff;
  };
  const Case cases[] = {
      // /l: any letter case, either lead character, value glued on.
      {{"/l5"}, "", 5, 0, 0, NoCutoff},
      {{"/L5"}, "", 5, 0, 0, NoCutoff},
      {{"-l5"}, "", 5, 0, 0, NoCutoff},
      {{"-L12"}, "", 12, 0, 0, NoCutoff},
      {{"/l12h"}, "", 12, 0, 0, NoCutoff},
      {{"/l 12"}, "", 12, 0, 0, NoCutoff},
      {{"/l+3"}, "", 3, 0, 0, NoCutoff},
      {{"/l-1"}, "", -1, 0, 0, NoCutoff},
      {{"/l-7"}, "", -7, 0, 0, NoCutoff},
      {{"/l99999999999"}, "", 2147483647, 0, 0, NoCutoff},
      {{"/l-99999999999"}, "", -2147483647 - 1, 0, 0, NoCutoff},
      {{"/l5", "/l8"}, "", 8, 0, 0, NoCutoff},
      // Case 1: a limit that reads as 0 goes back to the default.
      {{"/l0"}, Incorrect("/l0"), 23, 0, 0, NoCutoff},
      {{"/l"}, Incorrect("/l"), 23, 0, 0, NoCutoff},
      {{"/lx"}, Incorrect("/lx"), 23, 0, 0, NoCutoff},
      {{"/l5", "/l0"}, Incorrect("/l0"), 23, 0, 0, NoCutoff},
      {{"/l-1", "-L"}, Incorrect("-L"), 23, 0, 0, NoCutoff},
      // /w: the first '-' after the letter splits the value.
      {{"/w8-18"}, "", 23, 8, 18, NoCutoff},
      {{"-W8-18"}, "", 23, 8, 18, NoCutoff},
      {{"/w0-23"}, "", 23, 0, 23, NoCutoff},
      {{"/w22-6"}, "", 23, 22, 6, NoCutoff},  // runs past midnight
      {{"/w5-5"}, "", 23, 5, 5, NoCutoff},
      {{"/w8-"}, "", 23, 8, 0, NoCutoff},
      {{"/w-"}, "", 23, 0, 0, NoCutoff},
      {{"/w8-18", "/w-"}, "", 23, 0, 0, NoCutoff},
      {{"/w8-x"}, "", 23, 8, 0, NoCutoff},
      {{"/w 8- 18"}, "", 23, 8, 18, NoCutoff},
      {{"/w8-18-20"}, "", 23, 8, 18, NoCutoff},
      {{"/w8h-18h"}, "", 23, 8, 18, NoCutoff},
      {{"/w9-17", "/w8-18"}, "", 23, 8, 18, NoCutoff},
      // Case 2: no '-' at all leaves the window as it was.
      {{"/w8"}, Incorrect("/w8"), 23, 0, 0, NoCutoff},
      {{"/w"}, Incorrect("/w"), 23, 0, 0, NoCutoff},
      {{"/wx"}, Incorrect("/wx"), 23, 0, 0, NoCutoff},
      {{"/w8-18", "-W9"}, Incorrect("-W9"), 23, 8, 18, NoCutoff},
      // Case 3: an hour outside 0..23 clears the window.
      {{"/w24-5"}, Incorrect("/w24-5"), 23, 0, 0, NoCutoff},
      {{"/w5-24"}, Incorrect("/w5-24"), 23, 0, 0, NoCutoff},
      {{"/w-1-5"}, Incorrect("/w-1-5"), 23, 0, 0, NoCutoff},
      {{"/w-5"}, Incorrect("/w-5"), 23, 0, 0, NoCutoff},
      {{"/w8-18", "/w24-5"}, Incorrect("/w24-5"), 23, 0, 0, NoCutoff},
      {{"/w99999999999-1"}, Incorrect("/w99999999999-1"), 23, 0, 0, NoCutoff},
      {{"/w1-4294967304"}, Incorrect("/w1-4294967304"), 23, 0, 0, NoCutoff},
      // /d: counted back from the fixed date, 1 March 1996.
      {{"/d2"}, "", 23, 0, 0, Feb28},
      {{"/D2"}, "", 23, 0, 0, Feb28},
      {{"-d7"}, "", 23, 0, 0, Feb23},
      {{"/d2", "/d7"}, "", 23, 0, 0, Feb23},
      {{"/d1"}, "", 23, 0, 0, {96, 2, 1}},
      {{"/d-2147483648"}, "", 23, 0, 0, {96, 2, 2147483650}},
      // Case 4: a count that reads as 0 keeps the cut-off as it was.
      {{"/d0"}, Incorrect("/d0"), 23, 0, 0, NoCutoff},
      {{"/d"}, Incorrect("/d"), 23, 0, 0, NoCutoff},
      {{"/dx"}, Incorrect("/dx"), 23, 0, 0, NoCutoff},
      {{"/d2", "/d0"}, Incorrect("/d0"), 23, 0, 0, Feb28},
      // Case 5: any other letter, or none, changes nothing.
      {{"-"}, Incorrect("-"), 23, 0, 0, NoCutoff},
      {{"/"}, Incorrect("/"), 23, 0, 0, NoCutoff},
      {{"/x5"}, Incorrect("/x5"), 23, 0, 0, NoCutoff},
      {{"/?"}, Incorrect("/?"), 23, 0, 0, NoCutoff},
      // A letter after "--" is a long name, and no long option has one:
      // the setting of the letter stays as it was.
      {{"--l5"}, Incorrect("--l5"), 23, 0, 0, NoCutoff},
      {{"/l5", "--l"}, Incorrect("--l"), 5, 0, 0, NoCutoff},
      {{"/l5", "--L"}, Incorrect("--L"), 5, 0, 0, NoCutoff},
      {{"/w8-18", "--w"}, Incorrect("--w"), 23, 8, 18, NoCutoff},
      {{"/w8-18", "--w9-17"}, Incorrect("--w9-17"), 23, 8, 18, NoCutoff},
      {{"/d2", "--d"}, Incorrect("--d"), 23, 0, 0, Feb28},
      {{"/d2", "--d7"}, Incorrect("--d7"), 23, 0, 0, Feb28},
      {{"/l5", "/w8-18", "/d2", "/q"}, Incorrect("/q"), 5, 8, 18, Feb28},
      // Several faults each print their own message, in order.
      {{"/x", "/l0", "/w8"},
       Incorrect("/x") + Incorrect("/l0") + Incorrect("/w8"),
       23,
       0,
       0,
       NoCutoff},
  };
  for (const Case& c : cases) {
    std::string label = testing::PrintToString(c.args);
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.clock.fixed = Date{1, 3, 1996};
    for (const std::string& arg : c.args) ApplySwitch(run, arg.c_str());
    EXPECT_EQ(captured.Output(), c.output) << label;
    EXPECT_EQ(run.settings.MaxIntervalHours, c.maxHours) << label;
    EXPECT_EQ(run.settings.WorkFrom, c.workFrom) << label;
    EXPECT_EQ(run.settings.WorkTo, c.workTo) << label;
    EXPECT_TRUE(run.settings.CutoffDate == c.cutoff)
        << label << ": " << Show(run.settings.CutoffDate) << " instead of "
        << Show(c.cutoff);
    // Switches never count as named files.
    EXPECT_FALSE(run.settings.AnyFileNamed) << label;
    EXPECT_FALSE(run.settings.AnyFileExists) << label;
  }
}

TEST(Switches, CutoffForDaysCountsBackWithoutLeapYears) {
  struct Case {
    Date today;
    int32_t days;
    CutoffDay expected;
  };
  const Case cases[] = {
      {{20, 9, 1996}, 1, {96, 8, 20}},   // today only
      {{20, 9, 1996}, 2, {96, 8, 19}},   // yesterday and today
      {{1, 3, 1996}, 2, {96, 1, 28}},    // 1996 is a leap year, but no
      {{1, 3, 1996}, 31, {96, 0, 30}},   // February has 29 days here
      {{5, 1, 1996}, 10, {95, 11, 27}},  // into the previous year
      {{1, 1, 2000}, 1, {100, 0, 1}},
      {{1, 1, 2000}, 2, {99, 11, 31}},
      {{1, 1, 1997}, 366, {96, 0, 1}},      // a year is always 365 days
      {{31, 12, 1996}, 731, {94, 11, 31}},  // two years back, to the day
      // A negative count lies after today and stays out of the month.
      {{28, 2, 1996}, -5, {96, 1, 34}},
      {{31, 12, 1999}, -1, {99, 11, 33}},
      // The extremes: millions of years back, or a day far beyond 32 bits'
      // worth of the month.
      {{1, 3, 1996}, 2147483647, {-5883421, 3, 29}},
      {{20, 9, 1996}, 2147483647, {-5883421, 10, 18}},
      {{1, 3, 1996}, -2147483647 - 1, {96, 2, 2147483650}},
  };
  for (const Case& c : cases) {
    CutoffDay got = CutoffForDays(c.today, c.days);
    EXPECT_TRUE(got == c.expected)
        << c.today.day << "." << c.today.month << "." << c.today.year << " /d"
        << c.days << ": " << Show(got) << " instead of " << Show(c.expected);
  }
}

TEST(Switches, DaysInMonthHasNoLeapDay) {
  const int32_t expected[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 0; month < 12; ++month) {
    EXPECT_EQ(DaysInMonth[static_cast<size_t>(month)], expected[month])
        << "month " << month;
  }
}

}  // namespace
}  // namespace quendrax
