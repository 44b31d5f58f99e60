// The line reader: lines cut at 127 characters (or at the longer limit set
// for them), carriage returns and Ctrl-Z removed wherever they stand, the
// end reported once and for good, and the percentage printed after every
// block that delivered something.

#include "input/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "test_util.h"

namespace quendrax {
namespace {

// The vector units by name: the name of a test's case and the one that a
// skip and a parameter's printout give.
struct UnitName {
  const char* name;
  const char* label;
};
constexpr UnitName UnitNames[] = {
    {"Scalar", "the plain scan"},
    {"Sse2", "SSE2"},
    {"Avx2", "AVX2"},
    {"Avx512", "AVX-512"},
};

const UnitName& NameOf(VectorUnit unit) {
  return UnitNames[static_cast<size_t>(unit)];
}

}  // namespace

void PrintTo(VectorUnit unit, std::ostream* out) { *out << NameOf(unit).label; }

namespace {

std::string Repeat(int count, char c) {
  return std::string(static_cast<size_t>(count), c);
}

std::string Repeat(int count, const std::string& piece) {
  std::string all;
  for (int i = 0; i < count; ++i) all += piece;
  return all;
}

// What the file at `path` handed out, read to its end with a fresh reader.
struct Reading {
  std::vector<std::string> lines;  // each up to its terminating zero
  std::string progress;            // what was printed for the percentage
  bool endIsFinal = false;         // after the end: no line, again and again
  int readError = 0;               // what EndInput gave
  std::string fault;               // what InputFault gave; "" for nullptr
};

std::string ReadBack(std::FILE* stream) {
  std::fflush(stream);
  long end = std::ftell(stream);
  std::string text(static_cast<size_t>(end < 0 ? 0 : end), '\0');
  std::rewind(stream);
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  return text;
}

// Reads `file`, already open, to its end; the first `readsBeforeFailure`
// block reads succeed and the next one fails (-1: none fails).
// The file is read as `kind` says.
Reading ReadOpened(InputFile& file, bool showProgress,
                   int32_t readsBeforeFailure,
                   InputKind kind = InputKind::Text) {
  Reading result;
  std::FILE* progress = test::TempStream();
  auto reader = std::make_unique<LineReader>();
  StartInput(*reader, file, showProgress, progress);
  SetInputKind(*reader, kind);
  reader->readsBeforeFailure = readsBeforeFailure;
  // Bounded, so that a reader that never ends fails instead of hanging.
  for (int n = 0; n < 1000000; ++n) {
    const char* line = ReadLine(*reader);
    if (line == nullptr) break;
    result.lines.emplace_back(line);
  }
  bool settled = true;
  for (int again = 0; again < 3; ++again) {
    settled =
        settled && ReadLine(*reader) == nullptr && NextLine(*reader) == nullptr;
  }
  result.endIsFinal = settled;
  result.readError = EndInput(*reader);
  const char* fault = InputFault(*reader);
  result.fault = fault != nullptr ? fault : "";
  result.progress = ReadBack(progress);
  std::fclose(progress);
  return result;
}

// With `noLength`, the file reads as a pipe does, of length 0.
Reading ReadContent(const std::string& content, bool showProgress,
                    int32_t readsBeforeFailure = -1,
                    InputKind kind = InputKind::Text, bool noLength = false) {
  test::TempDir dir;
  InputFile file;
  if (!OpenForReading(dir.Write("input.txt", content), file)) {
    ADD_FAILURE() << "cannot open the input";
    return {};
  }
  if (noLength) file.length = 0;
  Reading result = ReadOpened(file, showProgress, readsBeforeFailure, kind);
  CloseInput(file);
  return result;
}

// The lines that reading byte by byte gives: carriage returns and Ctrl-Z
// gone, a line feed ends a line, 127 characters kept of each.
std::vector<std::string> ExpectedLines(const std::string& content) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (char c : content) {
    if (c == '\r' || c == '\x1a') continue;
    open = true;
    if (line.size() < MaxLineLength) line += c;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// The percentages of a file of `length` bytes whose every block keeps at
// least one character.
std::string ExpectedProgress(uint64_t length) {
  std::string text;
  for (uint64_t read = 0; read < length;) {
    read = std::min<uint64_t>(read + BlockSize, length);
    text += "\b\b\b";
    const uint64_t percent = read * 100 / length;
    if (percent < 10) text += '0';
    text += std::to_string(percent);
    text += '%';
  }
  return text;
}

// A test run once for every vector unit. A unit that this processor lacks
// (or that the build holds no code for) is skipped, by name: a run shows
// every unit it did not test.
class EveryUnit : public testing::TestWithParam<VectorUnit> {
 protected:
  void SetUp() override {
    if (GetParam() > DetectVectorUnit()) {
      GTEST_SKIP() << NameOf(GetParam()).label
                   << " not available on this processor";
    }
  }
};

class PrepareBlockByUnit : public EveryUnit {};
class LineReaderByUnit : public EveryUnit {};

std::string UnitCaseName(const testing::TestParamInfo<VectorUnit>& info) {
  return NameOf(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllUnits, PrepareBlockByUnit,
                         testing::Values(VectorUnit::Scalar, VectorUnit::Sse2,
                                         VectorUnit::Avx2, VectorUnit::Avx512),
                         UnitCaseName);
INSTANTIATE_TEST_SUITE_P(AllUnits, LineReaderByUnit,
                         testing::Values(VectorUnit::Scalar, VectorUnit::Sse2,
                                         VectorUnit::Avx2, VectorUnit::Avx512),
                         UnitCaseName);

TEST_P(PrepareBlockByUnit, StripsAndFindsLineFeedsAsTheBytesGive) {
  const VectorUnit unit = GetParam();
  struct Case {
    const char* name;
    std::string block;
    std::string kept;            // the bytes left, CR and Ctrl-Z gone
    std::vector<int32_t> feeds;  // places of the line feeds among them
  };
  std::string words;  // line feeds on the last and first byte of words
  std::vector<int32_t> wordFeeds;
  for (int32_t at : {0, 63, 64, 127, 128, 1000, 4031, 4032, 4095}) {
    words.resize(static_cast<size_t>(at), 'w');
    words += '\n';
    wordFeeds.push_back(at);
  }
  std::string crlf;  // a CR LF block whose line ends fall on word edges
  std::string crlfKept;
  std::vector<int32_t> crlfFeeds;
  for (int i = 0; crlf.size() + 70 <= BlockSize; ++i) {
    const std::string text = Repeat(i % 70, static_cast<char>('a' + i % 26));
    crlf += text + "\r\n";
    crlfKept += text + "\n";
    crlfFeeds.push_back(static_cast<int32_t>(crlfKept.size()) - 1);
  }
  // Word p holds a CR at byte p and a line feed at byte 63 - p, so that a
  // CR stands at every place of a word, before and after its line feed,
  // and the kept bytes of each word start at another place of the output.
  std::string crEverywhere;
  for (int32_t p = 0; p < 64; ++p) {
    std::string word = Repeat(64, static_cast<char>('A' + p % 26));
    word[static_cast<size_t>(p)] = '\r';
    word[static_cast<size_t>(63 - p)] = '\n';
    crEverywhere += word;
  }
  std::string crEverywhereKept;
  std::vector<int32_t> crEverywhereFeeds;
  for (char c : crEverywhere) {
    if (c == '\r') continue;
    if (c == '\n') {
      crEverywhereFeeds.push_back(
          static_cast<int32_t>(crEverywhereKept.size()));
    }
    crEverywhereKept += c;
  }
  // Five whole words that stay where they are, then the block's first CR.
  const std::string lateCr = Repeat(10, Repeat(31, 'p') + "\n") + "q\r\nr\n";
  std::vector<int32_t> lateCrFeeds;
  for (int32_t i = 0; i < 10; ++i) lateCrFeeds.push_back(32 * i + 31);
  lateCrFeeds.push_back(321);
  lateCrFeeds.push_back(323);
  std::vector<int32_t> everyByte;  // a line feed at every place
  for (int32_t i = 0; i < BlockSize; ++i) everyByte.push_back(i);
  std::vector<int32_t> halfBytes(everyByte.begin(),
                                 everyByte.begin() + BlockSize / 2);
  std::vector<int32_t> groupFeeds;  // "abc\rdef\n" repeated
  for (int32_t i = 0; i < BlockSize / 8; ++i) groupFeeds.push_back(7 * i + 6);
  // Words of 16 and of 17 line feeds by turns: the most that one listing
  // takes and the fewest that need the other.
  const std::string sixteen = Repeat(16, "abc\n");
  std::string seventeen = Repeat(1, '\n');
  seventeen += Repeat(15, "abc\n");
  seventeen += "ab\n";
  const std::string byTurns = Repeat(BlockSize / 128, sixteen + seventeen);
  std::vector<int32_t> byTurnsFeeds;
  for (int32_t i = 0; i < BlockSize; ++i) {
    if (byTurns[static_cast<size_t>(i)] == '\n') byTurnsFeeds.push_back(i);
  }
  const Case cases[] = {
      {"empty", "", "", {}},
      {"one line feed", "\n", "\n", {0}},
      {"no line feed", "abc", "abc", {}},
      {"line feeds at word edges", words, words, wordFeeds},
      {"CR LF lines", crlf, crlfKept, crlfFeeds},
      {"all CRs", Repeat(BlockSize, '\r'), "", {}},
      {"all Ctrl-Z but one",
       Repeat(100, '\x1a') + "\n" + Repeat(100, '\x1a'),
       "\n",
       {0}},
      // Signed bytes must not pass for CR, Ctrl-Z or line feed.
      {"bytes above 0x7F",
       "\x8d\x9a\x8a\xff\x0d\x0a",
       "\x8d\x9a\x8a\xff\n",
       {4}},
      {"CR in every group of eight", Repeat(BlockSize / 8, "abc\rdef\n"),
       Repeat(BlockSize / 8, "abcdef\n"), groupFeeds},
      {"a CR at every place of a word", crEverywhere, crEverywhereKept,
       crEverywhereFeeds},
      {"the first CR after whole words", lateCr,
       Repeat(10, Repeat(31, 'p') + "\n") + "q\nr\n", lateCrFeeds},
      // The output one byte behind from the first word on, and words with
      // no CR after it, which must still move.
      {"whole words after the first CR",
       "a\r" + Repeat(3, Repeat(63, 'b') + "\n"),
       "a" + Repeat(3, Repeat(63, 'b') + "\n"),
       {64, 128, 192}},
      {"nothing but line feeds", Repeat(BlockSize, '\n'),
       Repeat(BlockSize, '\n'), everyByte},
      {"16 and 17 line feeds to a word", byTurns, byTurns, byTurnsFeeds},
      {"nothing but CR LF", Repeat(BlockSize / 2, "\r\n"),
       Repeat(BlockSize / 2, '\n'), halfBytes},
      // Whole words of CRs between lines, and a CR LF across a word edge.
      {"words of CRs",
       "ab\n" + Repeat(130, '\r') + "cd" + Repeat(56, 'e') + "\r\nf\n",
       "ab\ncd" + Repeat(56, 'e') + "\nf\n",
       {2, 61, 63}},
      {"size not a multiple of eight",
       "ab\rc\nd\x1a"
       "e\r",
       "abc\nde",
       {3}},
  };
  for (const Case& c : cases) {
    // Whatever follows the block in the buffer must not count.
    std::vector<char> buffer(BlockSize + ReadPadding, '\n');
    std::copy(c.block.begin(), c.block.end(), buffer.begin());
    LineEnds ends;
    ends.fill(0xFFFF);
    const int32_t kept = PrepareBlock(
        unit, buffer.data(), static_cast<int32_t>(c.block.size()), ends);
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(kept)), c.kept)
        << c.name;
    // The list's closing 0 ends it; each end is one past a line feed.
    std::vector<int32_t> found;
    for (size_t i = 0; i < ends.size() && ends[i] != 0; ++i) {
      found.push_back(ends[i] - 1);
    }
    EXPECT_EQ(found, c.feeds) << c.name;
  }
}

// The percentages of `content` read by 4096-byte blocks: one after each
// block that keeps a byte once CRs and Ctrl-Z are gone, none for the others.
std::string ExpectedBlockProgress(const std::string& content) {
  std::string text;
  const uint64_t length = content.size();
  for (uint64_t from = 0; from < length; from += BlockSize) {
    const uint64_t end = std::min<uint64_t>(from + BlockSize, length);
    if (content.find_first_not_of(std::string("\r\x1a"), from) >= end) {
      continue;
    }
    const uint64_t percent = end * 100 / length;
    text += "\b\b\b" + std::string(percent < 10 ? "0" : "") +
            std::to_string(percent) + "%";
  }
  return text;
}

TEST_P(LineReaderByUnit, LargeReadsReportEachBlockAsItsOwnRead) {
  // Three and a half reads of 64 KiB. Blocks of nothing but CRs (or Ctrl-Z)
  // inside a read, as the first block of a read and as the last block of
  // the file; lines and a cut line across the edge of a read.
  std::string content;
  for (int i = 0; content.size() < 3 * LargeReadSize + LargeReadSize / 2; ++i) {
    const size_t block = content.size() / BlockSize;
    if (content.size() % BlockSize == 0 && (block == 5 || block == 16)) {
      content += Repeat(BlockSize, block == 5 ? '\r' : '\x1a');
      continue;
    }
    if (content.size() > 2 * LargeReadSize - 70 &&
        content.size() < 2 * LargeReadSize) {
      content += Repeat(300, 'L') + "\n";  // cut, across the edge
      continue;
    }
    content += Repeat(i % 90, static_cast<char>('a' + i % 26)) +
               (i % 4 == 0 ? "\r\n" : "\n");
  }
  content.resize(content.size() / BlockSize * BlockSize + 100, 'e');
  content += Repeat(BlockSize, '\r');
  test::TempDir dir;
  InputFile file;
  ASSERT_TRUE(OpenForReading(dir.Write("large.log", content), file));
  std::FILE* progress = test::TempStream();
  auto reader = std::make_unique<LineReader>();
  StartInput(*reader, file, true, progress);
  reader->unit = GetParam();
  std::vector<std::string> lines;
  ForEachLine(*reader, [&](const char* line) { lines.emplace_back(line); });
  EXPECT_EQ(EndInput(*reader), 0);
  CloseInput(file);
  EXPECT_EQ(lines, ExpectedLines(content));
  EXPECT_EQ(ReadBack(progress), ExpectedBlockProgress(content));
  std::fclose(progress);
}

// The lines of `content` as a fresh reader hands them out with the scan of
// `unit`, keeping `limit` characters (MaxLineLength: the limit left as
// StartInput sets it), taken through ForEachLine as a log is read or
// through ReadLine as the trace reads.
std::vector<std::string> ReadWithLimit(const std::string& content,
                                       VectorUnit unit, int32_t limit,
                                       bool forEach) {
  test::TempDir dir;
  InputFile file;
  if (!OpenForReading(dir.Write("limit.log", content), file)) {
    ADD_FAILURE() << "cannot open the input";
    return {};
  }
  auto reader = std::make_unique<LineReader>();
  StartInput(*reader, file, false, stdout);
  reader->unit = unit;
  if (limit != MaxLineLength) SetLineLimit(*reader, limit);
  std::vector<std::string> lines;
  if (forEach) {
    ForEachLine(*reader, [&](const char* line) { lines.emplace_back(line); });
  } else {
    while (const char* line = ReadLine(*reader)) lines.emplace_back(line);
  }
  EXPECT_EQ(NextLine(*reader), nullptr);
  EXPECT_EQ(EndInput(*reader), 0);
  CloseInput(file);
  return lines;
}

TEST_P(LineReaderByUnit, KeepsLinesUpToTheLimitSet) {
  // A line of `length` characters, with a line feed after it or at the end
  // of the input without one, keeps `kept` characters and, when it fits
  // too, its line feed; the rest is dropped, and the line after it is
  // whole. 127 is the inline path's bound, 255 the longer limit.
  struct Case {
    int length;
    bool feed;  // a line feed follows, then "z\n"; else the input ends
    int32_t limit;
    int kept;
    bool keepsFeed;
  };
  const Case cases[] = {
      // The default limit, as StartInput leaves it.
      {126, true, MaxLineLength, 126, true},
      {127, true, MaxLineLength, 127, false},
      {128, true, MaxLineLength, 127, false},
      {200, true, MaxLineLength, 127, false},
      {254, true, MaxLineLength, 127, false},
      {255, true, MaxLineLength, 127, false},
      {256, true, MaxLineLength, 127, false},
      {300, true, MaxLineLength, 127, false},
      {127, false, MaxLineLength, 127, false},
      {128, false, MaxLineLength, 127, false},
      {255, false, MaxLineLength, 127, false},
      {300, false, MaxLineLength, 127, false},
      // The longer limit.
      {126, true, MaxLongLineLength, 126, true},
      {127, true, MaxLongLineLength, 127, true},
      {128, true, MaxLongLineLength, 128, true},
      {200, true, MaxLongLineLength, 200, true},
      {254, true, MaxLongLineLength, 254, true},
      {255, true, MaxLongLineLength, 255, false},
      {256, true, MaxLongLineLength, 255, false},
      {300, true, MaxLongLineLength, 255, false},
      {127, false, MaxLongLineLength, 127, false},
      {128, false, MaxLongLineLength, 128, false},
      {200, false, MaxLongLineLength, 200, false},
      {254, false, MaxLongLineLength, 254, false},
      {255, false, MaxLongLineLength, 255, false},
      {256, false, MaxLongLineLength, 255, false},
      {300, false, MaxLongLineLength, 255, false},
  };
  // Where the line begins: inside the first block after a short line; so
  // that the block's end falls in its middle; so that its line feed is the
  // next block's first byte; so that the block ends right after the
  // characters the limit keeps.
  struct Place {
    const char* name;
    int (*start)(int length, int32_t limit);
  };
  const Place places[] = {
      {"in a block", [](int, int32_t) { return 2; }},
      {"across blocks",
       [](int length, int32_t) { return BlockSize - length / 2; }},
      {"line feed opens a block",
       [](int length, int32_t) { return BlockSize - length; }},
      {"cut at the block's end",
       [](int, int32_t limit) { return BlockSize - limit; }},
  };
  for (const Case& c : cases) {
    // Every place of the line holds another byte than its neighbours, so
    // that a line kept from the wrong place shows.
    std::string line;
    for (int i = 0; i < c.length; ++i) {
      line += static_cast<char>('A' + i % 58);
    }
    std::string want = line.substr(0, static_cast<size_t>(c.kept));
    if (c.keepsFeed) want += '\n';
    for (const Place& place : places) {
      // Whole lines of at most 100 characters up to the start.
      const int start = place.start(c.length, c.limit);
      std::vector<std::string> expected;
      if (start % 100 != 0) {
        expected.push_back(Repeat(start % 100 - 1, 'g') + "\n");
      }
      expected.resize(expected.size() + static_cast<size_t>(start / 100),
                      Repeat(99, 'f') + "\n");
      std::string content;
      for (const std::string& before : expected) content += before;
      content += line;
      expected.push_back(want);
      if (c.feed) {
        content += "\nz\n";
        expected.push_back("z\n");
      }
      for (const bool forEach : {true, false}) {
        EXPECT_EQ(ReadWithLimit(content, GetParam(), c.limit, forEach),
                  expected)
            << c.length << " characters" << (c.feed ? " and a line feed" : "")
            << ", limit " << c.limit << ", " << place.name << ", by "
            << (forEach ? "ForEachLine" : "ReadLine");
      }
    }
  }
}

// A line as handed out, and whether the reader said it was cut.
struct Handed {
  std::string text;
  bool cut = false;
  bool operator==(const Handed&) const = default;
};

void PrintTo(const Handed& h, std::ostream* out) {
  *out << h.text.size() << " bytes \"" << h.text.substr(0, 12)
       << (h.text.size() > 12 ? "...\"" : "\"") << (h.cut ? ", cut" : "");
}

// The lines of `content` read with the scan of `unit`, the object limit
// `objectLimit` (0: none set) and the line limit `lineLimit`, by
// ForEachLine or by ReadLine, with what LastLineCut said after each. The
// LineSlack bytes after every line's zero are read, so that a sanitizer
// sees a line whose spare bytes are missing.
std::vector<Handed> ReadObjects(const std::string& content, VectorUnit unit,
                                int32_t objectLimit, int32_t lineLimit,
                                bool forEach) {
  test::TempDir dir;
  InputFile file;
  if (!OpenForReading(dir.Write("objects.log", content), file)) {
    ADD_FAILURE() << "cannot open the input";
    return {};
  }
  auto reader = std::make_unique<LineReader>();
  StartInput(*reader, file, false, stdout);
  reader->unit = unit;
  if (lineLimit != MaxLineLength) SetLineLimit(*reader, lineLimit);
  if (objectLimit != 0) SetObjectLineLimit(*reader, objectLimit);
  std::vector<Handed> lines;
  volatile char spare = 0;
  auto take = [&](const char* line) {
    const size_t size = std::strlen(line);
    for (int32_t i = 1; i <= LineSlack; ++i)
      spare = line[size + static_cast<size_t>(i)];
    lines.push_back({line, LastLineCut(*reader)});
  };
  if (forEach) {
    ForEachLine(*reader, take);
  } else {
    while (const char* line = ReadLine(*reader)) {
      EXPECT_TRUE(line == reader->LineBuffer.data() ||
                  line == reader->objectBuffer.get())
          << "ReadLine handed out a line in the block";
      take(line);
    }
  }
  EXPECT_EQ(NextLine(*reader), nullptr);
  EXPECT_FALSE(LastLineCut(*reader));
  EXPECT_EQ(EndInput(*reader), 0);
  CloseInput(file);
  return lines;
}

TEST_P(LineReaderByUnit, KeepsObjectLinesUpToTheObjectLimit) {
  // A line of `length` bytes that opens with `lead` (then letters that
  // differ from their neighbours), with a line feed and "z\n" after it or
  // at the end of the input. An object line keeps up to 65,536 bytes and
  // its line feed when those fit; one line longer keeps 65,536 and is cut.
  // Every other line keeps the line limit, its line feed counted; with no
  // object limit set, a '{' makes no difference.
  struct Case {
    const char* lead;
    int length;
    int32_t objectLimit;
    int32_t lineLimit;
    int kept;        // bytes kept before the line feed
    bool keepsFeed;  // when one follows
  };
  constexpr int32_t Max = MaxObjectLineLength;
  constexpr int32_t Long = MaxLongLineLength;
  const Case cases[] = {
      {"{", 127, Max, MaxLineLength, 127, true},
      {"{", 128, Max, MaxLineLength, 128, true},
      {"{", 255, Max, MaxLineLength, 255, true},
      {"{", 256, Max, MaxLineLength, 256, true},
      {"{", 65535, Max, MaxLineLength, 65535, true},
      {"{", 65536, Max, MaxLineLength, 65536, true},
      {"{", 65537, Max, MaxLineLength, 65536, false},
      {"{", 100000, Max, MaxLineLength, 65536, false},
      {" \t {", 300, Max, MaxLineLength, 300, true},
      {"\t{", 65537, Max, Long, 65536, false},
      // A lower object limit.
      {"{", 300, 300, MaxLineLength, 300, true},
      {"{", 301, 300, MaxLineLength, 300, false},
      // Not objects: another byte first, or a blank line.
      {"x{", 300, Max, MaxLineLength, 127, false},
      {"x{", 126, Max, MaxLineLength, 126, true},
      {"x{", 300, Max, Long, 255, false},
      {"x{", 254, Max, Long, 254, true},
      {"x{", 255, Max, Long, 255, false},
      {"}{", 65536, Max, MaxLineLength, 127, false},
      {"  \t", 300, Max, MaxLineLength, 127, false},
      // No object limit: a '{' line is a line like any other.
      {"{", 300, 0, MaxLineLength, 127, false},
      {"{", 300, 0, Long, 255, false},
      {"{", 127, 0, Long, 127, true},
  };
  // Where the line begins: after a short line; so that a 4096-byte block
  // ends a few bytes in; so that a 64 KiB read does; so that its line feed
  // opens a block; so that it opens a read.
  auto roundUp = [](int n, int to) { return (n + to - 1) / to * to; };
  struct Place {
    const char* name;
    int (*start)(int length, decltype(roundUp) up);
  };
  const Place places[] = {
      {"in a block", [](int, decltype(roundUp)) { return 2; }},
      {"across blocks", [](int, decltype(roundUp)) { return BlockSize - 7; }},
      {"across reads",
       [](int, decltype(roundUp)) { return LargeReadSize - 7; }},
      {"line feed opens a block",
       [](int length, decltype(roundUp) up) {
         return up(length + 3, BlockSize) - length;
       }},
      {"line feed opens a read",
       [](int length, decltype(roundUp) up) {
         return up(length + 3, LargeReadSize) - length;
       }},
  };
  for (const Case& c : cases) {
    std::string line = c.lead;
    for (int i = static_cast<int>(line.size()); i < c.length; ++i) {
      line += static_cast<char>('a' + i % 26);
    }
    for (const Place& place : places) {
      const int start = place.start(c.length, roundUp);
      std::string before = start % 2 == 1 ? "\n" : "";
      std::vector<Handed> expectedBefore;
      if (start % 2 == 1) expectedBefore.push_back({"\n", false});
      for (int i = 0; i < start / 2; ++i) {
        before += "a\n";
        expectedBefore.push_back({"a\n", false});
      }
      for (const bool feed : {true, false}) {
        const std::string content = before + line + (feed ? "\nz\n" : "");
        std::vector<Handed> expected = expectedBefore;
        const std::string kept = line.substr(0, static_cast<size_t>(c.kept));
        const bool keepsFeed = feed && c.keepsFeed;
        expected.push_back({kept + (keepsFeed ? "\n" : ""),
                            c.kept < c.length || (feed && !keepsFeed)});
        if (feed) expected.push_back({"z\n", false});
        for (const bool forEach : {true, false}) {
          EXPECT_EQ(ReadObjects(content, GetParam(), c.objectLimit, c.lineLimit,
                                forEach),
                    expected)
              << "\"" << c.lead << "\", " << c.length << " bytes"
              << (feed ? " and a line feed" : "") << ", object limit "
              << c.objectLimit << ", line limit " << c.lineLimit << ", "
              << place.name << ", by "
              << (forEach ? "ForEachLine" : "ReadLine");
        }
      }
    }
  }
}

TEST_P(LineReaderByUnit, ObjectRunsReadOtherLinesAsBefore) {
  // The mixed file of the other tests, objects among its lines: with an
  // object limit every line that is no object reads as without one, and
  // LastLineCut names exactly the lines that lost bytes.
  std::string content;
  std::vector<Handed> expected;
  for (int i = 0; content.size() < 3 * LargeReadSize + 1000; ++i) {
    const int length = i * 37 % 400;
    std::string line = (i % 4 == 0 ? std::string("{") : std::string()) +
                       Repeat(length, static_cast<char>('a' + i % 26));
    if (i % 11 == 5 && line.size() > 4) line[line.size() / 2] = '\x1a';
    content += line + (i % 3 == 0 ? "\r\n" : "\n");
    line.erase(std::remove(line.begin(), line.end(), '\x1a'), line.end());
    if (i % 4 == 0) {
      expected.push_back({line + "\n", false});
    } else if (line.size() + 1 <= size_t{MaxLineLength}) {
      expected.push_back({line + "\n", false});
    } else {
      expected.push_back({line.substr(0, MaxLineLength), true});
    }
  }
  for (const bool forEach : {true, false}) {
    EXPECT_EQ(ReadObjects(content, GetParam(), MaxObjectLineLength,
                          MaxLineLength, forEach),
              expected)
        << (forEach ? "ForEachLine" : "ReadLine");
  }
}

TEST(LineReader, ALineInPlaceGivesBackTheByteUnderItsEnd) {
  // "ab\n" is handed out in the block, ended by a zero over the 'c'; the
  // next request must see the 'c' again, whichever operation makes it.
  test::TempDir dir;
  InputFile file;
  ASSERT_TRUE(OpenForReading(dir.Write("bytes", "ab\ncd\nef\ngh\nij"), file));
  auto reader = std::make_unique<LineReader>();
  StartInput(*reader, file, false, stdout);
  EXPECT_STREQ(NextLine(*reader), "ab\n");
  EXPECT_STREQ(ReadLine(*reader), "cd\n");
  EXPECT_STREQ(NextLine(*reader), "ef\n");
  std::vector<std::string> rest;
  ForEachLine(*reader, [&](const char* line) { rest.emplace_back(line); });
  EXPECT_EQ(rest, (std::vector<std::string>{"gh\n", "ij"}));
  EXPECT_EQ(NextLine(*reader), nullptr);
  EXPECT_EQ(EndInput(*reader), 0);
  CloseInput(file);
}

TEST(LineReader, NextLineReadLineAndForEachLineTakeTurns) {
  // Lines of every length up to past the cut, some CR LF, some with a
  // Ctrl-Z, over four reads of 64 KiB: lines in place, in LineBuffer and
  // across blocks and reads. The first lines are taken by turns as a case
  // says ('N' NextLine, 'R' ReadLine), and ForEachLine takes the rest.
  std::string content;
  for (int i = 0; content.size() < 3 * LargeReadSize + 1000; ++i) {
    std::string line = Repeat(i * 37 % 140, static_cast<char>('a' + i % 26));
    if (i % 11 == 5 && line.size() > 4) line[line.size() / 2] = '\x1a';
    content += line + (i % 3 == 0 ? "\r\n" : "\n");
  }
  content += "last";
  const std::vector<std::string> expected = ExpectedLines(content);
  struct Case {
    const char* turns;
    size_t byTurns;  // lines taken by turns before ForEachLine
  };
  const Case cases[] = {
      {"", 0},   {"N", 1},      {"R", 1},
      {"NR", 7}, {"NNR", 1000}, {"RRN", expected.size()},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    InputFile file;
    ASSERT_TRUE(OpenForReading(dir.Write("turns.log", content), file));
    auto reader = std::make_unique<LineReader>();
    StartInput(*reader, file, false, stdout);
    std::vector<std::string> lines;
    const size_t turnCount = std::strlen(c.turns);
    for (size_t n = 0; n < c.byTurns; ++n) {
      const char* line =
          c.turns[n % turnCount] == 'N' ? NextLine(*reader) : ReadLine(*reader);
      if (line == nullptr) break;
      lines.emplace_back(line);
    }
    ForEachLine(*reader, [&](const char* line) { lines.emplace_back(line); });
    EXPECT_EQ(NextLine(*reader), nullptr) << c.turns;
    EXPECT_EQ(EndInput(*reader), 0) << c.turns;
    CloseInput(file);
    EXPECT_EQ(lines, expected) << c.turns;
  }
}

TEST(LineReader, DeliversLinesCutAndCleanedAsTheBytesGive) {
  const std::string x126 = Repeat(126, 'x');
  const std::string x127 = Repeat(127, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"last line without line feed", "abc", {"abc"}},
      {"empty lines", "\n\nz\n", {"\n", "\n", "z\n"}},
      {"126 characters", x126 + "\nnext\n", {x126 + "\n", "next\n"}},
      {"127 characters", x127 + "\nnext\n", {x127, "next\n"}},
      {"128 characters", x127 + "y\nnext\n", {x127, "next\n"}},
      {"300 characters",
       x127 + Repeat(173, 'y') + "\nnext\n",
       {x127, "next\n"}},
      {"300 characters at the end", x127 + Repeat(173, 'y'), {x127}},
      {"127 characters at the end", x127, {x127}},
      {"CR LF", "one\r\ntwo\r\n\r\n", {"one\n", "two\n", "\n"}},
      {"CR inside a line", "a\rb\r\rc\n", {"abc\n"}},
      {"CR not counted in the 127", Repeat(126, "x\r") + "\r\n", {x126 + "\n"}},
      {"bytes above 0x7F", "\xb0\xdb\xff\x80\n", {"\xb0\xdb\xff\x80\n"}},
      {"Ctrl-Z inside a line",
       "ab\x1a"
       "cd\nef\n",
       {"abcd\n", "ef\n"}},
      {"Ctrl-Z at the end", "ab\n\x1a", {"ab\n"}},
      {"Ctrl-Z alone", "\x1a", {}},
      {"lines after an old end mark",
       "ab\n\x1a"
       "cd\n\x1a",
       {"ab\n", "cd\n"}},
      {"a block that is all CRs",
       "abc" + Repeat(BlockSize - 3, '\r') + Repeat(BlockSize, '\r') + "def\n",
       {"abcdef\n"}},
      {"a block that is all Ctrl-Z",
       Repeat(BlockSize, '\x1a') + "x\n",
       {"x\n"}},
      {"nothing but CRs", Repeat(2 * BlockSize + 5, '\r'), {}},
  };
  for (const Case& c : cases) {
    Reading r = ReadContent(c.content, false);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_TRUE(r.endIsFinal) << c.name;
    EXPECT_EQ(r.progress, "") << c.name << ": progress was off";
  }
}

TEST(LineReader, LinesStraddlingBlockBoundaries) {
  const std::string y126 = Repeat(126, 'y');
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  std::vector<std::string> full64(64, Repeat(63, 'q') + "\n");
  std::vector<std::string> withTail = full64;
  withTail.push_back("tail\n");
  std::vector<std::string> feedOpensBlock(1985, "a\n");
  feedOpensBlock.push_back(y126 + "\n");
  feedOpensBlock.push_back("z\n");
  std::vector<std::string> cutInBlock2(1984, "a\n");
  cutInBlock2.push_back(Repeat(127, 'y'));
  cutInBlock2.push_back("z\n");
  const Case cases[] = {
      // The last line feed of the first block is its last byte.
      {"block ends with a line", Repeat(64, Repeat(63, 'q') + "\n") + "tail\n",
       withTail},
      // The line feed of a 126-character line is the next block's first.
      {"line feed opens a block", Repeat(1985, "a\n") + y126 + "\nz\n",
       feedOpensBlock},
      // 128 characters in the first block, the rest dropped in the second.
      {"cut line continues", Repeat(1984, "a\n") + Repeat(300, 'y') + "\nz\n",
       cutInBlock2},
      // A dropped tail longer than a whole block.
      {"tail over a whole block",
       "a\n" + Repeat(3 * BlockSize, 'y') + "\nz\n",
       {"a\n", Repeat(127, 'y'), "z\n"}},
  };
  for (const Case& c : cases) {
    Reading r = ReadContent(c.content, false);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_TRUE(r.endIsFinal) << c.name;
  }

  // Many lengths around the cut and the block size, so that line ends,
  // cuts, CRs and Ctrl-Z fall at every kind of place in a block.
  const int lengths[] = {0,   1,   2,    62,   125,  126,  127,  128,
                         129, 300, 1000, 4095, 4096, 4097, 5000, 17};
  std::string content;
  for (int i = 0; content.size() < 40 * BlockSize; ++i) {
    int length = lengths[i % 16];
    std::string line = Repeat(length, static_cast<char>('a' + i % 26));
    if (i % 5 == 1 && length > 3) line[2] = '\r';
    if (i % 7 == 3 && length > 3)
      line[static_cast<size_t>(length / 2)] = '\x1a';
    content += line + (i % 3 == 0 ? "\r\n" : "\n");
  }
  content += "last";
  Reading r = ReadContent(content, true);
  EXPECT_EQ(r.lines, ExpectedLines(content));
  EXPECT_EQ(r.progress, ExpectedProgress(content.size()));
  EXPECT_TRUE(r.endIsFinal);
}

TEST(LineReader, PrintsThePercentageReadAfterEachBlock) {
  const std::string lf10000 = Repeat(100, Repeat(99, 'x') + "\n");
  const std::string crlf10000 = Repeat(100, Repeat(98, 'x') + "\r\n");
  struct Case {
    const char* name;
    std::string content;
    bool showProgress;
    std::string progress;
  };
  const Case cases[] = {
      {"10,000 bytes", lf10000, true, "\b\b\b40%\b\b\b81%\b\b\b100%"},
      // Percentages count the bytes as stored, CRs included.
      {"10,000 bytes with CR LF", crlf10000, true,
       "\b\b\b40%\b\b\b81%\b\b\b100%"},
      {"progress off", lf10000, false, ""},
      {"truncated, not rounded", Repeat(2 * BlockSize, 'x') + "\n", true,
       "\b\b\b49%\b\b\b99%\b\b\b100%"},
      {"one byte", "\n", true, "\b\b\b100%"},
      // The read that finds the end prints nothing.
      {"exactly one block", Repeat(BlockSize - 1, 'x') + "\n", true,
       "\b\b\b100%"},
      {"empty file", "", true, ""},
      // A block of which nothing remains prints no percentage.
      {"a block that is all CRs",
       "abc" + Repeat(BlockSize - 3, '\r') + Repeat(BlockSize, '\r') + "def\n",
       true, "\b\b\b49%\b\b\b100%"},
      {"nothing but CRs", Repeat(2 * BlockSize, '\r'), true, ""},
  };
  ASSERT_EQ(lf10000.size(), 10000u);
  ASSERT_EQ(crlf10000.size(), 10000u);
  for (const Case& c : cases) {
    Reading r = ReadContent(c.content, c.showProgress);
    EXPECT_EQ(r.progress, c.progress) << c.name;
    EXPECT_TRUE(r.endIsFinal) << c.name;
  }
}

TEST(LineReader, PercentageOfAHugeFileDoesNotOverflow) {
  // 50,000,000 × 100 is beyond 32 bits, signed or not. The file is sparse:
  // a line, then zero bytes.
  constexpr uint64_t Length = 50000000;
  test::TempDir dir;
  const std::string path = dir.Write("huge.log", "abc\n");
  std::filesystem::resize_file(path, Length);
  InputFile file;
  ASSERT_TRUE(OpenForReading(path, file));
  Reading r = ReadOpened(file, true, -1);
  CloseInput(file);
  ASSERT_GE(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], "abc\n");
  EXPECT_TRUE(r.progress == ExpectedProgress(Length))
      << "the percentages differ; the last ones are "
      << r.progress.substr(r.progress.size() > 40 ? r.progress.size() - 40 : 0);
}

