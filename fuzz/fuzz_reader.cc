// Fuzz target: the line reader on its own, on plain and gzip files, against
// a plain reference of what it must hand out.
//
// Input: a header of six bytes, then the payload (missing bytes read as 0).
//   byte 0  bits 0-1 the kind (Text, Log, Configuration, Log), bit 2 the
//           file read as a pipe (length 0), bits 3-4 the vector unit (the
//           best one this processor has where it lacks that one), bit 5 the
//           line limit 255 (else 127), bit 6 an object limit, bit 7 the
//           payload gzipped (else the payload is the file);
//   byte 1  bits 0-3 the deflate level (0-9; above 9, 6), bit 4 two members
//           (the text parted in its middle), bits 5-7 the text as the
//           payload repeated 2^n times, for lines past every limit;
//   byte 2  the object limit, if any: 255, 300, 4096, 65536 by bits 0-1;
//           bit 2 lines taken by ReadLine (else ForEachLine);
//   byte 3  the damage to the gzip file: 0 none, 1 cut at the place, 2 the
//           byte at the place xor byte 4, 3 byte 4 appended; others none;
//   byte 5  the place, as a share of the file's length in 256ths.
// The reference: a gzip log (first bytes 1f 8b) is inflated by zlib in one
// go, member after member, up to its first fault; xz, zstd and bzip2 logs
// and UTF-16 configurations give nothing and a fault; the text then loses a
// leading byte-order mark, its CRs and Ctrl-Z bytes, and is cut into lines:
// an object line (first byte other than a blank or tab '{', with an object
// limit) keeps up to the limit before its line feed, and its line feed when
// that fits; every other line keeps the line limit, its line feed counted.
// Checks: every line's bytes and its zero, LastLineCut after each, the end
// for good, a fault exactly when the reference has one, and for a file read
// whole without a fault, the percentages after each 4096 bytes of the file
// (for gzip, those the inflater took), as the plain rules give them.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_util.h"
#include "input/line_reader.h"
#include "platform/file.h"

namespace quendrax {
namespace {

struct Expected {
  std::string text;    // bytes the lines come from, before the strip
  bool fault = false;  // the text ended before the file's end
  bool gzip = false;
};

std::string Deflate(const std::string& text, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    std::abort();
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The whole file inflated at once: every member in turn, until the file's
// end (no fault) or the first fault, the text before it kept.
Expected Inflated(const std::string& file) {
  Expected e;
  e.gzip = true;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) std::abort();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
  stream.avail_in = static_cast<uInt>(file.size());
  std::array<char, 16384> out;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    e.text.append(out.data(), out.size() - stream.avail_out);
    if (result == Z_STREAM_END) {
      if (stream.avail_in == 0) break;
      inflateReset(&stream);
      continue;
    }
    if (result == Z_OK) continue;
    // Z_BUF_ERROR with all input taken: the file ended inside a member.
    e.fault = true;
    break;
  }
  inflateEnd(&stream);
  return e;
}

bool StartsWith(const std::string& file, const char* bytes, size_t size) {
  return file.size() >= size && std::memcmp(file.data(), bytes, size) == 0;
}

Expected ExpectedOf(const std::string& file, InputKind kind) {
  if (kind == InputKind::Log) {
    if (StartsWith(file, "\x1f\x8b", 2)) return Inflated(file);
    const bool bzip2 = file.size() >= 10 && StartsWith(file, "BZh", 3) &&
                       file[3] >= '1' && file[3] <= '9' &&
                       std::memcmp(file.data() + 4, "1AY&SY", 6) == 0;
    if (StartsWith(file, "\xfd\x37\x7a\x58\x5a\x00", 6) ||
        StartsWith(file, "\x28\xb5\x2f\xfd", 4) || bzip2) {
      return {"", true, false};
    }
  }
  if (kind == InputKind::Configuration && fuzz::RefusedAsUtf16(file)) {
    return {"", true, false};
  }
  return {file, false, false};
}

struct Line {
  std::string bytes;
  bool cut = false;
};

std::vector<Line> LinesOf(const std::string& text, size_t lineLimit,
                          size_t objectLimit) {
  std::string kept;
  const size_t from =
      text.size() >= 3 && std::memcmp(text.data(), "\xef\xbb\xbf", 3) == 0 ? 3
                                                                           : 0;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\x1a') kept += text[i];
  }
  std::vector<Line> lines;
  for (size_t start = 0; start < kept.size();) {
    size_t end = kept.find('\n', start);
    const bool feed = end != std::string::npos;
    end = feed ? end + 1 : kept.size();
    const std::string whole = kept.substr(start, end - start);
    start = end;
    const size_t first = whole.find_first_not_of(" \t");
    const bool object =
        objectLimit > 0 && first != std::string::npos && whole[first] == '{';
    const size_t before = whole.size() - (feed ? 1 : 0);  // bytes before LF
    Line line;
    if (object) {
      line.cut = before > objectLimit;
      line.bytes = line.cut ? whole.substr(0, objectLimit) : whole;
    } else {
      line.cut = whole.size() > lineLimit;
      line.bytes = whole.substr(0, lineLimit);
    }
    lines.push_back(line);
  }
  return lines;
}

