// The usage text, byte for byte, with and without the line that says that
// none of the named files was found.

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "test_util.h"

namespace quendrax {
namespace {

TEST(Usage, PrintsTheTextWithTheErrorLineOnlyWhenAFileWasNamed) {
  const std::string text = test::UsageText;
  struct Case {
    bool anyFileNamed;
    std::string expected;
  };
  const Case cases[] = {
      {false, text},
      {true, "ERROR: No files found!\n\n" + text},
  };
  for (const Case& c : cases) {
    test::CapturedRun captured;
    PrintUsage(captured.run.out, c.anyFileNamed);
    EXPECT_EQ(captured.Output(), c.expected) << "named " << c.anyFileNamed;
  }
}

}  // namespace
}  // namespace quendrax