TEST(LineReader, FileOfNoLengthThatDeliversBytes) {
  // Like a /proc file: its length is 0, its reads are not empty.
  test::TempDir dir;
  InputFile file;
  ASSERT_TRUE(OpenForReading(dir.Write("proc.txt", "hello\nworld\n"), file));
  file.length = 0;
  Reading r = ReadOpened(file, true, -1);
  CloseInput(file);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"hello\n", "world\n"}));
  EXPECT_TRUE(r.endIsFinal);
  // With no known length its one block shows 00, not a division by zero;
  // the driver's closing 100% follows at the end.
  EXPECT_EQ(r.progress, "\b\b\b00%");
}

TEST(LineReader, InputOfNoKnownLengthShowsZeroAfterEveryBlock) {
  // A pipe or /dev/stdin reads as length 0: no share of it is known, so
  // every block shows 00 and only the driver's closing 100% says done.
  struct Case {
    int bytes;
    std::string progress;
  };
  const Case cases[] = {
      {1, "\b\b\b00%"},
      {BlockSize, "\b\b\b00%"},
      {10000, "\b\b\b00%\b\b\b00%\b\b\b00%"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    InputFile file;
    ASSERT_TRUE(OpenForReading(
        dir.Write("pipe.txt", Repeat(c.bytes - 1, 'a') + "\n"), file));
    file.length = 0;
    Reading r = ReadOpened(file, true, -1);
    CloseInput(file);
    EXPECT_EQ(r.progress, c.progress) << c.bytes << " bytes";
  }
}

TEST(LineReader, AFailedReadEndsTheInputWithNothingStale) {
  struct Case {
    const char* name;
    std::string content;
    int32_t readsBeforeFailure;
    std::vector<std::string> lines;
    std::string progress;
  };
  const Case cases[] = {
      {"the first read fails", "abc\n", 0, {}, ""},
      // The line begun in the last good block ends where the input ends.
      {"fails inside a line",
       Repeat(BlockSize - 6, 'a') + "\nbbbbb" + "ccc\n",
       1,
       {Repeat(127, 'a'), "bbbbb"},
       "\b\b\b99%"},
      {"fails after a whole line",
       Repeat(64, Repeat(63, 'q') + "\n") + "tail\n", 1,
       std::vector<std::string>(64, Repeat(63, 'q') + "\n"), "\b\b\b99%"},
      {"fails in the third block", Repeat(3 * BlockSize, '\n'), 2,
       std::vector<std::string>(2 * BlockSize, "\n"), "\b\b\b33%\b\b\b66%"},
  };
  for (const Case& c : cases) {
    Reading r = ReadContent(c.content, true, c.readsBeforeFailure);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(r.progress, c.progress) << c.name;
    EXPECT_TRUE(r.endIsFinal) << c.name;
    EXPECT_EQ(r.readError, EIO) << c.name;
  }
  // The read that finds the end is no failure, nor is an input that ends.
  EXPECT_EQ(ReadContent("abc\n", true, 2).readError, 0);
  EXPECT_EQ(ReadContent("abc\n", true, 1).readError, EIO);
  EXPECT_EQ(ReadContent("abc\n", true).readError, 0);
}

TEST(LineReader, NulAndBytesAbove0x7FAreStoredLikeAnyOtherByte) {
  // A zero byte ends a line for C string functions, not for the reader:
  // the line holds it, whether handed out in place or in LineBuffer.
  const std::string content("a\0b\n\xff\x80\0\r\x1a\nc\n", 12);
  const std::string first("a\0b\n", 4);
  const std::string second("\xff\x80\0\n", 4);
  for (const bool copied : {false, true}) {
    test::TempDir dir;
    InputFile file;
    ASSERT_TRUE(OpenForReading(dir.Write("zero.txt", content), file));
    auto reader = std::make_unique<LineReader>();
    StartInput(*reader, file, false, stdout);
    auto next = [&] { return copied ? ReadLine(*reader) : NextLine(*reader); };
    const char* line = next();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, first.size() + 1), first + '\0') << copied;
    line = next();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, second.size() + 1), second + '\0') << copied;
    EXPECT_STREQ(next(), "c\n") << copied;
    EXPECT_EQ(next(), nullptr) << copied;
    EXPECT_EQ(EndInput(*reader), 0);
    CloseInput(file);
  }
}

