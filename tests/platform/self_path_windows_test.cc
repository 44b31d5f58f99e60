// The program's own path on Windows.

#include "platform/self_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/derive_path.h"

namespace quendrax {
namespace {

TEST(ProgramPath, KeepsAPathWithASeparatorAndAsksTheSystemForABareName) {
  // A copy in a BBS folder started by its path finds its files there.
  EXPECT_EQ(ProgramPath("C:\\BBS\\QUENDRAX.EXE"), "C:\\BBS\\QUENDRAX.EXE");
  EXPECT_EQ(ProgramPath("bbs\\quendrax"), "bbs\\quendrax");
  EXPECT_EQ(ProgramPath("..\\stats\\quendrax.exe"), "..\\stats\\quendrax.exe");
  EXPECT_EQ(ProgramPath("C:/BBS/quendrax.exe"), "C:/BBS/quendrax.exe");

  // Started by a bare name from the current folder or PATH, as a batch file
  // does: the files belong beside the executable, wherever it is. The test
  // program stands in for quendrax.exe here.
  for (const char* bare : {"quendrax", "quendrax.exe", "QUENDRAX.EXE"}) {
    const std::string self = ProgramPath(bare);
    SCOPED_TRACE(bare);
    const std::filesystem::path path(self);
    EXPECT_TRUE(path.is_absolute()) << self;
    EXPECT_EQ(path.filename().string(), "quendrax_tests.exe");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << self;
    // Its configuration is the test program's name with .cfg, beside it.
    EXPECT_EQ(DerivePath(self, ".cfg"),
              (path.parent_path() / "quendrax_tests.cfg").string());
  }
  // Nothing given at all: still the executable.
  EXPECT_EQ(ProgramPath(nullptr), ProgramPath("quendrax"));
}

}  // namespace
}  // namespace quendrax
