// Reading the configuration where POSIX folders and permissions decide.

#include "config/load_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/derive_path.h"
#include "test_util.h"

namespace quendrax {
namespace {

// A configuration that is missing, is a folder, or may not be read: the
// load says so and ends the run before any event is defined. Each load runs
// as nobody, since root reads whatever the modes say.
TEST(LoadConfig, ConfigurationThatCannotBeReadEndsTheRun) {
  enum class Make { Nothing, Folder, LockedFile };
  struct Case {
    const char* title;
    Make make;
    ExitCode exitCode;
    std::string message;  // "@" stands for the configuration's path
  };
  const Case cases[] = {
      {"missing", Make::Nothing, ExitCode::NoConfig, "Can't find @!\n"},
      {"a folder", Make::Folder, ExitCode::ConfigUnreadable,
       "Can't open @, reason: Is a directory!\n"},
      {"without read permission", Make::LockedFile, ExitCode::ConfigUnreadable,
       "Can't open @, reason: " + std::string(std::strerror(EACCES)) + "!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    dir.OpenToEveryone();
    const std::string path = dir.File("quendrax.cfg");
    if (c.make == Make::Folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else if (c.make == Make::LockedFile) {
      dir.Write("quendrax.cfg", "* 0E Call CONNECT\n");
      ASSERT_EQ(chmod(path.c_str(), 0), 0);
    }
    const test::ProgramResult got = test::InChildAsNobody([&] {
      test::CapturedRun captured;
      captured.run.programPath = dir.File("quendrax");
      captured.run.ConfigPath = DerivePath(captured.run.programPath, ".cfg");
      const ExitCode code =
          LoadConfig(captured.run.ConfigPath, captured.run.reader,
                     captured.run.tables, captured.run.out);
      return test::ProgramResult{
          static_cast<int>(code),
          captured.Output() + std::string("events: ") +
              std::to_string(captured.run.tables.EventCount)};
    });
    std::string message = c.message;
    message.replace(message.find('@'), 1, path);
    EXPECT_EQ(got.exitCode, static_cast<int>(c.exitCode));
    EXPECT_EQ(got.out, message + "events: 0");
  }
}

}  // namespace
}  // namespace quendrax