TEST(LineReader, StartInputForgetsThePreviousFile) {
  test::TempDir dir;
  const std::string longer =
      dir.Write("longer", Repeat(50, Repeat(99, 'x') + "\n"));  // 5000 bytes
  const std::string abc = dir.Write("abc", "abc");
  auto reader = std::make_unique<LineReader>();

  // The longer file is left after one line, with its block half handed out.
  InputFile first;
  ASSERT_TRUE(OpenForReading(longer, first));
  StartInput(*reader, first, false, stdout);
  ASSERT_NE(ReadLine(*reader), nullptr);
  CloseInput(first);

  InputFile second;
  ASSERT_TRUE(OpenForReading(abc, second));
  StartInput(*reader, second, false, stdout);
  EXPECT_STREQ(ReadLine(*reader), "abc");
  for (int again = 0; again < 3; ++again) {
    EXPECT_EQ(ReadLine(*reader), nullptr);
    EXPECT_EQ(NextLine(*reader), nullptr);
  }
  CloseInput(second);

  // The end of the last file does not carry over either.
  InputFile third;
  ASSERT_TRUE(OpenForReading(longer, third));
  StartInput(*reader, third, false, stdout);
  int lines = 0;
  while (ReadLine(*reader) != nullptr && lines < 100) ++lines;
  CloseInput(third);
  EXPECT_EQ(lines, 50);

  // Nor does a longer limit: the next file keeps 127 characters again, as
  // a configuration read after a log must.
  const std::string wide = dir.Write("wide", Repeat(200, 'w') + "\nend\n");
  InputFile fourth;
  ASSERT_TRUE(OpenForReading(wide, fourth));
  StartInput(*reader, fourth, false, stdout);
  SetLineLimit(*reader, MaxLongLineLength);
  EXPECT_STREQ(ReadLine(*reader), (Repeat(200, 'w') + "\n").c_str());
  CloseInput(fourth);
  InputFile fifth;
  ASSERT_TRUE(OpenForReading(wide, fifth));
  StartInput(*reader, fifth, false, stdout);
  EXPECT_STREQ(ReadLine(*reader), Repeat(127, 'w').c_str());
  EXPECT_STREQ(ReadLine(*reader), "end\n");
  CloseInput(fifth);

  // Nor does an object limit: a configuration read after a log of JSON
  // lines keeps 127 characters of a '{' line.
  const std::string object = dir.Write("object", "{" + Repeat(199, 'o') + "\n");
  InputFile sixth;
  ASSERT_TRUE(OpenForReading(object, sixth));
  StartInput(*reader, sixth, false, stdout);
  SetObjectLineLimit(*reader, MaxObjectLineLength);
  EXPECT_STREQ(ReadLine(*reader), ("{" + Repeat(199, 'o') + "\n").c_str());
  CloseInput(sixth);
  InputFile seventh;
  ASSERT_TRUE(OpenForReading(object, seventh));
  StartInput(*reader, seventh, false, stdout);
  EXPECT_STREQ(ReadLine(*reader), ("{" + Repeat(126, 'o')).c_str());
  EXPECT_TRUE(LastLineCut(*reader));
  EXPECT_EQ(ReadLine(*reader), nullptr);
  EXPECT_FALSE(LastLineCut(*reader));
  CloseInput(seventh);
}

