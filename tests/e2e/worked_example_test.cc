// The built program on one day of a mailer log with four events, drawn with
// the default colours over the whole day: both report files byte for byte.
//
// The log is made so that every bar of the chart and every share of the
// legend comes out as in the reference chart below. Each busy half hour
// holds 1800 s, of which the busy event takes s seconds and Free the rest,
// so the busy event's band is rows 0 to R(s) - 1 with R(s) = (20 s + 900) /
// 1800. Most values are chosen where rounding and truncation differ, so a
// chart that truncates shows shorter bars and a legend of 17 %, 6 % and 1 %.
//
//   half hours  event  seconds                       rows
//   4-8         Mail   1140 1150 1130 1160 1145      13 each
//   18-21       Users  330 350 380 390               4 each
//   24-25       Fax    870 430                       10, 5
//   36-45       Users  870 960 1050 1140 1290 1380   10, 11, 12, ..., 19
//                      1470 1560 1650 1740
//   46          Users  640                           7
//
// Users 15200 s, Mail 5725 s, Fax 1300 s, Free 64175 s: 86400 s in all, so
// 18 %, 7 %, 2 % and 74 % (busy 26 %) and a total time of 24 h. The stamps
// run from 00:00:05 to 23:59:58, only 86393 s; the other 7 s come from the
// clock being set back during a call at 06:00:07: the line that ends the
// call is stamped 06:00:00, so the call, ending before it began, counts
// nothing, and Free counts 06:00:00 to 06:00:07 a second time.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

using test::Cp437;
using test::WithoutEscapes;

constexpr const char* Config =
    "  10 Free BINK Begin\n"
    "  10 Free BINK Modem hang up\n"
    "# 1E Users BINK Spawning BBS\n"
    "* 1A Mail BINK Remote Uses\n"
    "F 1C Fax BINK Receiving fax\n";

constexpr const char* Log =
    "\n"
    "+ 14 Mar 00:00:05 BINK Begin, BinkleyTerm Version 2.60\n"
    "  14 Mar 00:00:06 BINK Modem init string sent\n"
    // Mail in half hours 4 to 8, the last call ending on the half hour.
    "# 14 Mar 02:04:41 BINK CONNECT 14400/ARQ/V42BIS\n"
    "* 14 Mar 02:05:00 BINK Remote Uses FrontDoor 2.12/SW\n"
    "# 14 Mar 02:24:00 BINK Modem hang up sequence initiated.\n"
    "# 14 Mar 02:33:02 BINK CONNECT 9600/ARQ\n"
    "* 14 Mar 02:33:20 BINK Remote Uses BinkleyTerm 2.60\n"
    "# 14 Mar 02:52:30 BINK Modem hang up sequence initiated.\n"
    "* 14 Mar 03:10:00 BINK Remote Uses FrontDoor 2.12/SW\n"
    "# 14 Mar 03:28:50 BINK Modem hang up sequence initiated.\n"
    "* 14 Mar 03:30:00 BINK Remote Uses D'Bridge 1.58\n"
    "# 14 Mar 03:49:20 BINK Modem hang up sequence initiated.\n"
    "* 14 Mar 04:10:55 BINK Remote Uses FrontDoor 2.12/SW\n"
    "# 14 Mar 04:30:00 BINK Modem hang up sequence initiated.\n"
    // The clock goes back: this call counts nothing, Free 7 s twice.
    "* 14 Mar 06:00:07 BINK Remote Uses BinkleyTerm 2.60\n"
    ": 14 Mar 06:00:09 BINK Clock set back by 10 seconds\n"
    "# 14 Mar 06:00:00 BINK Modem hang up sequence initiated.\n"
    // Users in half hours 18 to 21, the last call ending on the hour.
    "# 14 Mar 09:11:48 BINK CONNECT 2400\n"
    ": 14 Mar 09:12:00 BINK Spawning BBS\n"
    "# 14 Mar 09:17:30 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 09:40:10 BINK Spawning BBS\n"
    "# 14 Mar 09:46:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 10:20:00 BINK Spawning BBS\n"
    "# 14 Mar 10:26:20 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 10:53:30 BINK Spawning BBS\n"
    "# 14 Mar 11:00:00 BINK Modem hang up sequence initiated.\n"
    // One fax across the half hour: 870 s and 430 s.
    "# 14 Mar 12:15:30 BINK Receiving fax\n"
    "# 14 Mar 12:37:10 BINK Modem hang up sequence initiated.\n"
    // The evening: each call spans two half hours, the last one only one.
    ": 14 Mar 18:15:30 BINK Spawning BBS\n"
    ": 14 Mar 18:40:12 BINK Returned from BBS\n"
    "# 14 Mar 18:46:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 19:12:30 BINK Spawning BBS\n"
    "# 14 Mar 19:49:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 20:08:30 BINK Spawning BBS\n"
    "# 14 Mar 20:53:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 21:05:30 BINK Spawning BBS\n"
    "# 14 Mar 21:56:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 22:02:30 BINK Spawning BBS\n"
    "# 14 Mar 22:59:00 BINK Modem hang up sequence initiated.\n"
    ": 14 Mar 23:05:00 BINK Spawning BBS\n"
    "# 14 Mar 23:15:40 BINK Modem hang up sequence initiated.\n"
    "+ 14 Mar 23:59:58 BINK End, BinkleyTerm Version 2.60\n";

