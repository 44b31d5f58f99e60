// The example logs of today's mailers and BBS packages, each with the
// configuration shipped for it, whose layout lines read its timestamps:
// every line that reports an event reports the one listed (worked out by
// hand from what the line means to a sysop), every other line none; every
// timestamp is read as written (the tables give each line's moment, with
// the year of the day the examples are read when the line has none), and
// one written with a zone in local time, for which the tests fix TZ; and
// the built program charts each log with the legend worked out from those
// events and times. The logs that are read with the built-in layouts give
// the same output when these layout lines are added to their
// configurations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "account/interval.h"
#include "account/line_mode.h"
#include "common/derive_path.h"
#include "config/load_config.h"
#include "input/line_reader.h"
#include "scan/pattern_index.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

struct Reported {
  int line;  // counted from 1
  // The name is looked up in the configuration of the same example, so it must be spelled exactly
  // as there. An unknown name ends the test.
  const char* event;
  // A call that the line's duration puts before it, and its seconds: the
  // call's event counts exactly that many more (none when nullptr).
  const char* call = nullptr;
  int64_t callSeconds = 0;
};

struct Stamped {
  int line;
  // The year counts from 1900 and the month from 0, so {126, 11, 20, 2, 0, 10} is 20 December
  // 2026, 02:00:10. Today, below, is written differently, with the full year and with December as
  // 12.
  LogTime stamp;  // LastStamp after the line
};

// Expectations for one example log. The first test uses the line tables, the second the legend,
// and the grouping of layout lines only the name, so a new entry takes part in all of them at
// once.
struct Example {
  const char* name;  // examples/<name>.cfg and examples/<name>.log
  // Must name each event of the configuration at least once, as event or as call, because the
  // first test ends by looking for events that no line reported.
  std::vector<Reported> reported;
  std::vector<Stamped> stamped;     // every line with a timestamp
  // The hours are cut off and the percentages rounded. Synchronet runs from 09:05 to 21:02, 43020
  // s or 11.95 hours, shown as 11h. Its callers are on for 26 + 26 + 52 minutes, 6240 s, and (6240
  // * 100 + 21510) / 43020 gives 15 %. Idle has no row, while an event with no seconds keeps one:
  // Incoming in ftnd starts and ends at 03:41:12 and is listed with 0 %.
  std::vector<std::string> legend;  // text after the right axis, in order
  // An entry that stops after its legend gets UTC. This matters for stamps that carry their own
  // offset, which are expected in this zone: the `stamped` table has to be worked out again if the
  // zone of such an example changes.
  const char* zone = "UTC";         // TZ, the local zone of the stamps
};

// The examples are read on 22 December 2026.
constexpr Date Today = {22, 12, 2026};
// The same day as Today, in the form handed to the built program. The two must be changed
// together: stamps without a year get theirs from this day, so a different year here would make
// the program run and the in-process scan disagree.
constexpr const char* FakeDate = "2026-12-22 12:00:00";

