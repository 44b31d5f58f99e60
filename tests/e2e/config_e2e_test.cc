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

TEST(ConfigE2e, ConfigurationThatCannotBeReadEndsBeforeAnyLog) {
  struct Case {
    const char* title;
    bool folder;  // the configuration's name is a folder; else absent
    int exitCode;
    std::string message;  // "@" stands for the configuration's path
  };
  const Case cases[] = {
      // The path is derived from the one the program was started by.
      {"missing", false, 2, "Can't find @!\n"},
      {"a folder", true, 3, "Can't open @, reason: Is a directory!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    dir.Write("node.log", Log);
    const std::string path = dir.File("quendrax.cfg");
    if (c.folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    test::ProgramResult result = test::RunProgramIn(dir, {"node.log"});
    std::string message = c.message;
    message.replace(message.find('@'), 1, path);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, message);
    EXPECT_FALSE(test::FileExists(dir.File("quendrax.asc")));
    EXPECT_FALSE(test::FileExists(dir.File("quendrax.ans")));
  }
}

}  // namespace
}  // namespace quendrax