// Lines of letters that change at random, so that deflate finds little to
// shorten: the compressed file runs over several reads.
std::string RandomLines(size_t size, uint32_t seed) {
  std::string text;
  uint32_t state = seed;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    const size_t length = (state >> 16) % 150;
    for (size_t i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      text += static_cast<char>('a' + (state >> 16) % 26);
    }
    text += (state & 0x100) != 0 ? "\r\n" : "\n";
  }
  return text;
}

// `bytes` with the byte at `at` (counted from the end when negative) set to
// `value`.
std::string WithByte(std::string bytes, int at, char value) {
  const size_t place = at >= 0 ? static_cast<size_t>(at)
                               : bytes.size() - static_cast<size_t>(-at);
  bytes[place] = value;
  return bytes;
}

std::string Cut(const std::string& bytes, int dropped) {
  return bytes.substr(0, bytes.size() - static_cast<size_t>(dropped));
}

TEST(LineReader, InflatesAGzipLogMemberAfterMember) {
  const std::string text = "one\r\ntwo\n" + Repeat(300, 'x') + "\nlast";
  const std::vector<std::string> lines = {"one\n", "two\n", Repeat(127, 'x'),
                                          "last"};
  const std::string gzip = test::GzipOf(text);
  // Stored blocks: after the 10-byte header, 5 bytes of block header, then
  // the text's own bytes, so that a cut after 10 + 5 + 7 keeps "abc\ndef".
  const std::string stored = test::GzipOf("abc\ndefgh\n", 0);
  const std::string storedB = test::GzipOf("b\n", 0);
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    std::string fault;
  };
  const Case cases[] = {
      {"one member", gzip, lines, ""},
      {"stored", test::GzipOf(text, 0), lines, ""},
      {"level 9", test::GzipOf(text, 9), lines, ""},
      // A member's end is no line's end.
      {"three members",
       test::GzipOf("a\nb") + test::GzipOf("c\n") + test::GzipOf(""),
       {"a\n", "bc\n"},
       ""},
      {"no text", test::GzipOf(""), {}, ""},
      {"a mark at the start of the text",
       test::GzipOf("\xef\xbb\xbf"
                    "a\n"),
       {"a\n"},
       ""},
      {"a mark at the start of a later member",
       test::GzipOf("a\n") + test::GzipOf("\xef\xbb\xbf"
                                          "b\n"),
       {"a\n",
        "\xef\xbb\xbf"
        "b\n"},
       ""},
      // Faults: the text up to them is read.
      {"bytes after the member", gzip + "junk\n", lines,
       "trailing bytes that are not gzip data"},
      {"zeros after the member", gzip + std::string(4, '\0'), lines,
       "trailing bytes that are not gzip data"},
      {"CRC damaged",
       WithByte(gzip, -8, static_cast<char>(~gzip[gzip.size() - 8])), lines,
       "CRC error"},
      {"length damaged", WithByte(gzip, -1, '\x7f'), lines, "length error"},
      // The first block's type bits set to 3, which no block has.
      {"invalid block type",
       WithByte(gzip, 10, static_cast<char>(gzip[10] | 0x06)),
       {},
       "invalid compressed data"},
      {"unknown method",
       WithByte(gzip, 2, '\x09'),
       {},
       "invalid compressed data"},
      {"cut in the trailer", Cut(gzip, 3), lines, "unexpected end of file"},
      {"cut in the text",
       stored.substr(0, 10 + 5 + 7),
       {"abc\n", "def"},
       "unexpected end of file"},
      {"the magic alone", "\x1f\x8b", {}, "unexpected end of file"},
      {"a later member cut short",
       test::GzipOf("a\n", 0) + storedB.substr(0, 10 + 5 + 1),
       {"a\n", "b"},
       "unexpected end of file"},
      {"not gzip after the magic",
       "\x1f\x8b"
       "abc\n",
       {},
       "invalid compressed data"},
  };
  for (const Case& c : cases) {
    for (const bool noLength : {false, true}) {
      const Reading r =
          ReadContent(c.file, false, -1, InputKind::Log, noLength);
      EXPECT_EQ(r.lines, c.lines) << c.name << (noLength ? ", as a pipe" : "");
      EXPECT_EQ(r.fault, c.fault) << c.name << (noLength ? ", as a pipe" : "");
      EXPECT_EQ(r.readError, 0) << c.name;
      EXPECT_TRUE(r.endIsFinal) << c.name;
    }
  }
  // Only a log is inflated: in any other kind the bytes are text.
  const Reading config = ReadContent(
      "\x1f\x8b"
      "abc\n",
      false, -1, InputKind::Configuration);
  EXPECT_EQ(config.lines, std::vector<std::string>{"\x1f\x8b"
                                                   "abc\n"});
  EXPECT_EQ(config.fault, "");
}