// The reference chart, with the box-drawing glyphs written as such.
// One literal per line of the report, however long.
// clang-format off
const char* const ExpectedAsc[] = {
    "Start time: 14 Mar 1997 00:00:05",
    "End time:   14 Mar 1997 23:59:58",
    "",
    " Quendrax",
    "100% ┼                                                  ┼",
    "     │                                              #   │",
    "     │                                             ##   │",
    "     │                                            ###   │",
    "     │                                           ####   │",
    " 75% ┼                                          #####   ┼",
    "     │                                         ######   │ Total time 24h",
    "     │     *****                              #######   │",
    "     │     *****                             ########   │ #  18% Users",
    "     │     *****                            #########   │ *   7% Mail",
    " 50% ┼     *****               F           ##########   ┼ F   2% Fax",
    "     │     *****               F           ##########   │",
    "     │     *****               F           ##########   │    26% Total busy",
    "     │     *****               F           ###########  │",
    "     │     *****               F           ###########  │",
    " 25% ┼     *****               FF          ###########  ┼",
    "     │     *****         ####  FF          ###########  │",
    "     │     *****         ####  FF          ###########  │",
    "     │     *****         ####  FF          ###########  │",
    "     │     *****         ####  FF          ###########  │",
    "  0% ┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼┴ Time of day",
    "     │ 0 1 2 3 4 5 6 7 8 9 10111213141516171819202122230 ",
    "",
    "Statistic generated by Quendrax from Tov ver 0.6",
};
// clang-format on

// Lines of ReportAns by their index, the bottom axis in full.
const std::pair<size_t, const char*> ExpectedAnsLines[] = {
    {0, "\x1b[0m\x1b[1;44;33mStart time: 14 Mar 1997 00:00:05"},
    {3, "\x1b[44;36m Quendrax"},
    {4,
     "100% \x1b[0;44;37m┼ \x1b[44;30m                                       "
     "         \x1b[44;37m ┼"},
    {12,
     "     │ \x1b[44;30m    \x1b[1;44;32m*****\x1b[0;44;30m                    "
     " "
     "        \x1b[1;44;33m########\x1b[0;44;30m  \x1b[44;37m │ "
     "\x1b[1;44;33m#  18% Users"},
    {13,
     "\x1b[0;44;37m     │ \x1b[44;30m    \x1b[1;44;32m*****\x1b[0;44;30m       "
     "                     \x1b[1;44;33m#########\x1b[0;44;30m  \x1b[44;37m │ "
     "\x1b[1;44;32m*\x1b[44;33m   7% Mail"},
    {24,
     "\x1b[1;44;36m  0% \x1b[0;44;37m┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─┼─"
     "┼─┼─┼─┼─┼─┼┴ \x1b[1;44;36mTime of day"},
    {25,
     "\x1b[0;44;37m     │ \x1b[1;44;36m0 1 2 3 4 5 6 7 8 9 "
     "10111213141516171819202122230 "},
    {26, "\x1b[44;37m"},
    {27, "Statistic generated by Quendrax from Tov ver 0.6"},
    {28, ""},
};

std::vector<std::string> SplitAtCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos;
       start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

TEST(WorkedExample, ReportsOfOneDayByteForByte) {
  test::TempDir dir;
  dir.Write("quendrax.cfg", Config);
  dir.Write("binkley.log", Log);
  // The log lines carry no year: a day in April 1997 makes March 1997's.
  test::ProgramResult result =
      test::RunProgramIn(dir, {"binkley.log"}, "1997-04-01 12:00:00");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "binkley.log  -  00%\b\b\b100%\b\b\b\b100%\n");

  std::string asc;
  for (const char* line : ExpectedAsc) asc += Cp437(line) + "\r\n";
  const std::string ascRead = test::ReadFile(dir.File("quendrax.asc"));
  EXPECT_EQ(ascRead, asc);
  // Line by line too, so that a failure shows where the charts part.
  const std::vector<std::string> ascLines = SplitAtCrLf(ascRead);
  for (size_t i = 0; i < std::size(ExpectedAsc); ++i) {
    ASSERT_LT(i, ascLines.size());
    EXPECT_EQ(ascLines[i], Cp437(ExpectedAsc[i])) << "line " << i;
  }

  const std::string ans = test::ReadFile(dir.File("quendrax.ans"));
  const std::vector<std::string> ansLines = SplitAtCrLf(ans);
  ASSERT_EQ(ansLines.size(), std::size(ExpectedAsc) + 1);
  for (const auto& [index, line] : ExpectedAnsLines) {
    EXPECT_EQ(ansLines[index], Cp437(line)) << "line " << index;
  }
  // No cell is solid, so ReportAns holds the same characters.
  EXPECT_EQ(WithoutEscapes(ans), asc);
}

}  // namespace
}  // namespace quendrax
