/*
 * Gives tests scratch folders, builds their input and turns what the program writes into text a
 * check can compare. For a scan inside the test process, events usually come first, since a
 * pattern names its event by the index AddEvent returns; patterns follow, and ReadyToScan comes
 * last because it indexes what the tables hold by then. CapturedRun owns the stream that its Run
 * prints to and can be read between steps. A full table or a failed compression is recorded as a
 * test failure and the helper still returns, so the calling test runs on.
 */
#include "test_util.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace quendrax::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // A random name, taken only if nobody else made that folder first.
  static std::mt19937_64 random{std::random_device{}()};
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "quendrax-test-%016llx",
                  static_cast<unsigned long long>(random()));
    std::error_code error;
    // False both for a name already taken and for a failed creation, so either leads to a new
    // name. Giving up aborts, so no TempDir exists with an empty path_ for the destructor to
    // clear.
    if (fs::create_directory(base / name, error)) {
      path_ = (base / name).string();
      return;
    }
  }
  std::abort();
}

// The error_code overloads keep file system errors from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ignored;
  // Make read-only folders removable again before removing them.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator yields a folder before it descends into it, so the rights are added in time for
    // the next increment to open it. Links are skipped because permissions would follow them and
    // change a folder elsewhere.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name,
                           const std::string& bytes) const {
  std::string path = File(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string WithLineSlack(const std::string& line) {
  return line + std::string(LineSlack, '\0');
}

void TempDir::OpenToEveryone() const { fs::permissions(path_, fs::perms::all); }

std::string GzipOf(const std::string& text, int level) {
  z_stream stream{};
  // 16 + 15: a gzip wrapper, the largest window.
  if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    ADD_FAILURE() << "deflateInit2 failed";
    return {};
  }
  // The bound depends on the stream's settings, so it is asked for after deflateInit2. With that
  // much room a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) ADD_FAILURE() << "deflate";
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// "a\nb" gives "a\n" and "b"; an empty text gives no lines, and a final line feed adds no empty
// one.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<std::string> LegendOf(const std::string& chart) {
  std::vector<std::string> legend;
  size_t lineStart = 0;
  while (lineStart < chart.size()) {
    size_t lineEnd = chart.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = chart.size();
    const std::string line = chart.substr(lineStart, lineEnd - lineStart);
    // Places count from 0, so the text after the axis starts at 57. A line that ends with the axis
    // adds no entry.
    if (line.size() > 57 && (line[56] == '\xB3' || line[56] == '\xC5')) {
      legend.push_back(line.substr(57));
    }
    lineStart = lineEnd + 2;
  }
  return legend;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

// Looks at the link itself, so a dangling symbolic link counts as existing; an error counts as
// absent.
bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

void CopyProgram(const std::string& path) {
  fs::copy_file(QUENDRAX_BIN, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

std::string OneBlock(const std::string& name) {
  // Three backspaces go back over "00%" and four over "100%"; they stay in the text as bytes.
  return name + "  -  00%\b\b\b100%\b\b\b\b100%\n";
}

std::string Cp437(const std::string& text) {
  static const std::pair<std::string, char> Glyphs[] = {
      {"│", '\xB3'}, {"─", '\xC4'}, {"┼", '\xC5'}, {"┴", '\xC1'}, {"█", '\xDB'},
  };
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    bool glyph = false;
    for (const auto& [utf8, byte] : Glyphs) {
      // Each glyph is three bytes in UTF-8, so i moves on by three for the one byte added.
      if (text.compare(i, utf8.size(), utf8) == 0) {
        bytes += byte;
        i += utf8.size();
        glyph = true;
        break;
      }
    }
    if (!glyph) bytes += text[i++];
  }
  return bytes;
}

std::string WithoutEscapes(const std::string& ans) {
  std::string plain;
  for (size_t i = 0; i < ans.size(); ++i) {
    if (ans[i] == '\x1b' && i + 1 < ans.size() && ans[i + 1] == '[') {
      const size_t end = ans.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && ans[end] == 'm') {
        // Stops on the 'm', which the loop's own step then passes: in "\x1b[1;33mHi" end is 6 and
        // copying resumes at 7. An unfinished sequence is kept.
        i = end;
        continue;
      }
    }
    plain += ans[i];
  }
  return plain;
}

int32_t AddEvent(EventTables& tables, uint8_t graph, const char* name,
                 uint8_t color) {
  if (tables.EventCount >= MaxEvents) {
    ADD_FAILURE() << "more than " << MaxEvents << " events";
    return -1;
  }
  const int32_t index = tables.EventCount++;
  EventType& e = tables.Events[static_cast<size_t>(index)];
  e.graphChar = graph;
  e.color = color;
  e.name.fill('\0');
  std::copy_n(name, std::min<size_t>(std::strlen(name), MaxNameLength),
              e.name.begin());
  e.slots = std::make_unique<Slots>();
  e.slots->fill(0);
  return index;
}

int32_t AddPattern(EventTables& tables, const std::string& fragment,
                   int32_t event, uint8_t requiredGraph) {
  // A negative event also catches the -1 of a failed AddEvent. The upper bound is MaxEvents, not
  // EventCount, so an event not yet added is accepted.
  if (tables.PatternCount >= MaxPatterns ||
      fragment.size() > static_cast<size_t>(MaxFragmentLength) || event < 0 ||
      event >= MaxEvents) {
    ADD_FAILURE() << "pattern " << testing::PrintToString(fragment)
                  << " does not fit";
    return -1;
  }
  const int32_t index = tables.PatternCount++;
  EventPattern& p = tables.Patterns[static_cast<size_t>(index)];
  p.fragment.fill('\0');
  std::copy(fragment.begin(), fragment.end(), p.fragment.begin());
  p.length = static_cast<uint8_t>(fragment.size());
  p.event = static_cast<uint8_t>(event);
  p.requiredGraph = requiredGraph;
  return index;
}

void ReadyToScan(Run& run) {
  IndexPatterns(run.tables, run.patternIndex);
  StartAccounting(run.account, run.tables, run.settings.MaxIntervalHours);
}

CapturedRun::CapturedRun() { run.out = TempStream(); }

CapturedRun::~CapturedRun() {
  if (run.out != nullptr) std::fclose(run.out);
}

// Relies on the position being at the end of the stream, where ftell gives the size. Seeking back
// there lets later messages append, and C requires such a seek between reading and writing. Each
// call returns the text from the start.
std::string CapturedRun::Output() {
  std::fflush(run.out);
  long end = std::ftell(run.out);
  std::string text(static_cast<size_t>(end), '\0');
  std::rewind(run.out);
  size_t got = std::fread(text.data(), 1, text.size(), run.out);
  text.resize(got);
  std::fseek(run.out, 0, SEEK_END);
  return text;
}

}  // namespace quendrax::test
