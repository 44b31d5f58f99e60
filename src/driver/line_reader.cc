// The line reader hands out lines, not bytes: it finds each line feed with
// memchr and copies the line into LineBuffer in one piece. The lines, cuts
// and percentages are exactly those of reading byte by byte (NextByte).

#include "driver/line_reader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace quendrax {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char CtrlZ = '\x1a';

void PrintProgress(LineReader& reader) {
  const InputFile& input = *reader.input;
  // An input whose length reads as 0 but which delivers bytes (a pipe,
  // /dev/stdin, a /proc file) has no known length: it shows 00 until the
  // driver's closing 100%.
  uint64_t percent = 0;
  if (input.length > 0) {
    percent = static_cast<uint64_t>(input.position) * 100 /
              static_cast<uint64_t>(input.length);
  }
  std::fprintf(reader.progressOut, "\b\b\b%02" PRIu64 "%%", percent);
  FlushProgress(reader);
}

// The next carriage return or Ctrl-Z at or after `from`, or `end`.
const char* NextStripped(const char* from, const char* end, char which) {
  const void* found = std::memchr(from, which, static_cast<size_t>(end - from));
  return found != nullptr ? static_cast<const char*>(found) : end;
}

// Removes carriage returns and Ctrl-Z bytes in place; returns the count kept.
// Most blocks have neither, or a CR per line: the text between them moves
// in pieces, not byte by byte.
int32_t StripBlock(char* data, int32_t size) {
  const char* end = data + size;
  const char* nextReturn = NextStripped(data, end, CarriageReturn);
  const char* nextCtrlZ = NextStripped(data, end, CtrlZ);
  const char* in = data;
  char* out = data;
  for (;;) {
    const char* stop = std::min(nextReturn, nextCtrlZ);
    const size_t kept = static_cast<size_t>(stop - in);
    if (out != in) std::memmove(out, in, kept);
    out += kept;
    if (stop == end) break;
    in = stop + 1;
    if (stop == nextReturn) nextReturn = NextStripped(in, end, CarriageReturn);
    if (stop == nextCtrlZ) nextCtrlZ = NextStripped(in, end, CtrlZ);
  }
  return static_cast<int32_t>(out - data);
}

void MarkEnd(LineReader& reader) {
  reader.endReached = true;
  reader.fill = 0;
  reader.pos = BlockSize;
}

// Reads blocks until one keeps at least one byte. False at the end of the
// input or when a read fails; nothing of an earlier block remains then.
bool Refill(LineReader& reader) {
  for (;;) {
    if (reader.readsBeforeFailure == 0) {
      reader.readError = EIO;
      MarkEnd(reader);
      return false;
    }
    int64_t got = ReadBlock(*reader.input, reader.block.data(), BlockSize);
    if (got < 0) reader.readError = errno != 0 ? errno : EIO;
    if (got <= 0) {
      // The read that finds the end succeeds too, as far as the seam counts.
      if (got == 0 && reader.readsBeforeFailure > 0) {
        --reader.readsBeforeFailure;
      }
      MarkEnd(reader);
      return false;
    }
    if (reader.readsBeforeFailure > 0) --reader.readsBeforeFailure;
    int32_t kept = StripBlock(reader.block.data(), static_cast<int32_t>(got));
    if (kept == 0) continue;  // a block of nothing but CRs: read on
    reader.fill = kept;
    reader.pos = 0;
    if (reader.ShowProgress) PrintProgress(reader);
    return true;
  }
}

}  // namespace

void StartInput(LineReader& reader, InputFile& file, bool showProgress,
                std::FILE* progressOut) {
  reader.input = &file;
  reader.fill = 0;
  reader.pos = BlockSize;
  reader.endReached = false;
  reader.readError = 0;
  reader.ShowProgress = showProgress;
  reader.progressOut = progressOut;
  reader.flushProgress = showProgress && IsTerminal(progressOut);
  reader.LineBuffer[0] = '\0';
}

int EndInput(LineReader& reader) {
  MarkEnd(reader);
  reader.input = nullptr;
  reader.LineBuffer[0] = '\0';
  return reader.readError;
}

void FlushProgress(LineReader& reader) {
  if (reader.flushProgress) std::fflush(reader.progressOut);
}

int32_t NextByte(LineReader& reader) {
  if (reader.endReached) return -1;
  if (reader.pos >= reader.fill && !Refill(reader)) return -1;
  return static_cast<unsigned char>(
      reader.block[static_cast<size_t>(reader.pos++)]);
}

bool ReadLine(LineReader& reader) {
  char* line = reader.LineBuffer.data();
  int32_t length = 0;
  for (;;) {
    if (reader.endReached || (reader.pos >= reader.fill && !Refill(reader))) {
      line[length] = '\0';
      return length > 0;
    }
    const char* start = reader.block.data() + reader.pos;
    const int32_t available = reader.fill - reader.pos;
    const char* feed = static_cast<const char*>(
        std::memchr(start, '\n', static_cast<size_t>(available)));
    const int32_t taken =
        feed != nullptr ? static_cast<int32_t>(feed - start) + 1 : available;
    // Characters past the 127th are read and dropped, the line feed too.
    const int32_t kept = std::min(taken, MaxLineLength - length);
    std::memcpy(line + length, start, static_cast<size_t>(kept));
    length += kept;
    reader.pos += taken;
    assert(length <= MaxLineLength);
    if (feed != nullptr) {
      line[length] = '\0';
      return true;
    }
  }
}

}  // namespace quendrax
