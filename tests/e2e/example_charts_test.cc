// The built program on each example log with the configuration shipped for
// it, as a sysop would run it from the BBS folder: the run succeeds and the
// legend shows each event's share of the time.
//
// The shares are worked out here from the logs labelled by hand: for each
// log, the moments at which a line changes the event, read with the
// configuration's patterns (a line reports the event of the longest fragment
// that begins its event text; "BINK CONNECT" and "Connect" count only while
// Idle is open, "MAX  CPS:" and "Transfer completed" only while Files is; a
// line of the open event changes nothing). The time up to the next moment is
// the earlier event's, and the moment of the log's last dated line ends it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

// The events of the example configurations, in their table order.
enum Event : uint8_t {
  Idle,
  Users,
  Files,
  Mail,
  Incoming,
  Outgoing,
  Fax,
  Maint,
  End,  // no event: the log's last dated line
};

struct Drawing {
  char graph;
  const char* name;
};

// Indexed by Event; Idle is drawn blank and stands for the idle line.
constexpr std::array<Drawing, End> Drawings = {{
    {' ', "Idle"},
    {'#', "Users"},
    {'=', "Files"},
    {'*', "Mail"},
    {'<', "Incoming"},
    {'>', "Outgoing"},
    {'F', "Fax"},
    {'x', "Maint"},
}};

// A line that changes the event: its day of September 2026 and its time,
// and the event that it reports; End marks the log's last dated line.
struct Moment {
  const char* when;  // "18 02:15:00"
  Event event;
};

struct LabelledLog {
  const char* name;  // in examples/
  std::vector<Moment> moments;
};

// One call or session per line, and its continuation.
// clang-format off
const LabelledLog Binkley = {"binkley.log", {
    {"18 00:00:41", Idle},
    {"18 02:15:00", Outgoing}, {"18 02:15:32", Mail}, {"18 02:21:53", Idle},
    {"18 03:04:37", Incoming}, {"18 03:04:42", Mail}, {"18 03:07:03", Idle},
    {"18 03:21:10", Incoming}, {"18 03:21:15", Mail}, {"18 03:21:22", Files},
        {"18 03:25:51", Idle},
    {"18 03:42:05", Incoming}, {"18 03:42:10", Mail}, {"18 03:42:30", Idle},
    {"18 04:00:01", Maint}, {"18 04:27:48", Idle},
    {"18 07:52:19", Incoming}, {"18 07:52:34", Users}, {"18 08:10:02", Idle},
    {"18 09:14:51", Fax}, {"18 09:16:39", Idle},
    {"18 10:30:00", Outgoing}, {"18 10:30:20", Idle},
    {"18 10:45:00", Outgoing}, {"18 10:45:53", Idle},
    {"18 12:10:40", Incoming}, {"18 12:11:05", Idle},
    {"18 13:00:00", Outgoing}, {"18 13:00:34", Mail}, {"18 13:01:07", Idle},
    {"18 15:20:44", Incoming}, {"18 15:20:58", Users}, {"18 15:48:31", Idle},
    {"18 17:05:12", Incoming}, {"18 17:05:25", Users}, {"18 17:51:09", Idle},
    {"18 18:30:00", Outgoing}, {"18 18:30:08", Idle},
    {"18 19:10:03", Incoming}, {"18 19:10:17", Users}, {"18 20:04:40", Idle},
    {"18 20:31:55", Incoming}, {"18 20:32:09", Users}, {"18 21:38:47", Idle},
    {"18 21:45:30", Incoming}, {"18 21:45:35", Mail}, {"18 21:45:53", Idle},
    {"18 22:02:11", Incoming}, {"18 22:02:27", Users}, {"18 22:41:55", Idle},
    {"18 23:59:30", Maint}, {"19 00:03:12", Idle},
    {"19 01:12:48", Incoming}, {"19 01:13:02", Users}, {"19 01:40:20", Idle},
    {"19 02:15:00", Outgoing}, {"19 02:15:31", Mail}, {"19 02:22:56", Idle},
    {"19 03:08:14", Incoming}, {"19 03:08:19", Mail}, {"19 03:08:36", Files},
        {"19 03:10:54", Idle},
    {"19 03:33:40", Incoming}, {"19 03:33:45", Mail}, {"19 03:34:02", Idle},
    {"19 04:00:01", Maint}, {"19 04:31:25", Idle},
    {"19 09:02:31", Incoming}, {"19 09:02:45", Users}, {"19 09:47:12", Idle},
    {"19 10:21:07", Fax}, {"19 10:25:46", Idle},
    {"19 11:14:09", Incoming}, {"19 11:14:23", Users}, {"19 12:30:58", Idle},
    {"19 12:55:16", Incoming}, {"19 12:55:40", Idle},
    {"19 13:00:00", Outgoing}, {"19 13:00:35", Mail}, {"19 13:01:00", Idle},
    {"19 14:40:22", Incoming}, {"19 14:40:36", Users}, {"19 15:55:03", Idle},
    {"19 16:08:51", Incoming}, {"19 16:09:05", Users}, {"19 16:52:30", Idle},
    {"19 18:30:00", Outgoing}, {"19 18:30:22", Idle},
    {"19 18:40:00", Outgoing}, {"19 18:40:32", Mail}, {"19 18:40:54", Idle},
    {"19 19:25:40", Incoming}, {"19 19:25:54", Users}, {"19 20:48:16", Idle},
    {"19 20:55:02", Incoming}, {"19 20:55:17", Users}, {"19 22:10:44", Idle},
    {"19 22:31:18", Incoming}, {"19 22:31:32", Users}, {"19 23:20:07", Idle},
    {"19 23:59:30", Maint}, {"19 23:59:30", End},
}};

