// Reading the configuration where Windows folders decide.

#include "config/load_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/derive_path.h"
#include "test_util.h"

namespace quendrax {
namespace {

// A configuration that is missing or is a folder: the load says so and ends
// the run before any event is defined. Windows refuses to open a folder as
// a file, and the runtime calls that a denied permission.
TEST(LoadConfig, ConfigurationThatCannotBeReadEndsTheRun) {
  struct Case {
    const char* title;
    bool folder;  // the configuration's name is a folder's
    ExitCode exitCode;
    std::string message;  // "@" stands for the configuration's path
  };
  const Case cases[] = {
      {"missing", false, ExitCode::NoConfig, "Can't find @!\n"},
      {"a folder", true, ExitCode::ConfigUnreadable,
       "Can't open @, reason: Permission denied!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    const std::string path = dir.File("quendrax.cfg");
    if (c.folder) {
      ASSERT_TRUE(std::filesystem::create_directory(path));
    }
    test::CapturedRun captured;
    captured.run.programPath = dir.File("quendrax.exe");
    captured.run.ConfigPath = DerivePath(captured.run.programPath, ".cfg");
    EXPECT_EQ(LoadConfig(captured.run.ConfigPath, captured.run.reader,
                         captured.run.tables, captured.run.out),
              c.exitCode);
    std::string message = c.message;
    message.replace(message.find('@'), 1, path);
    EXPECT_EQ(captured.Output(), message);
    EXPECT_EQ(captured.run.tables.EventCount, 0);
  }
}

}  // namespace
}  // namespace quendrax