TEST(LineReader, TheGzipPercentageFollowsTheBytesOfTheFile) {
  // After each 4096 bytes of the file that the inflater takes, and after
  // its last ones, the share of the file's length: exactly the percentages
  // of a plain file of that length, however much text each block gives.
  struct Case {
    const char* name;
    std::string text;
    int level;
  };
  const Case cases[] = {
      {"stored, 3 blocks and a bit", RandomLines(3 * BlockSize + 100, 1), 0},
      // 1 MiB of text in a few blocks of the file.
      {"a megabyte that packs small", Repeat(1 << 14, Repeat(63, 'p') + "\n"),
       6},
      {"over several reads", RandomLines(6 * LargeReadSize, 2), 6},
  };
  for (const Case& c : cases) {
    const std::string gzip = test::GzipOf(c.text, c.level);
    const Reading r = ReadContent(gzip, true, -1, InputKind::Log);
    EXPECT_EQ(r.lines, ExpectedLines(c.text)) << c.name;
    EXPECT_EQ(r.progress, ExpectedProgress(gzip.size())) << c.name;
    EXPECT_EQ(r.fault, "") << c.name;
    // As a pipe: 00 for each of them.
    const Reading pipe = ReadContent(gzip, true, -1, InputKind::Log, true);
    EXPECT_EQ(pipe.lines, ExpectedLines(c.text)) << c.name;
    EXPECT_EQ(
        pipe.progress,
        Repeat(static_cast<int>((gzip.size() + BlockSize - 1) / BlockSize),
               "\b\b\b00%"))
        << c.name;
  }
}