const std::vector<Example>& Examples() {
  // Built once, on the first call, and kept until the program ends, so the references that the
  // callers loop over stay valid.
  static const std::vector<Example> examples = {
      {"binkd",
       {{1, "Idle"},
        {4, "Outgoing"},
        {11, "Mail"},
        {12, "Mail"},
        {13, "Idle"},
        {16, "Incoming"},
        {18, "Mail"},
        {19, "Idle"},
        {20, "Outgoing"},
        {22, "Idle"},
        {24, "Incoming"},
        {26, "Mail"},
        {27, "Mail"},
        {28, "Idle"},
        {29, "Outgoing"},
        {31, "Mail"},
        {32, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 5}},     {2, {126, 11, 20, 0, 0, 5}},
        {3, {126, 11, 20, 0, 0, 5}},     {4, {126, 11, 20, 2, 0, 10}},
        {5, {126, 11, 20, 2, 0, 10}},    {6, {126, 11, 20, 2, 0, 11}},
        {7, {126, 11, 20, 2, 0, 11}},    {8, {126, 11, 20, 2, 0, 12}},
        {9, {126, 11, 20, 2, 0, 12}},    {10, {126, 11, 20, 2, 0, 13}},
        {11, {126, 11, 20, 2, 1, 2}},    {12, {126, 11, 20, 2, 4, 40}},
        {13, {126, 11, 20, 2, 4, 41}},   {14, {126, 11, 20, 2, 4, 41}},
        {15, {126, 11, 20, 7, 45, 2}},   {16, {126, 11, 20, 7, 45, 3}},
        {17, {126, 11, 20, 7, 45, 3}},   {18, {126, 11, 20, 7, 52, 18}},
        {19, {126, 11, 20, 7, 52, 19}},  {20, {126, 11, 20, 12, 30, 0}},
        {21, {126, 11, 20, 12, 30, 0}},  {22, {126, 11, 20, 12, 30, 21}},
        {23, {126, 11, 20, 19, 10, 43}}, {24, {126, 11, 20, 19, 10, 44}},
        {25, {126, 11, 20, 19, 10, 45}}, {26, {126, 11, 20, 19, 18, 9}},
        {27, {126, 11, 20, 19, 18, 30}}, {28, {126, 11, 20, 19, 18, 31}},
        {29, {126, 11, 21, 2, 0, 9}},    {30, {126, 11, 21, 2, 0, 10}},
        {31, {126, 11, 21, 2, 3, 55}},   {32, {126, 11, 21, 2, 3, 56}},
        {33, {126, 11, 21, 9, 0, 0}}},
       {" Total time 32h", " <   1% Incoming", " >   0% Outgoing",
        " *   0% Mail", "     1% Total busy"}},
      {"mgetty",
       {{1, "Idle"},
        {7, "Idle"},
        {12, "Incoming"},
        {15, "Data"},
        {17, "Idle"},
        {19, "Idle"},
        {22, "Incoming"},
        {24, "Fax"},
        {27, "Idle"},
        {29, "Idle"},
        {30, "Idle"},
        {32, "Incoming"},
        {34, "Data"},
        {36, "Idle"},
        {37, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 2}},     {2, {126, 11, 20, 0, 0, 2}},
        {3, {126, 11, 20, 0, 0, 2}},     {4, {126, 11, 20, 0, 0, 3}},
        {5, {126, 11, 20, 0, 0, 4}},     {6, {126, 11, 20, 0, 0, 5}},
        {7, {126, 11, 20, 0, 0, 5}},     {8, {126, 11, 20, 8, 41, 17}},
        {9, {126, 11, 20, 8, 41, 17}},   {10, {126, 11, 20, 8, 41, 17}},
        {11, {126, 11, 20, 8, 41, 17}},  {12, {126, 11, 20, 8, 41, 23}},
        {13, {126, 11, 20, 8, 41, 23}},  {14, {126, 11, 20, 8, 41, 41}},
        {15, {126, 11, 20, 8, 41, 43}},  {17, {126, 11, 20, 9, 27, 5}},
        {18, {126, 11, 20, 9, 27, 5}},   {19, {126, 11, 20, 9, 27, 8}},
        {20, {126, 11, 20, 14, 2, 50}},  {21, {126, 11, 20, 14, 2, 50}},
        {22, {126, 11, 20, 14, 2, 56}},  {23, {126, 11, 20, 14, 3, 12}},
        {24, {126, 11, 20, 14, 3, 12}},  {25, {126, 11, 20, 14, 3, 14}},
        {26, {126, 11, 20, 14, 3, 45}},  {27, {126, 11, 20, 14, 3, 47}},
        {29, {126, 11, 20, 14, 3, 50}},  {30, {126, 11, 20, 14, 3, 53}},
        {31, {126, 11, 20, 21, 15, 0}},  {32, {126, 11, 20, 21, 15, 6}},
        {33, {126, 11, 20, 21, 15, 22}}, {34, {126, 11, 20, 21, 15, 24}},
        {36, {126, 11, 20, 22, 40, 31}}, {37, {126, 11, 20, 22, 40, 34}},
        {38, {126, 11, 21, 6, 0, 0}}},
       {" Total time 29h", " <   0% Incoming", " #   7% Data", " F   0% Fax",
        "     7% Total busy"}},
      {"sendfax",
       {{1, "Dialing"},
        {9, "Fax"},
        {11, "Fax"},
        {14, "Idle"},
        {15, "Idle"},
        {16, "Dialing"},
        {19, "Idle"}},
       {{1, {126, 11, 21, 10, 15, 2}},
        {2, {126, 11, 21, 10, 15, 2}},
        {3, {126, 11, 21, 10, 15, 2}},
        {4, {126, 11, 21, 10, 15, 2}},
        {5, {126, 11, 21, 10, 15, 3}},
        {6, {126, 11, 21, 10, 15, 3}},
        {7, {126, 11, 21, 10, 15, 4}},
        {8, {126, 11, 21, 10, 15, 36}},
        {9, {126, 11, 21, 10, 15, 37}},
        {10, {126, 11, 21, 10, 15, 43}},
        {11, {126, 11, 21, 10, 16, 40}},
        {12, {126, 11, 21, 10, 16, 46}},
        {13, {126, 11, 21, 10, 17, 49}},
        {14, {126, 11, 21, 10, 17, 49}},
        {15, {126, 11, 21, 10, 17, 50}},
        {16, {126, 11, 21, 16, 30, 12}},
        {17, {126, 11, 21, 16, 30, 13}},
        {18, {126, 11, 21, 16, 31, 5}},
        {19, {126, 11, 21, 16, 31, 6}}},
       {" Total time 6h", " >   0% Dialing", " F   1% Fax",
        "     1% Total busy"}},
      {"pppd-syslog",
       {{4, "Incoming"},
        {6, "Online"},
        {11, "Idle"},
        {14, "Idle"},
        {16, "Incoming"},
        {17, "Online"},
        {19, "Idle"},
        {20, "Idle"}},
       {{1, {126, 11, 20, 6, 14, 58}},  {2, {126, 11, 20, 6, 15, 1}},
        {3, {126, 11, 20, 6, 15, 1}},   {4, {126, 11, 20, 6, 15, 1}},
        {5, {126, 11, 20, 6, 15, 4}},   {6, {126, 11, 20, 6, 15, 4}},
        {7, {126, 11, 20, 6, 15, 5}},   {8, {126, 11, 20, 6, 15, 5}},
        {9, {126, 11, 20, 6, 52, 40}},  {10, {126, 11, 20, 6, 52, 40}},
        {11, {126, 11, 20, 6, 52, 40}}, {12, {126, 11, 20, 6, 52, 40}},
        {13, {126, 11, 20, 6, 52, 40}}, {14, {126, 11, 20, 6, 52, 41}},
        {15, {126, 11, 20, 19, 3, 11}}, {16, {126, 11, 20, 19, 3, 11}},
        {17, {126, 11, 20, 19, 3, 14}}, {18, {126, 11, 20, 20, 11, 2}},
        {19, {126, 11, 20, 20, 11, 5}}, {20, {126, 11, 20, 20, 11, 5}},
        {21, {126, 11, 20, 23, 59, 1}}},
       {" Total time 17h", " <   0% Incoming", " #  10% Online",
        "    10% Total busy"}},
      {"pppd-rfc3339",
       {{2, "Incoming"},
        {3, "Online"},
        {6, "Idle"},
        {7, "Idle"},
        {9, "Incoming"},
        {10, "Online"},
        {11, "Idle"},
        {12, "Idle"}},
       // Written at +01:00, charted in UTC: an hour earlier.
       {{1, {126, 11, 20, 6, 30, 2}},
        {2, {126, 11, 20, 6, 30, 3}},
        {3, {126, 11, 20, 6, 30, 6}},
        {4, {126, 11, 20, 6, 30, 7}},
        {5, {126, 11, 20, 7, 12, 44}},
        {6, {126, 11, 20, 7, 12, 44}},
        {7, {126, 11, 20, 7, 12, 45}},
        {8, {126, 11, 20, 16, 45, 30}},
        {9, {126, 11, 20, 16, 45, 31}},
        {10, {126, 11, 20, 16, 45, 34}},
        {11, {126, 11, 20, 17, 20, 2}},
        {12, {126, 11, 20, 17, 20, 2}},
        {13, {126, 11, 20, 21, 0, 0}}},
       {" Total time 14h", " <   0% Incoming", " #   9% Online",
        "     9% Total busy"}},
      {"mystic112",
       {{1, "Idle"},
        {3, "Incoming"},
        {4, "Users"},
        {5, "Idle"},
        {6, "Incoming"},
        {8, "Idle"},
        {9, "Incoming"},
        {11, "Users"},
        {12, "Idle"}},
       {{1, {126, 11, 20, 8, 0, 0}},
        {2, {126, 11, 20, 8, 0, 0}},
        {3, {126, 11, 20, 9, 12, 40}},
        {4, {126, 11, 20, 9, 12, 40}},
        {5, {126, 11, 20, 9, 48, 2}},
        {6, {126, 11, 20, 11, 5, 11}},
        {7, {126, 11, 20, 11, 5, 11}},
        {8, {126, 11, 20, 11, 5, 14}},
        {9, {126, 11, 20, 20, 20, 41}},
        {10, {126, 11, 20, 20, 20, 41}},
        {11, {126, 11, 20, 20, 20, 44}},
        {12, {126, 11, 20, 21, 31, 9}},
        {13, {126, 11, 20, 23, 0, 0}}},
       {" Total time 15h", " <   0% Incoming", " #  12% Users",
        "    12% Total busy"}},
      {"mystic110",
       {{2, "Incoming"},
        {3, "Users"},
        {8, "Idle"},
        {10, "Incoming"},
        {11, "Users"},
        {13, "Idle"},
        {15, "Incoming"},
        {16, "Users"},
        {18, "Idle"}},
       {{2, {126, 11, 20, 13, 16, 0}},
        {3, {126, 11, 20, 13, 16, 0}},
        {4, {126, 11, 20, 13, 20, 0}},
        {5, {126, 11, 20, 13, 22, 0}},
        {6, {126, 11, 20, 13, 31, 0}},
        {7, {126, 11, 20, 13, 35, 0}},
        {8, {126, 11, 20, 13, 41, 0}},
        {10, {126, 11, 20, 19, 2, 0}},
        {11, {126, 11, 20, 19, 2, 0}},
        {12, {126, 11, 20, 19, 9, 0}},
        {13, {126, 11, 20, 19, 10, 0}},
        {15, {126, 11, 21, 7, 45, 0}},
        {16, {126, 11, 21, 7, 45, 0}},
        {17, {126, 11, 21, 7, 50, 0}},
        {18, {126, 11, 21, 8, 5, 0}}},
       // 13:16 to 08:05 the next day is 67740 s; the callers are online
       // 25 + 8 + 20 minutes, 3180 s, from connect and login in one minute.
       {" Total time 18h", " <   0% Incoming", " #   5% Users",
        "     5% Total busy"}},
      {"synchronet",
       {{1, "Users"},
        {5, "Idle"},
        {7, "Users"},
        {11, "Idle"},
        {13, "Users"},
        {16, "Idle"}},
       {{1, {126, 11, 20, 9, 5, 0}},
        {5, {126, 11, 20, 9, 31, 0}},
        {7, {126, 11, 20, 12, 15, 0}},
        {11, {126, 11, 20, 12, 41, 0}},
        {13, {126, 11, 20, 20, 10, 0}},
        {16, {126, 11, 20, 21, 2, 0}}},
       {" Total time 11h", " #  15% Users", "    15% Total busy"}},
      {"qico",
       {{1, "Idle"},
        {2, "Outgoing"},
        {8, "Idle", "Mail", 1882},  // online 0:31:22, from the CONNECT
        {11, "Idle"},
        {12, "Incoming"},
        {15, "Idle", "Mail", 1042},  // online 0:17:22
        {17, "Idle"},
        {18, "Outgoing"},
        {20, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 1}},     {2, {126, 11, 20, 2, 10, 5}},
        {3, {126, 11, 20, 2, 10, 5}},    {4, {126, 11, 20, 2, 10, 31}},
        {5, {126, 11, 20, 2, 10, 36}},   {6, {126, 11, 20, 2, 10, 36}},
        {7, {126, 11, 20, 2, 10, 44}},   {8, {126, 11, 20, 2, 41, 53}},
        {9, {126, 11, 20, 2, 41, 53}},   {10, {126, 11, 20, 2, 41, 55}},
        {11, {126, 11, 20, 2, 41, 56}},  {12, {126, 11, 20, 13, 41, 12}},
        {13, {126, 11, 20, 13, 41, 30}}, {14, {126, 11, 20, 13, 58, 40}},
        {15, {126, 11, 20, 13, 58, 52}}, {16, {126, 11, 20, 13, 58, 52}},
        {17, {126, 11, 20, 13, 58, 55}}, {18, {126, 11, 20, 22, 0, 2}},
        {19, {126, 11, 20, 22, 0, 48}},  {20, {126, 11, 20, 22, 0, 49}},
        {21, {126, 11, 20, 23, 59, 59}}},
       // 00:00:01 to 23:59:59 is 86398 s: Outgoing 26 + 47 s, Incoming
       // 18 s, Mail 1882 + 1042 s, Idle the other 83383 s (97 %).
       {" Total time 23h", " <   0% Incoming", " >   0% Outgoing",
        " *   3% Mail", "     3% Total busy"}},
      {"ftnd",
       {{1, "Idle"},
        {2, "Outgoing"},
        {3, "Mail"},
        {4, "Mail"},
        {6, "Idle"},
        {7, "Incoming"},
        {8, "Mail"},
        {10, "Idle"},
        {11, "Outgoing"},
        {12, "Idle"},
        {13, "Users"},
        {15, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 2}},
        {2, {126, 11, 20, 2, 10, 5}},
        {3, {126, 11, 20, 2, 10, 31}},
        {4, {126, 11, 20, 2, 10, 37}},
        {5, {126, 11, 20, 2, 10, 53}},
        {6, {126, 11, 20, 2, 10, 54}},
        {7, {126, 11, 20, 3, 41, 12}},
        {8, {126, 11, 20, 3, 41, 12}},
        {9, {126, 11, 20, 3, 41, 40}},
        {10, {126, 11, 20, 3, 41, 40}},
        {11, {126, 11, 20, 4, 20, 2}},
        {12, {126, 11, 20, 4, 20, 40}},
        {13, {126, 11, 20, 17, 5, 30}},
        {14, {126, 11, 20, 17, 40, 10}},
        {15, {126, 11, 20, 17, 40, 11}},
        {16, {126, 11, 20, 23, 0, 0}}},
       {" Total time 22h", " <   0% Incoming", " >   0% Outgoing",
        " *   0% Mail", " #   3% Users", "     3% Total busy"}},
      {"radius",
       {{1, "Idle"},
        {2, "Outgoing"},
        {6, "Mail"},
        {9, "Idle"},
        {10, "Incoming"},
        {12, "Idle"},
        {13, "Idle"},
        {14, "Incoming"},
        {15, "Fax"},
        {17, "Idle"},
        {18, "Outgoing"},
        {19, "Idle"},
        {20, "Incoming"},
        {21, "Mail"},
        {22, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 1}},     {2, {126, 11, 20, 2, 10, 5}},
        {3, {126, 11, 20, 2, 10, 31}},   {4, {126, 11, 20, 2, 10, 36}},
        {5, {126, 11, 20, 2, 10, 36}},   {6, {126, 11, 20, 2, 10, 37}},
        {7, {126, 11, 20, 2, 36, 53}},   {8, {126, 11, 20, 2, 36, 53}},
        {9, {126, 11, 20, 2, 36, 54}},   {10, {126, 11, 20, 3, 41, 12}},
        {11, {126, 11, 20, 3, 41, 30}},  {12, {126, 11, 20, 3, 41, 58}},
        {13, {126, 11, 20, 3, 41, 59}},  {14, {126, 11, 20, 5, 12, 38}},
        {15, {126, 11, 20, 5, 12, 40}},  {16, {126, 11, 20, 5, 12, 44}},
        {17, {126, 11, 20, 5, 31, 2}},   {18, {126, 11, 20, 6, 0, 0}},
        {19, {126, 11, 20, 6, 0, 12}},   {20, {126, 11, 20, 14, 20, 1}},
        {21, {126, 11, 20, 14, 20, 30}}, {22, {126, 11, 20, 14, 48, 10}},
        {23, {126, 11, 20, 23, 15, 0}}},
       {" Total time 23h", " <   0% Incoming", " >   0% Outgoing",
        " *   4% Mail", " F   1% Fax", "     5% Total busy"}},
      {"elebbs",
       {{1, "Idle"},
        {2, "Users"},
        {4, "Idle"},
        {5, "Maint"},
        {7, "Idle"},
        {8, "Users"},
        {10, "Idle"}},
       {{1, {126, 11, 20, 0, 0, 10}},
        {2, {126, 11, 20, 10, 13, 52}},
        {3, {126, 11, 20, 10, 40, 58}},
        {4, {126, 11, 20, 10, 41, 5}},
        {5, {126, 11, 20, 12, 0, 2}},
        {6, {126, 11, 20, 12, 0, 2}},
        {7, {126, 11, 20, 12, 0, 3}},
        {8, {126, 11, 20, 19, 56, 1}},
        {9, {126, 11, 20, 20, 48, 20}},
        {10, {126, 11, 20, 20, 48, 27}}},
       // 00:00:10 to 20:48:27 is 74897 s: Users 1633 + 3146 s, Maint 1 s,
       // Idle the other 70117 s (94 %).
       {" Total time 20h", " #   6% Users", " x   0% Maint",
        "     6% Total busy"}},
      {"maximus-year",
       {{2, "Idle"},
        {3, "Users"},
        {5, "Files"},
        {6, "Users"},
        {8, "Idle"},
        {9, "Idle"},
        {10, "Users"},
        {12, "Files"},
        {13, "Users"},
        {14, "Idle"},
        {15, "Idle"}},
       {{1, {126, 11, 20, 8, 0, 0}},
        {2, {126, 11, 20, 8, 0, 1}},
        {3, {126, 11, 20, 9, 15, 2}},
        {4, {126, 11, 20, 9, 15, 20}},
        {5, {126, 11, 20, 9, 22, 41}},
        {6, {126, 11, 20, 9, 25, 10}},
        {7, {126, 11, 20, 9, 47, 0}},
        {8, {126, 11, 20, 9, 47, 0}},
        {9, {126, 11, 20, 9, 47, 1}},
        {10, {126, 11, 20, 21, 4, 12}},
        {11, {126, 11, 20, 21, 4, 40}},
        {12, {126, 11, 20, 21, 10, 2}},
        {13, {126, 11, 20, 21, 16, 50}},
        {14, {126, 11, 20, 21, 39, 22}},
        {15, {126, 11, 20, 21, 39, 23}}},
       {" Total time 13h", " #   7% Users", " =   1% Files",
        "     8% Total busy"}},
  };
  return examples;
}

