// The built program on each example log with the configuration shipped for
// it, as a sysop would run it from the BBS folder: the run succeeds and the
// legend shows the events with their shares. The shares were worked out
// from the logs by hand-labelled events and times, independently of the
// program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

std::string Source(const std::string& path) {
  return test::ReadFile(std::string(QUENDRAX_SOURCE_DIR) + "/" + path);
}

TEST(ExampleCharts, EachMailerConfigurationChartsItsLog) {
  struct Case {
    std::string config;
    std::vector<std::string> logs;
    std::vector<std::string> legend;  // text after the right axis, in order
  };
  const Case cases[] = {
      {"examples/binkley.cfg",
       {"binkley.log"},
       {" Total time 47h", " #  25% Users", " =   0% Files", " *   1% Mail",
        " <   0% Incoming", " >   0% Outgoing", " F   0% Fax", " x   2% Maint",
        "    29% Total busy"}},
      {"examples/maximus.cfg",
       {"maximus.log"},
       {" Total time 40h", " #  26% Users", " =   2% Files",
        "    29% Total busy"}},
      {"examples/frontdoor.cfg",
       {"frontdoor.log"},
       {" Total time 47h", " #  20% Users", " =   2% Files", " *   1% Mail",
        " <   0% Incoming", " >   0% Outgoing", " F   0% Fax", " x   2% Maint",
        "    25% Total busy"}},
      {"quendrax.cfg",
       {"binkley.log", "frontdoor.log", "maximus.log"},
       {" Total time 136h", " #  24% Users", " =   1% Files", " *   0% Mail",
        " <   0% Incoming", " >   0% Outgoing", " F   0% Fax", " x   1% Maint",
        "    27% Total busy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    test::TempDir dir;
    dir.Write("quendrax.cfg", Source(c.config));
    for (const std::string& log : c.logs) {
      dir.Write(log, Source("examples/" + log));
    }
    // The logs are of September 2026: a date later that year keeps them
    // in 2026.
    const test::ProgramResult result =
        test::RunProgramIn(dir, c.logs, "2026-12-22 12:00:00");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::string chart = test::ReadFile(dir.File("quendrax.asc"));
    EXPECT_EQ(test::LegendOf(chart), c.legend);
  }
}

}  // namespace
}  // namespace quendrax