const LabelledLog Frontdoor = {"frontdoor.log", {
    {"18 00:00:06", Idle},
    {"18 01:45:00", Outgoing}, {"18 01:45:31", Mail}, {"18 01:52:22", Idle},
    {"18 03:10:20", Incoming}, {"18 03:10:25", Mail}, {"18 03:12:57", Idle},
    {"18 03:30:05", Incoming}, {"18 03:30:10", Mail}, {"18 03:30:12", Files},
        {"18 03:34:40", Idle},
    {"18 04:00:00", Maint}, {"18 04:25:18", Idle},
    {"18 08:12:04", Fax}, {"18 08:13:52", Idle},
    {"18 09:47:02", Incoming}, {"18 09:47:18", Users}, {"18 09:58:02", Files},
        {"18 10:05:20", Users}, {"18 10:12:50", Idle},
    {"18 11:00:00", Outgoing}, {"18 11:00:22", Idle},
    {"18 11:20:00", Outgoing}, {"18 11:20:34", Mail}, {"18 11:21:00", Idle},
    {"18 13:15:40", Incoming}, {"18 13:15:55", Users}, {"18 13:50:31", Files},
        {"18 13:53:45", Users}, {"18 14:01:02", Idle},
    {"18 16:30:11", Incoming}, {"18 16:30:46", Idle},
    {"18 17:48:33", Incoming}, {"18 17:48:47", Users}, {"18 18:02:16", Files},
        {"18 18:09:40", Users},
        {"18 18:11:02", Files}, {"18 18:15:57", Users}, {"18 18:40:20", Idle},
    {"18 19:30:08", Incoming}, {"18 19:30:22", Users}, {"18 20:18:44", Idle},
    {"18 20:40:51", Incoming}, {"18 20:41:05", Users}, {"18 21:41:11", Idle},
    {"18 22:05:30", Incoming}, {"18 22:05:35", Mail}, {"18 22:05:52", Idle},
    {"18 23:59:50", Maint}, {"19 00:02:41", Idle},
    {"19 00:40:17", Incoming}, {"19 00:40:31", Users}, {"19 01:15:02", Idle},
    {"19 01:45:00", Outgoing}, {"19 01:45:32", Mail}, {"19 01:53:22", Idle},
    {"19 03:12:44", Incoming}, {"19 03:12:49", Mail}, {"19 03:13:04", Idle},
    {"19 04:00:00", Maint}, {"19 04:29:51", Idle},
    {"19 09:20:13", Incoming}, {"19 09:20:27", Users}, {"19 09:31:50", Files},
        {"19 09:36:22", Users}, {"19 10:02:40", Idle},
    {"19 10:48:30", Fax}, {"19 10:52:04", Idle},
    {"19 11:35:19", Incoming}, {"19 11:35:34", Users}, {"19 11:52:04", Files},
        {"19 11:55:47", Users}, {"19 12:20:15", Idle},
    {"19 13:30:00", Outgoing}, {"19 13:30:33", Mail}, {"19 13:30:53", Idle},
    {"19 15:10:42", Incoming}, {"19 15:10:56", Users}, {"19 15:30:12", Files},
        {"19 15:35:44", Users}, {"19 16:28:31", Idle},
    {"19 18:05:26", Incoming}, {"19 18:05:40", Users}, {"19 19:12:09", Idle},
    {"19 19:40:55", Incoming}, {"19 19:41:09", Users}, {"19 20:41:15", Idle},
    {"19 21:02:37", Incoming}, {"19 21:02:51", Users}, {"19 21:20:08", Files},
        {"19 21:23:01", Users}, {"19 22:15:44", Idle},
    {"19 23:59:50", Maint}, {"19 23:59:50", End},
}};

