// The file operations on every system: bytes read and written exactly as
// given (no line-end or Ctrl-Z translation), blocks with length and
// position, and the system's words for the opens that fail.

#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

// Every block ReadBlock gives for `path`, with the position after each.
struct Blocks {
  std::vector<std::string> data;
  std::vector<int64_t> positions;
  int64_t length = -1;
};

Blocks ReadAll(const std::string& path, size_t blockSize) {
  Blocks blocks;
  InputFile file;
  if (!OpenForReading(path, file)) return blocks;
  blocks.length = file.length;
  std::vector<char> buffer(blockSize);
  for (;;) {
    int64_t got = ReadBlock(file, buffer.data(), buffer.size());
    if (got <= 0) break;
    blocks.data.emplace_back(buffer.data(), static_cast<size_t>(got));
    blocks.positions.push_back(file.position);
  }
  CloseInput(file);
  EXPECT_EQ(file.fd, -1);
  return blocks;
}

TEST(InputFile, ReadsEveryByteAsStored) {
  // Carriage returns, a Ctrl-Z before the end, a zero byte and CP437 bytes:
  // the line reader deals with them, so the system must not.
  const std::string bytes("a\r\nb\x1a\r\rc\n\n\0\xb3\xc4\xff\x1a", 15);
  test::TempDir dir;
  const Blocks blocks = ReadAll(dir.Write("node.log", bytes), 4096);
  EXPECT_EQ(blocks.length, 15);
  ASSERT_EQ(blocks.data.size(), 1u);
  EXPECT_EQ(blocks.data[0], bytes);
  EXPECT_EQ(blocks.positions[0], 15);
}

TEST(InputFile, BlocksOfTheAskedSizeThenTheRest) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>('0' + i % 10);
  test::TempDir dir;
  const Blocks blocks = ReadAll(dir.Write("big.log", bytes), 4096);
  EXPECT_EQ(blocks.length, 10000);
  ASSERT_EQ(blocks.data.size(), 3u);
  EXPECT_EQ(blocks.data[0], bytes.substr(0, 4096));
  EXPECT_EQ(blocks.data[1], bytes.substr(4096, 4096));
  EXPECT_EQ(blocks.data[2], bytes.substr(8192));
  EXPECT_EQ(blocks.positions, (std::vector<int64_t>{4096, 8192, 10000}));

  const Blocks empty = ReadAll(dir.Write("empty.log", ""), 4096);
  EXPECT_EQ(empty.length, 0);
  EXPECT_TRUE(empty.data.empty());
}

TEST(InputFile, FolderWithABlankInItsName) {
  test::TempDir dir;
  ASSERT_TRUE(fs::create_directory(dir.File("my bbs")));
  const std::string path = dir.Write("my bbs/bink log.txt", "line\r\n");
  EXPECT_TRUE(PathExists(path));
  const Blocks blocks = ReadAll(path, 4096);
  ASSERT_EQ(blocks.data.size(), 1u);
  EXPECT_EQ(blocks.data[0], "line\r\n");
}

TEST(InputFile, FailedOpensGiveTheSystemsReason) {
  test::TempDir dir;
  ASSERT_TRUE(fs::create_directory(dir.File("logs")));
  struct Case {
    std::string path;
    bool exists;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("missing.log"), false, "No such file or directory"},
      {dir.File("nowhere/node.log"), false, "No such file or directory"},
      // A folder exists but never opens as a log, with or without the
      // separator at its end.
      {dir.File("logs"), true, test::FolderAsFileReason},
      {dir.File("logs") + "/", true, test::FolderAsFileReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathExists(c.path), c.exists);
    InputFile file;
    errno = 0;
    EXPECT_FALSE(OpenForReading(c.path, file));
    const int error = errno;
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(std::string(ErrorText(error)), c.reason);
  }
}

TEST(CreateForWriting, EmptiesTheFileAndWritesTheBytesAsGiven) {
  test::TempDir dir;
  const std::string path = dir.Write("quendrax.asc", "an older, longer report");
  std::FILE* file = CreateForWriting(path);
  ASSERT_NE(file, nullptr);
  // A report line ends in CR LF because it is written so, and a lone line
  // feed stays one byte: the same file on every system.
  std::fputs("Start time\r\n\xb3\x1a\n", file);
  std::fprintf(file, "%s\n", "end");
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(test::ReadFile(path), "Start time\r\n\xb3\x1a\nend\n");

  DeleteFile(path);
  EXPECT_FALSE(PathExists(path));
  DeleteFile(path);  // a second time: nothing there, nothing happens
}

TEST(CreateForWriting, FailsWithTheSystemsReason) {
  test::TempDir dir;
  ASSERT_TRUE(fs::create_directory(dir.File("quendrax.ans")));
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("quendrax.ans"), test::FolderAsFileReason},
      {dir.File("missing/quendrax.asc"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    EXPECT_EQ(CreateForWriting(c.path), nullptr);
    EXPECT_EQ(std::string(ErrorText(errno)), c.reason);
  }
}

TEST(IsTerminal, AFileIsNoTerminal) {
  test::TempDir dir;
  std::FILE* file = CreateForWriting(dir.File("out.txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(IsTerminal(file));
  std::fclose(file);
}

}  // namespace
}  // namespace quendrax
