// The built program started from a folder whose configuration is missing or
// is not a file: it says so and ends with its exit code before it reads any
// log.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_util.h"

namespace quendrax {
namespace {

// A log that the command-line pass finds, so that the configuration is
// looked for at all.
constexpr const char* Log = "20 Sep 12:00:00 RING\n";

TEST(ConfigE2e, MissingConfigurationEndsWithExitCode2) {
  test::TempDir dir;
  dir.Write("node.log", Log);
  test::ProgramResult result = test::RunProgramIn(dir, {"node.log"});
  EXPECT_EQ(result.exitCode, 2);
  // The path is derived from the one the program was started by.
  EXPECT_EQ(result.out, "Can't find " + dir.File("quendrax.cfg") + "!\n");
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc")));
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.ans")));
}

TEST(ConfigE2e, DirectoryForConfigurationEndsWithExitCode3) {
  test::TempDir dir;
  dir.Write("node.log", Log);
  ASSERT_EQ(mkdir(dir.File("quendrax.cfg").c_str(), 0755), 0);
  test::ProgramResult result = test::RunProgramIn(dir, {"node.log"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.out, "Can't open " + dir.File("quendrax.cfg") +
                            ", reason: Is a directory!\n");
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc")));
  EXPECT_FALSE(test::FileExists(dir.File("quendrax.ans")));
}

}  // namespace
}  // namespace quendrax
