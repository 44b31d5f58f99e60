// The program's own path on POSIX systems.

#include "platform/self_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace quendrax {
namespace {

// The path the system gives for the running executable.
std::string OwnExecutable() {
  char buffer[PATH_MAX + 1];
  ssize_t got = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (got <= 0) return "";
  return std::string(buffer, static_cast<size_t>(got));
}

TEST(ProgramPath, KeepsAPathWithASeparatorAndLooksUpABareName) {
  // A link or copy in a BBS folder must find its files there, so a path is
  // taken as given, however it is written.
  EXPECT_EQ(ProgramPath("/bbs/quendrax"), "/bbs/quendrax");
  EXPECT_EQ(ProgramPath("./quendrax"), "./quendrax");
  EXPECT_EQ(ProgramPath("bin/quendrax"), "bin/quendrax");
  EXPECT_EQ(ProgramPath("C:\\BBS\\QUENDRAX.EXE"), "C:\\BBS\\QUENDRAX.EXE");
  EXPECT_EQ(ProgramPath("bbs\\quendrax"), "bbs\\quendrax");

  // A bare name was found on PATH: only the system knows where.
  const std::string self = OwnExecutable();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(ProgramPath("quendrax"), self);
  EXPECT_EQ(ProgramPath("quendrax.exe"), self);
}

}  // namespace
}  // namespace quendrax
