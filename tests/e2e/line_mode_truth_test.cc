// The chart of several lines against the truth: binkd logs of known
// sessions (tests/e2e/session_log_generator.h), charted by the built
// program with the shipped binkd-lines.cfg and lines=N for N at least the
// most sessions at once. Its "Total busy" must be the mean number of
// sessions at once divided by N, within one percentage point, for loads
// from 0.2 to 4 sessions at once; the header must give N and the most at
// once. The observed time is the log's first line to its last, the span
// over which the generator computes its truth, so that the shares are
// exact to the chart's rounding: each is checked to the percent as well.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "session_log_generator.h"
#include "test_util.h"

namespace quendrax {
namespace {

using test::SessionLog;

SessionLog Generate(double load, int32_t days, uint64_t seed) {
  test::SessionLogShape shape;
  shape.load = load;
  shape.days = days;
  shape.seed = seed;
  return test::GenerateSessionLog(shape);
}

constexpr const char* FakeDate = "2026-12-22 12:00:00";  // December of 2026
constexpr uint64_t Seed = 19960920;

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

uint32_t Share(int64_t part, int64_t total) {
  return static_cast<uint32_t>((part * 100 + total / 2) / total);
}

std::string Stamp(const char* label, int64_t at) {
  const int64_t second = at % 86400;
  return Format("%s %2d Dec 2026 %02d:%02d:%02d", label,
                static_cast<int>(test::SessionLogFirstDay + at / 86400),
                static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
}

// The log read back line by line, independently of the generator's own
// account: each session from its start line to its done line (or to the
// last line), and after each line that starts or ends one, how many are
// open, as the chart counts them.
struct ReadBack {
  int64_t first = -1;
  int64_t last = -1;
  int64_t busy = 0;
  int32_t peak = 0;
  size_t lines = 0;
  size_t longest = 0;  // bytes of the longest line, its line feed included
  bool ordered = true;
};

ReadBack ReadBackLog(const std::string& text) {
  static const std::regex Line(
      R"(^[ +?!-] (\d\d) Dec (\d\d):(\d\d):(\d\d) \[(\d+)\] (.*)$)");
  ReadBack r;
  std::map<int, int64_t> open;  // pid: start
  for (const std::string& line : test::LinesOf(text)) {
    ++r.lines;
    r.longest = std::max(r.longest, line.size());
    std::smatch m;
    const std::string bare = line.substr(0, line.size() - 1);
    if (!std::regex_match(bare, m, Line)) {
      ADD_FAILURE() << "not a binkd line: " << line;
      continue;
    }
    const int64_t at = (std::stoi(m[1]) - test::SessionLogFirstDay) * 86400 +
                       std::stoi(m[2]) * 3600 + std::stoi(m[3]) * 60 +
                       std::stoi(m[4]);
    const int pid = std::stoi(m[5]);
    const std::string message = m[6];
    if (r.first < 0) r.first = at;
    r.ordered = r.ordered && at >= r.last;
    r.last = at;
    const bool starts = message.rfind("incoming session with", 0) == 0 ||
                        message.rfind("call to", 0) == 0;
    const bool ends = message.rfind("done (", 0) == 0;
    if (starts) open.emplace(pid, at);
    if (ends) {
      r.busy += at - open.at(pid);
      open.erase(pid);
    }
    if (starts || ends)
      r.peak = std::max(r.peak, static_cast<int32_t>(open.size()));
  }
  for (const auto& [pid, start] : open) r.busy += r.last - start;
  return r;
}

// The generator's truth is what its log says, and its loads are what was
// asked for, roughly (a day of a Poisson stream is a small sample).
TEST(SessionLogGenerator, TruthIsWhatTheLogSays) {
  struct Case {
    double load;
    int32_t days;
  };
  const Case cases[] = {{0.2, 1}, {1, 1}, {2, 1}, {4, 1}, {4, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("load %.1f over %d days", c.load, c.days));
    const SessionLog log = Generate(c.load, c.days, Seed);
    const ReadBack r = ReadBackLog(log.text);
    EXPECT_TRUE(r.ordered);
    EXPECT_LE(r.longest, 127u);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.last, log.observed);
    EXPECT_LT(log.observed, int64_t{c.days} * 86400);
    EXPECT_GT(log.observed, int64_t{c.days} * 86400 - 4 * 3600);
    EXPECT_EQ(r.busy, log.incomingBusy + log.outgoingBusy);
    EXPECT_EQ(r.peak, log.peak);
    EXPECT_GT(log.incomingBusy, 0);
    EXPECT_GT(log.outgoingBusy, 0);
    EXPECT_GT(log.MeanAtOnce(), c.load / 2);
    EXPECT_LT(log.MeanAtOnce(), c.load * 1.5);
  }
  // The same seed, the same log; another seed, another.
  const SessionLog a = Generate(1, 1, 7);
  EXPECT_EQ(Generate(1, 1, 7).text, a.text);
  EXPECT_NE(Generate(1, 1, 8).text, a.text);
}

TEST(LineModeTruth, TotalBusyIsTheMeanSessionsAtOnceOverTheLines) {
  struct Case {
    double load;
    int32_t days;
    int32_t spare;  // N is the most at once and this many more
  };
  const Case cases[] = {
      {0.2, 1, 1},
      {1, 1, 1},
      {2, 1, 1},
      {2, 1, 0},  // as many lines as were ever busy at once
      {4, 1, 1},
      // A week: more than 1024 sessions in one file, so that the first
      // ones, long idle, leave the table for the new ones.
      {4, 7, 1},
  };
  const std::string config = Source("examples/binkd-lines.cfg");
  ASSERT_NE(config, "<missing>");
  for (const Case& c : cases) {
    const SessionLog log = Generate(c.load, c.days, Seed);
    const int32_t lines = log.peak + c.spare;
    SCOPED_TRACE(Format("load %.1f over %d days: mean %.3f, peak %d, lines=%d",
                        c.load, c.days, log.MeanAtOnce(), log.peak, lines));
    ASSERT_GE(lines, 1);
    ASSERT_LE(lines, 255);
    test::TempDir dir;
    // A later lines= line replaces the one of the example.
    dir.Write("quendrax.cfg", config + Format("lines=%d\n", lines));
    dir.Write("binkd.log", log.text);
    const test::ProgramResult result =
        test::RunProgramIn(dir, {"--quiet", "binkd.log"}, FakeDate);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    if (result.exitCode != 0) continue;

    const std::string asc = test::ReadFile(dir.File("quendrax.asc"));
    const std::string header =
        Stamp("Start time:", 0) + "\r\n" + Stamp("End time:  ", log.observed) +
        "\r\n" +
        Format("Lines:      %d, at most %d busy at once", lines, log.peak) +
        "\r\n\r\n";
    EXPECT_EQ(asc.substr(0, header.size()), header);

    // N lines over the observed time: no half hour holds more busy time
    // than N lines give, so the idle time is the rest of it.
    const int64_t total = int64_t{lines} * log.observed;
    const int64_t busy = log.incomingBusy + log.outgoingBusy;
    const uint32_t busyShare = 100 - Share(total - busy, total);
    const std::vector<std::string> legend = {
        Format(" Total time %uh", static_cast<uint32_t>(total / 3600)),
        Format(" < %3u%% Incoming", Share(log.incomingBusy, total)),
        Format(" > %3u%% Outgoing", Share(log.outgoingBusy, total)),
        Format("   %3u%% Total busy", busyShare)};
    EXPECT_EQ(test::LegendOf(asc), legend);

    const std::string busyRow = test::LegendOf(asc).back();
    unsigned printed = 0;
    ASSERT_EQ(std::sscanf(busyRow.c_str(), "%u%% Total busy", &printed), 1)
        << busyRow;
    EXPECT_LE(std::fabs(printed - 100 * log.MeanAtOnce() / lines), 1.0);
  }
}

}  // namespace
}  // namespace quendrax