// Takes a path relative to the root of the source tree, so the tests read the configurations and
// logs in place, whatever directory they are started from.
std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

using test::LinesOf;

// Returns the index into Events, the same number that an interval holds as its event, so the
// result can be compared with OpenInterval directly. The comparison is exact, the first of two
// equal names wins, and NoEvent means that there is none.
int32_t EventNamed(const EventTables& tables, const std::string& name) {
  for (int32_t i = 0; i < tables.EventCount; ++i) {
    if (name == tables.Events[static_cast<size_t>(i)].name.data()) return i;
  }
  return NoEvent;
}

// For failure messages only. Any number outside 0 to EventCount - 1 gives "nothing", so a message
// can be built even when no configured event is open.
std::string NameOf(const EventTables& tables, int32_t event) {
  if (event < 0 || event >= tables.EventCount) return "nothing";
  return tables.Events[static_cast<size_t>(event)].name.data();
}

// Scans each example inside the test process, one line at a time, and compares the state of the
// scan and of the account before and after each line. This pins a fault to the line that causes
// it, where the chart would show only a shifted total.
TEST(LayoutExamples, EveryLineIsReadAsWritten) {
  for (const Example& e : Examples()) {
    SCOPED_TRACE(e.name);
    // Has to be in force before the first line is scanned, since stamps with an offset are turned
    // into local time while they are read.
    test::ScopedTimeZone tz(e.zone);
    test::TempDir dir;
    const std::string config =
        Source(std::string("examples/") + e.name + ".cfg");
    ASSERT_NE(config, "<missing>");
    dir.Write("quendrax.cfg", config);
    test::CapturedRun captured;
    quendrax::Run& run = captured.run;
    run.programPath = dir.File("quendrax");
    // The derived path has to be the quendrax.cfg written above; the configuration is found next
    // to the program, whose own file need not exist here.
    run.ConfigPath = DerivePath(run.programPath, ".cfg");
    // Fixes the day, so that stamps without a year give the same result whenever the tests are
    // run.
    run.clock.fixed = Today;
    ASSERT_EQ(LoadConfig(run.ConfigPath, run.reader, run.tables, run.out),
              ExitCode::Ok);
    test::ReadyToScan(run);
    // Match lines read a line as the program does with them: whole.
    if (run.tables.MatchCount > 0) TakeLinesOneByOne(run.account);
    EXPECT_EQ(captured.Output(), "");  // not a single complaint
    // Without this an example could pass on the built-in layouts alone, and its layout lines would
    // go untested.
    EXPECT_GT(run.tables.LayoutCount, 0);
    const EventTables& tables = run.tables;

    std::map<int, int32_t> events;
    std::map<int, int32_t> calls;
    std::map<int, int64_t> callSeconds;
    // Turns the list into maps keyed by line number, so that the scan loop can ask for each line
    // whether something is expected. Names are resolved here, before the first line is scanned,
    // and a misspelled one stops the test with its name. If a line were listed twice, the later
    // entry would win.
    for (const Reported& r : e.reported) {
      const int32_t event = EventNamed(tables, r.event);
      ASSERT_NE(event, NoEvent) << r.event << " is not configured";
      events[r.line] = event;
      if (r.call == nullptr) continue;
      const int32_t call = EventNamed(tables, r.call);
      ASSERT_NE(call, NoEvent) << r.call << " is not configured";
      calls[r.line] = call;
      callSeconds[r.line] = r.callSeconds;
    }
    // Every event's counted seconds so far, to see what a call added.
    const auto countedSeconds = [&tables](int32_t event) {
      // Adds up all slots of the event, so the check does not depend on where in the day the
      // seconds were put. Every event up to EventCount must have its slots by now, since the
      // pointer is followed without a test.
      const Slots& slots = *tables.Events[static_cast<size_t>(event)].slots;
      int64_t sum = 0;
      for (const int64_t s : slots) sum += s;
      return sum;
    };
    std::map<int, LogTime> stamps;
    for (const Stamped& s : e.stamped) stamps[s.line] = s.stamp;
    // Marked as the lines are scanned and checked after the last one, to catch a configured event
    // that the example never shows.
    std::vector<bool> eventReported(static_cast<size_t>(tables.EventCount));

    const std::string text = Source(std::string("examples/") + e.name + ".log");
    ASSERT_NE(text, "<missing>");
    const std::vector<std::string> lines = LinesOf(text);
    ASSERT_FALSE(lines.empty());
    for (size_t i = 0; i < lines.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      std::string line = lines[i];
      SCOPED_TRACE(std::string("line ").append(std::to_string(number)) + ": " +
                   line);
      // Holds for the last line too: the example logs must end with a line feed.
      EXPECT_EQ(line.back(), '\n');
      // The reader keeps 127 characters of a longer line (mgetty's fax
      // audit lines are 129), 255 in a run with match lines, without its
      // line feed.
      const size_t limit = static_cast<size_t>(
          run.tables.MatchCount > 0 ? MaxLongLineLength : MaxLineLength);
      if (line.size() > limit) line.resize(limit);

      // A copy, not a reference: the scan below changes the open interval in place, and the old
      // event and start are needed for every check that follows.
      const Interval before = run.account.OpenInterval;
      const LogTime stampBefore = run.scan.LastStamp;
      // Indexed by event number, in the same order as the tables.
      std::vector<int64_t> secondsBefore;
      for (int32_t ev = 0; ev < tables.EventCount; ++ev) {
        secondsBefore.push_back(countedSeconds(ev));
      }
      // The scan and account state carry over from line to line, so the lines must be fed in file
      // order and exactly once. The padded copy of the line is a temporary that lives until the
      // end of this statement, which is long enough for the call.
      ScanLogLine(run.scan, run.account, ScanRulesOf(run),
                  test::WithLineSlack(line).c_str());
      const LogTime& stamp = run.scan.LastStamp;
      const auto s = stamps.find(number);
      EXPECT_EQ(stamp, s == stamps.end() ? stampBefore : s->second);

      const auto call = calls.find(number);
      for (int32_t ev = 0; ev < tables.EventCount; ++ev) {
        if (call != calls.end() && ev == call->second) {
          // In qico, Mail is never the open event and appears only as a call, so without this mark
          // the check at the end would report it as missing.
          eventReported[static_cast<size_t>(ev)] = true;
          EXPECT_EQ(countedSeconds(ev) - secondsBefore[static_cast<size_t>(ev)],
                    callSeconds[number])
              << NameOf(tables, ev);
        } else if (ev != before.event) {
          // Only the event that was open, and a call, count on a line.
          EXPECT_EQ(countedSeconds(ev), secondsBefore[static_cast<size_t>(ev)])
              << NameOf(tables, ev);
        }
      }

      const auto listed = events.find(number);
      const Interval& now = run.account.OpenInterval;
      if (listed == events.end()) {
        EXPECT_EQ(now.event, before.event)
            << "reported " << NameOf(tables, now.event);
        // The start is compared as well as the event: a line that wrongly reported the event
        // already open would leave the event the same, and a moved start could be the only sign of
        // it.
        EXPECT_EQ(now.start, before.start);
        continue;
      }
      // A line that repeats the open event leaves its interval alone.
      eventReported[static_cast<size_t>(listed->second)] = true;
      EXPECT_EQ(now.event, listed->second);
      EXPECT_EQ(now.start,
                listed->second == before.event ? before.start : stamp);
    }
    for (int32_t ev = 0; ev < tables.EventCount; ++ev) {
      EXPECT_TRUE(eventReported[static_cast<size_t>(ev)])
          << "no line reports " << NameOf(tables, ev);
    }
  }
}

