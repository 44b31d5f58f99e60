// The built program started from a folder whose configuration is missing or
// is not a file: it says so and ends with its exit code before it reads any
// log.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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
      // The next place is the system's; the examples are taken to be the
      // installed package's, since the program does not lie in a bin/.
      {"missing", false, 2,
       "Can't find @!\nCan't find /etc/quendrax/quendrax.cfg either: copy "
       "an example from /usr/share/doc/quendrax/examples/ there and edit "
       "it.\n"},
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

// Installed under a prefix, the program names the examples the install
// rules put below that prefix, whatever name it is started by.
TEST(ConfigE2e, AnInstalledProgramNamesTheExamplesOfItsPrefix) {
  test::TempDir root;
  std::filesystem::create_directories(root.File("opt/q/bin"));
  const std::string program = root.File("opt/q/bin/quendrax");
  test::CopyProgram(program);
  root.Write("node.log", Log);
  const std::string hint =
      "Can't find /etc/quendrax/quendrax.cfg either: copy an example from " +
      root.File("opt/q/share/doc/quendrax/examples") + "/ there and edit it.\n";
  struct Case {
    const char* title;
    std::string argv0;
    std::string missing;  // the path beside the program, as derived
  };
  const Case cases[] = {
      {"by its path", program, program + ".cfg"},
      // Found on PATH: the system names the executable.
      {"by a bare name", "quendrax", program + ".cfg"},
  };
  for (const Case& c : cases) {
    const test::ProgramResult result = test::RunCommand(
        {program, root.path(), {"node.log"}, std::nullopt, "", c.argv0, false});
    EXPECT_EQ(result.exitCode, 2) << c.title;
    EXPECT_EQ(result.out, "Can't find " + c.missing + "!\n" + hint) << c.title;
  }
}

}  // namespace
}  // namespace quendrax