const LabelledLog Maximus = {"maximus.log", {
    {"18 06:58:41", Idle},
    {"18 07:41:15", Users}, {"18 07:48:02", Files}, {"18 07:49:10", Users},
        {"18 07:55:30", Idle},
    {"18 09:03:12", Users}, {"18 09:19:55", Idle},
    {"18 11:30:47", Users}, {"18 11:31:52", Idle},
    {"18 12:15:09", Users}, {"18 12:24:45", Files}, {"18 12:27:58", Users},
        {"18 12:29:03", Files},
        {"18 12:30:10", Users}, {"18 12:41:26", Idle},
    {"18 14:52:03", Users}, {"18 15:30:02", Idle},
    {"18 16:40:02", Users}, {"18 16:51:40", Files}, {"18 16:55:14", Users},
        {"18 17:05:48", Idle},
    {"18 18:12:33", Users}, {"18 18:44:51", Idle},
    {"18 19:20:14", Users}, {"18 19:31:07", Files}, {"18 19:38:30", Users},
        {"18 19:40:12", Files},
        {"18 19:45:05", Users}, {"18 20:02:44", Idle},
    {"18 20:10:08", Users}, {"18 20:58:10", Idle},
    {"18 21:15:40", Users}, {"18 21:27:18", Files}, {"18 21:33:52", Users},
        {"18 21:59:21", Idle},
    {"18 22:40:19", Users}, {"18 23:02:37", Idle},
    {"18 23:48:55", Users}, {"19 00:05:33", Files}, {"19 00:06:18", Users},
        {"19 00:21:47", Idle},
    {"19 08:35:12", Users}, {"19 08:58:14", Idle},
    {"19 10:02:47", Users}, {"19 10:14:30", Files}, {"19 10:19:02", Users},
        {"19 10:30:45", Idle},
    {"19 11:45:20", Users}, {"19 12:22:41", Files}, {"19 12:28:12", Users},
        {"19 12:35:57", Idle},
    {"19 14:10:31", Users}, {"19 14:11:05", Idle},
    {"19 15:05:18", Users}, {"19 15:21:09", Files}, {"19 15:24:20", Users},
        {"19 15:39:02", Idle},
    {"19 16:48:26", Users}, {"19 17:40:11", Idle},
    {"19 19:02:55", Users}, {"19 19:41:33", Idle},
    {"19 20:05:07", Users}, {"19 20:17:52", Files}, {"19 20:20:39", Users},
        {"19 20:24:10", Files},
        {"19 20:29:58", Users}, {"19 20:51:14", Idle},
    {"19 21:30:40", Users}, {"19 22:19:50", Idle},
    {"19 22:58:13", Users}, {"19 23:24:40", Idle},
    {"19 23:24:41", End},
}};
// clang-format on