using test::LegendOf;

// Runs the built program on the same examples, which adds what the scan above leaves out: the
// command line, the summing up and the written chart.
TEST(LayoutExamples, EachConfigurationChartsItsLog) {
  for (const Example& e : Examples()) {
    SCOPED_TRACE(e.name);
    test::ScopedTimeZone tz(e.zone);
    test::TempDir dir;
    const std::string log = std::string(e.name) + ".log";
    dir.Write("quendrax.cfg",
              Source(std::string("examples/") + e.name + ".cfg"));
    dir.Write(log, Source("examples/" + log));
    const test::ProgramResult result = test::RunProgramIn(dir, {log}, FakeDate);
    // Stops here on failure and shows the program's output, as the chart read next would say
    // nothing about the cause.
    ASSERT_EQ(result.exitCode, 0) << result.out;
    // Compares the whole list, so a missing row, an extra one or a different order fails as well
    // as a wrong percentage.
    EXPECT_EQ(LegendOf(test::ReadFile(dir.File("quendrax.asc"))), e.legend);
  }
}

// Every layout line of the examples above, in groups of at most eight.
std::vector<std::vector<std::string>> LayoutGroups() {
  std::vector<std::string> all;
  for (const Example& e : Examples()) {
    for (const std::string& line :
         LinesOf(Source(std::string("examples/") + e.name + ".cfg"))) {
      // True only when the line begins with the key in its first column; commented or indented
      // lines are passed over. The text is kept with its line feed, so the lines can later be
      // joined as they are.
      if (line.rfind("layout=", 0) == 0) all.push_back(line);
    }
  }
  std::vector<std::vector<std::string>> groups;
  // Steps by the number of layouts that go into one configuration, and the last group takes what
  // is left: 18 lines with a limit of 8 would give groups of 8, 8 and 2. The minimum keeps the end
  // of that last group inside the list.
  for (size_t i = 0; i < all.size(); i += MaxLayouts) {
    groups.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
                        all.begin() + static_cast<std::ptrdiff_t>(std::min(
                                          all.size(), i + MaxLayouts)));
  }
  return groups;
}

