// The file operations with what only Windows has: paths written with
// backslashes, drive letters, and character devices that are no console.

#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

// `path` as a sysop types it on Windows, with a backslash between folders.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

TEST(WindowsPaths, BackslashesSeparateFolders) {
  test::TempDir dir;
  ASSERT_TRUE(fs::create_directories(dir.File("my bbs/logs")));
  const std::string log = Backslashed(dir.File("my bbs/logs/binkley.log"));
  ASSERT_EQ(log.find('/'), std::string::npos);
  dir.Write("my bbs/logs/binkley.log", "+ 18 Sep 14:23:45 BINK\r\n");

  EXPECT_TRUE(PathExists(log));
  EXPECT_TRUE(PathExists(Backslashed(dir.File("my bbs/logs"))));
  EXPECT_TRUE(PathExists(Backslashed(dir.File("my bbs/logs/"))));
  EXPECT_FALSE(PathExists(Backslashed(dir.File("my bbs/logs/max.log"))));

  InputFile file;
  ASSERT_TRUE(OpenForReading(log, file));
  char buffer[64];
  EXPECT_EQ(ReadBlock(file, buffer, sizeof buffer), 24);
  EXPECT_EQ(std::string(buffer, 24), "+ 18 Sep 14:23:45 BINK\r\n");
  CloseInput(file);

  InputFile folder;
  EXPECT_FALSE(OpenForReading(Backslashed(dir.File("my bbs\\logs")), folder));

  const std::string report = Backslashed(dir.File("my bbs/quendrax.asc"));
  std::FILE* out = CreateForWriting(report);
  ASSERT_NE(out, nullptr);
  std::fputs("chart\r\n", out);
  ASSERT_EQ(std::fclose(out), 0);
  EXPECT_EQ(test::ReadFile(dir.File("my bbs/quendrax.asc")), "chart\r\n");
  DeleteFile(report);
  EXPECT_FALSE(test::FileExists(dir.File("my bbs/quendrax.asc")));
}

TEST(WindowsPaths, AbsolutePathWithTheDrive) {
  test::TempDir dir;
  dir.Write("node.log", "x\n");
  const std::string path =
      Backslashed(fs::absolute(dir.File("node.log")).string());
  ASSERT_EQ(path[1], ':') << path;
  EXPECT_TRUE(PathExists(path));
  InputFile file;
  ASSERT_TRUE(OpenForReading(path, file));
  EXPECT_EQ(file.length, 2);
  CloseInput(file);
}

TEST(IsTerminal, TheNulDeviceIsNoConsole) {
  // NUL is a character device, which the C runtime's isatty takes for a
  // terminal; progress written there need not be flushed.
  std::FILE* nul = std::fopen("NUL", "wb");
  ASSERT_NE(nul, nullptr);
  EXPECT_FALSE(IsTerminal(nul));
  std::fclose(nul);
}

TEST(Today, TheLocalDateOfTheSystem) {
  // The C runtime's local time is the other reading of the same clock; a
  // midnight between the two readings is met by reading once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    Clock clock;
    const Date today = Today(clock);
    std::time_t after = std::time(nullptr);
    std::tm local = *std::localtime(&before);
    const Date expected{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
    if (std::localtime(&after)->tm_mday != local.tm_mday) continue;
    EXPECT_EQ(today, expected);
    // The fixed date wins over the clock.
    clock.fixed = Date{20, 9, 1996};
    EXPECT_EQ(Today(clock), (Date{20, 9, 1996}));
    return;
  }
  FAIL() << "the date kept changing";
}

}  // namespace
}  // namespace quendrax
