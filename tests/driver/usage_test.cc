// The usage text, byte for byte, with and without the line that says that
// none of the named files was found.

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "test_util.h"

namespace quendrax {
namespace {

TEST(Usage, PrintsTheTextWithTheErrorLineOnlyWhenAFileWasNamed) {
  const std::string text =
      "Quendrax ver 0.6   Sep 20 1996\n"
      "(c) The Quendrax authors. Freeware, use at your own risk.\n"
      "Usage: quendrax [<switches>] <logfile> [<logfile> ...]\n"
      "See quendrax.cfg example\n"
      "  Switches:\n"
      "/lN     - ignore events more then N houres (default 23, -1 to "
      "disable)\n"
      "          (use if your date can jumps);\n"
      "/wBB-EE - set work time for your BBS from BB to EE hours;\n"
      "/dNN    - calculate statistics only for last NN days (from today).\n";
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