// Shows that layout lines written for other programs do not claim or alter lines that the built-in
// layouts read. Each configuration is run once as it stands and once with each group added, and
// all outputs must be identical.
TEST(LayoutExamples, BuiltInLogsChartTheSameWithLayoutLinesAdded) {
  const auto groups = LayoutGroups();
  // Three groups need at least 17 layout lines. If the prefix test above stopped finding them,
  // there would be no groups, and the comparisons below would pass without comparing anything.
  ASSERT_GE(groups.size(), 3u);
  struct Case {
    // Relative to the source root, while the logs are bare names: they are read from examples/ but
    // written to the temporary directory and passed to the program under the bare name.
    const char* config;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {"quendrax.cfg", {"binkley.log", "frontdoor.log", "maximus.log"}},
      {"examples/binkley.cfg", {"binkley.log"}},
      {"examples/frontdoor.cfg", {"frontdoor.log"}},
      {"examples/maximus.cfg", {"maximus.log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    const std::string config = Source(c.config);
    // Entry 0 is the unchanged configuration and supplies the expected output; entry k after it
    // has group k - 1 added. The order matters, because the loop below takes its reference from
    // the first run.
    std::vector<std::string> configs = {config};
    for (const auto& group : groups) {
      std::string layouts;
      for (const std::string& line : group) layouts += line;
      // The added lines go first, ahead of everything the configuration itself sets.
      configs.push_back(layouts + config);
    }
    // Declared outside the loop, as they hold the results of run 0 for all later runs of the same
    // case.
    std::string out;
    std::string asc;
    std::string ans;
    for (size_t k = 0; k < configs.size(); ++k) {
      SCOPED_TRACE(std::string("layout group ").append(std::to_string(k)));
      // A new directory for each run, so a chart left by the run before cannot be taken for the
      // output of this one.
      test::TempDir dir;
      dir.Write("quendrax.cfg", configs[k]);
      for (const std::string& log : c.logs) {
        dir.Write(log, Source("examples/" + log));
      }
      const test::ProgramResult result =
          test::RunProgramIn(dir, c.logs, "2026-12-22 12:00:00");
      ASSERT_EQ(result.exitCode, 0) << result.out;
      if (k == 0) {
        out = result.out;
        asc = test::ReadFile(dir.File("quendrax.asc"));
        ans = test::ReadFile(dir.File("quendrax.ans"));
        continue;
      }
      // Compares the console output and both chart files in full, not just the legend, so a single
      // stamp read differently shows up wherever it changes the chart.
      EXPECT_EQ(result.out, out);
      EXPECT_EQ(test::ReadFile(dir.File("quendrax.asc")), asc);
      EXPECT_EQ(test::ReadFile(dir.File("quendrax.ans")), ans);
    }
  }
}

}  // namespace
}  // namespace quendrax