std::string ProgressOf(uint64_t length, const std::string& text, bool gzip) {
  std::string shown;
  for (uint64_t from = 0; from < length; from += BlockSize) {
    const uint64_t end = std::min<uint64_t>(from + BlockSize, length);
    // A plain block of nothing but CRs and Ctrl-Z shows nothing.
    if (!gzip && text.find_first_not_of(std::string("\r\x1a"), from) >= end) {
      continue;
    }
    shown +=
        fuzz::Format("\b\b\b%02u%%", static_cast<unsigned>(end * 100 / length));
  }
  return shown;
}

}  // namespace
}  // namespace quendrax

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quendrax;
  std::array<uint8_t, 6> head{};
  for (size_t i = 0; i < head.size() && i < size; ++i) head[i] = data[i];
  const std::string payload =
      size > head.size()
          ? std::string(reinterpret_cast<const char*>(data) + head.size(),
                        size - head.size())
          : std::string();
  constexpr std::array<InputKind, 4> Kinds = {InputKind::Text, InputKind::Log,
                                              InputKind::Configuration,
                                              InputKind::Log};
  constexpr std::array<int32_t, 4> ObjectLimits = {255, 300, 4096,
                                                   MaxObjectLineLength};
  const InputKind kind = Kinds[head[0] & 3];
  const bool pipe = (head[0] & 4) != 0;
  const VectorUnit unit =
      std::min(static_cast<VectorUnit>((head[0] >> 3) & 3), DetectVectorUnit());
  const int32_t lineLimit =
      (head[0] & 32) != 0 ? MaxLongLineLength : MaxLineLength;
  const int32_t objectLimit =
      (head[0] & 64) != 0 ? ObjectLimits[head[2] & 3] : 0;
  const bool byReadLine = (head[2] & 4) != 0;

  std::string file = payload;
  if ((head[0] & 128) != 0) {
    std::string text;
    for (int i = 0; i < (1 << (head[1] >> 5)); ++i) text += payload;
    const int level = (head[1] & 15) > 9 ? 6 : head[1] & 15;
    if ((head[1] & 16) != 0) {
      const size_t half = text.size() / 2;
      file = Deflate(text.substr(0, half), level) +
             Deflate(text.substr(half), level);
    } else {
      file = Deflate(text, level);
    }
    const size_t place = file.size() * head[5] / 256;
    if (head[3] == 1) file.resize(place);
    if (head[3] == 2 && place < file.size()) {
      file[place] = static_cast<char>(file[place] ^ head[4]);
    }
    if (head[3] == 3) file += static_cast<char>(head[4]);
  }

  const Expected expected = ExpectedOf(file, kind);
  const std::vector<Line> lines =
      LinesOf(expected.text, static_cast<size_t>(lineLimit),
              static_cast<size_t>(objectLimit));

  const std::string path = fuzz::ScratchDir() + "/input";
  fuzz::WriteBytes(path, file);
  InputFile input;
  FUZZ_CHECK(OpenForReading(path, input), "cannot open %s", path.c_str());
  if (pipe) input.length = 0;
  std::FILE* progress = std::tmpfile();
  FUZZ_CHECK(progress != nullptr, "no temporary file");
  static LineReader& reader = *new LineReader;  // buffers kept, as in a run
  StartInput(reader, input, /*showProgress=*/true, progress);
  SetInputKind(reader, kind);
  reader.unit = unit;
  if (lineLimit != MaxLineLength) SetLineLimit(reader, lineLimit);
  if (objectLimit != 0) SetObjectLineLimit(reader, objectLimit);
  size_t index = 0;
  auto take = [&](const char* line) {
    FUZZ_CHECK(index < lines.size(), "an extra line after %zu", index);
    const Line& want = lines[index++];
    FUZZ_CHECK(std::memcmp(line, want.bytes.data(), want.bytes.size()) == 0 &&
                   line[want.bytes.size()] == '\0',
               "line %zu differs (%zu bytes expected)", index,
               want.bytes.size());
    FUZZ_CHECK(LastLineCut(reader) == want.cut, "line %zu %s cut", index,
               want.cut ? "not" : "wrongly");
    volatile char spare = 0;  // the spare bytes are readable
    for (int32_t i = 1; i <= LineSlack; ++i) {
      spare = line[want.bytes.size() + static_cast<size_t>(i)];
    }
    (void)spare;
  };
  if (byReadLine) {
    while (const char* line = ReadLine(reader)) take(line);
  } else {
    ForEachLine(reader, take);
  }
  FUZZ_CHECK(index == lines.size(), "%zu lines of %zu", index, lines.size());
  FUZZ_CHECK(NextLine(reader) == nullptr && ReadLine(reader) == nullptr &&
                 !LastLineCut(reader),
             "a line after the end");
  EndInput(reader);
  CloseInput(input);
  const bool faulted = InputFault(reader) != nullptr;
  FUZZ_CHECK(faulted == expected.fault, "fault %s, the reference %s",
             faulted ? InputFault(reader) : "none",
             expected.fault ? "has one" : "none");
  if (!expected.fault && !pipe) {
    std::fflush(progress);
    std::string shown;
    std::rewind(progress);
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, progress)) > 0) {
      shown.append(block, got);
    }
    FUZZ_CHECK(shown == ProgressOf(file.size(), file, expected.gzip),
               "percentages differ for %zu bytes", file.size());
  }
  std::fclose(progress);
  return 0;
}