TEST(LineReader, FirstBytesOfEachKind) {
  // A UTF-8 byte-order mark is skipped once, at the start, in every kind; a
  // log refuses other compressions, a configuration UTF-16.
  const std::string mark = "\xef\xbb\xbf";
  const std::string utf16 = "UTF-16 text, save it as ANSI or UTF-8";
  const std::string x126 = Repeat(126, 'x');
  const std::string x127 = Repeat(127, 'x');
  struct Case {
    const char* name;
    InputKind kind;
    std::string content;
    std::vector<std::string> lines;
    std::string fault;
  };
  const Case cases[] = {
      // The mark is not part of the first line, nor of its 127.
      {"a mark, 126 characters",
       InputKind::Text,
       mark + x126 + "\nz\n",
       {x126 + "\n", "z\n"},
       ""},
      {"a mark, 127 characters",
       InputKind::Log,
       mark + x127 + "\nz\n",
       {x127, "z\n"},
       ""},
      {"a mark in a configuration",
       InputKind::Configuration,
       mark + "* 0E Call CONNECT\r\n",
       {"* 0E Call CONNECT\n"},
       ""},
      {"a mark alone", InputKind::Log, mark, {}, ""},
      {"a mark and CR LF", InputKind::Configuration, mark + "\r\n", {"\n"}, ""},
      {"two marks", InputKind::Log, mark + mark + "a\n", {mark + "a\n"}, ""},
      {"a mark in the middle",
       InputKind::Configuration,
       "a\n" + mark + "b\n",
       {"a\n", mark + "b\n"},
       ""},
      {"a mark after a CR",
       InputKind::Log,
       "\r" + mark + "a\n",
       {mark + "a\n"},
       ""},
      {"half a mark", InputKind::Log, "\xef\xbb", {"\xef\xbb"}, ""},
      // UTF-16 configurations, little and big endian.
      {"FF FE 41 00",
       InputKind::Configuration,
       std::string("\xff\xfe"
                   "A\0\n\0",
                   6),
       {},
       utf16},
      {"FE FF 00 41",
       InputKind::Configuration,
       std::string("\xfe\xff\0"
                   "A",
                   4),
       {},
       utf16},
      // What Notepad saves for an empty UTF-16 file, and files that end
      // before the pattern does, are UTF-16 too.
      {"FF FE alone", InputKind::Configuration, "\xff\xfe", {}, utf16},
      {"FF FE 41",
       InputKind::Configuration,
       "\xff\xfe"
       "A",
       {},
       utf16},
      {"FE FF alone", InputKind::Configuration, "\xfe\xff", {}, utf16},
      {"FF alone", InputKind::Configuration, "\xff", {"\xff"}, ""},
      {"FE alone", InputKind::Configuration, "\xfe", {"\xfe"}, ""},
      {"FF FE 41 42",
       InputKind::Configuration,
       "\xff\xfe"
       "AB\n",
       {"\xff\xfe"
        "AB\n"},
       ""},
      {"UTF-16 as a log",
       InputKind::Log,
       "\xff\xfe"
       "A",
       {"\xff\xfe"
        "A"},
       ""},
      // Other compressions in a log.
      {"xz",
       InputKind::Log,
       std::string("\xfd"
                   "7zXZ\0\0\x04\n",
                   9),
       {},
       "compressed with xz"},
      {"zstd",
       InputKind::Log,
       "\x28\xb5\x2f\xfd\x24\x05\n",
       {},
       "compressed with zstd"},
      {"bzip2",
       InputKind::Log,
       "BZh91AY&SY\x9d\n",
       {},
       "compressed with bzip2"},
      {"bzip2, block size 1",
       InputKind::Log,
       "BZh11AY&SY",
       {},
       "compressed with bzip2"},
      {"BZh0 is text", InputKind::Log, "BZh01AY&SY\n", {"BZh01AY&SY\n"}, ""},
      {"half the xz magic",
       InputKind::Log,
       "\xfd"
       "7zXZ",
       {"\xfd"
        "7zXZ"},
       ""},
      {"xz in a configuration",
       InputKind::Configuration,
       "\xfd"
       "7zXZ\n",
       {"\xfd"
        "7zXZ\n"},
       ""},
      {"zstd as text",
       InputKind::Text,
       "\x28\xb5\x2f\xfd\n",
       {"\x28\xb5\x2f\xfd\n"},
       ""},
  };
  for (const Case& c : cases) {
    for (const bool noLength : {false, true}) {
      const Reading r = ReadContent(c.content, true, -1, c.kind, noLength);
      EXPECT_EQ(r.lines, c.lines) << c.name;
      EXPECT_EQ(r.fault, c.fault) << c.name;
      EXPECT_TRUE(r.endIsFinal) << c.name;
      // A refused file shows no percentage; any other one, its bytes
      // counted, the mark's too.
      const std::string progress = !c.fault.empty() ? ""
                                   : noLength
                                       ? "\b\b\b00%"
                                       : ExpectedProgress(c.content.size());
      EXPECT_EQ(r.progress, progress) << c.name;
    }
  }
  // The percentage counts the mark: 4093 characters after it end the first
  // block at 4096 bytes of 4099.
  const Reading r = ReadContent(mark + Repeat(4093, 'x') + "\ny\n", true);
  EXPECT_EQ(r.progress, "\b\b\b99%\b\b\b100%");
  EXPECT_EQ(r.lines, (std::vector<std::string>{x127, "y\n"}));
}

}  // namespace
}  // namespace quendrax