int64_t SecondsOf(const char* when) {
  int day = 0, hour = 0, minute = 0, second = 0;
  EXPECT_EQ(std::sscanf(when, "%d %d:%d:%d", &day, &hour, &minute, &second), 4)
      << when;
  return ((int64_t{day} * 24 + hour) * 60 + minute) * 60 + second;
}

// Adds each stretch between two moments of `log` to the earlier one's event.
void Credit(const LabelledLog& log, std::array<int64_t, End>& seconds) {
  SCOPED_TRACE(log.name);
  ASSERT_FALSE(log.moments.empty());
  EXPECT_EQ(log.moments.back().event, End);
  for (size_t i = 0; i + 1 < log.moments.size(); ++i) {
    const Moment& from = log.moments[i];
    const Moment& to = log.moments[i + 1];
    ASSERT_NE(from.event, End) << from.when;
    EXPECT_NE(from.event, to.event) << to.when << " changes nothing";
    const int64_t stretch = SecondsOf(to.when) - SecondsOf(from.when);
    // Forwards, and well inside the limit of 23 clock hours (/l), which
    // would drop the stretch instead.
    EXPECT_GE(stretch, 0) << to.when;
    EXPECT_LT(stretch, 22 * 3600) << to.when;
    seconds[from.event] += stretch;
  }
}

std::string Format(const char* format, auto... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The legend of the seconds: the total in whole hours, each drawn event's
// share and the busy share, all rounded to the nearest percent.
std::vector<std::string> LegendFor(const std::array<int64_t, End>& seconds,
                                   const std::vector<Event>& drawn) {
  int64_t total = 0;
  for (int64_t s : seconds) total += s;
  const auto percent = [total](int64_t part) {
    return static_cast<long long>((part * 100 + total / 2) / total);
  };
  std::vector<std::string> legend = {
      Format(" Total time %lldh", static_cast<long long>(total / 3600))};
  for (Event e : drawn) {
    legend.push_back(Format(" %c %3lld%% %s", Drawings[e].graph,
                            percent(seconds[e]), Drawings[e].name));
  }
  legend.push_back(
      Format("   %3lld%% Total busy", 100 - percent(seconds[Idle])));
  return legend;
}

TEST(ExampleCharts, EachMailerConfigurationChartsItsLog) {
  const std::vector<Event> allDrawn = {Users,    Files, Mail, Incoming,
                                       Outgoing, Fax,   Maint};
  struct Case {
    std::string config;
    std::vector<const LabelledLog*> logs;
    std::vector<Event> drawn;  // the legend's events, in table order
  };
  const Case cases[] = {
      {"examples/binkley.cfg", {&Binkley}, allDrawn},
      {"examples/maximus.cfg", {&Maximus}, {Users, Files}},
      {"examples/frontdoor.cfg", {&Frontdoor}, allDrawn},
      // Its patterns are those of the three, and none of them begins
      // another mailer's event text: each log counts as it does alone.
      {"quendrax.cfg", {&Binkley, &Frontdoor, &Maximus}, allDrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    test::TempDir dir;
    dir.Write("quendrax.cfg", Source(c.config));
    std::vector<std::string> names;
    std::array<int64_t, End> seconds{};
    for (const LabelledLog* log : c.logs) {
      names.push_back(log->name);
      dir.Write(log->name, Source(std::string("examples/") + log->name));
      Credit(*log, seconds);
    }
    // The logs are of September 2026: a date later that year keeps them
    // in 2026.
    const test::ProgramResult result =
        test::RunProgramIn(dir, names, "2026-12-22 12:00:00");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::string chart = test::ReadFile(dir.File("quendrax.asc"));
    EXPECT_EQ(test::LegendOf(chart), LegendFor(seconds, c.drawn));
  }
}

}  // namespace
}  // namespace quendrax
