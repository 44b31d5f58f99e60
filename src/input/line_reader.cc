// The line reader hands out lines, not bytes. A regular file of known length
// is read 64 KiB per system call, and each 4096-byte block of such a read is
// then stripped, scanned and reported exactly as a read of 4096 bytes would
// be: its own percentage, and none for a block that keeps no byte. One pass
// over a block finds its line feeds, carriage returns and Ctrl-Z bytes,
// with vector compares where the processor has them; only a block that holds
// a CR or Ctrl-Z is compacted. Lines are then found from the block's bitmap
// of line feeds, and a line that lies wholly inside one block is handed out
// in place, so that most lines are neither searched byte by byte nor copied.
// The lines, cuts and percentages are exactly those of reading byte by byte.
// The line limit is read only on the slow path: the inline one keeps its
// constant bound of 127, so a run that keeps longer lines pays for them only
// on the lines that are longer; object lines (see SetObjectLineLimit) take
// a slow path of their own, so a run without them never passes their tests.

#include "input/line_reader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace quendrax {

namespace {

void PrintProgress(LineReader& reader, int64_t position) {
  const InputFile& input = *reader.input;
  // An input whose length reads as 0 but which delivers bytes (a pipe,
  // /dev/stdin, a /proc file) has no known length: it shows 00 until the
  // driver's closing 100%.
  uint64_t percent = 0;
  if (input.length > 0) {
    percent = static_cast<uint64_t>(position) * 100 /
              static_cast<uint64_t>(input.length);
  }
  // Three backspaces, the percentage in at least two digits and a percent
  // sign, as "\b\b\b%02u%%" would print them, but without the format
  // interpreter, which cost more than the rest of a block's bookkeeping.
  char text[3 + 20 + 2];
  char* end = text + sizeof text - 1;
  *end = '\0';
  char* p = end;
  *--p = '%';
  do {
    *--p = static_cast<char>('0' + percent % 10);
    percent /= 10;
  } while (percent != 0);
  if (end - p < 3) *--p = '0';  // at least two digits
  for (int i = 0; i < 3; ++i) *--p = '\b';
  std::fputs(p, reader.progressOut);
  FlushProgress(reader);
}

// The offset of the next byte to hand out.
int32_t Pos(const LineReader& reader) {
  return static_cast<int32_t>(reader.cursor.next - reader.block.data());
}

// Puts the cursor at `offset`, the line ends' list at its start.
void PlaceCursor(LineReader& reader, int32_t offset) {
  LineCursor& cursor = reader.cursor;
  cursor.base = reader.block.data() + reader.blockStart;
  cursor.next = reader.block.data() + offset;
  cursor.end = reader.lineEnds.data();
  cursor.saved = *cursor.next;
}

void MarkEnd(LineReader& reader) {
  reader.endReached = true;
  reader.got = 0;
  reader.blockStart = 0;
  reader.fill = 0;
  reader.lineEnds[0] = 0;
  PlaceCursor(reader, 0);
}

// Puts back the byte that the terminator of a line in place covers.
void RestoreSaved(LineReader& reader) {
  *reader.cursor.next = reader.cursor.saved;
}

// Moves on to the next 4096-byte block that keeps at least one byte: the
// next one of the last read, or the first of a new read. False at the end
// of the input or when a read fails; nothing of an earlier block remains
// then.
bool NextBlock(LineReader& reader) {
  for (;;) {
    if (reader.readsBeforeFailure == 0) {
      reader.readError = EIO;
      MarkEnd(reader);
      return false;
    }
    if (reader.blockStart + BlockSize < reader.got) {
      reader.blockStart += BlockSize;
    } else {
      // A short read (the file's end, or a file that grows or shrinks while
      // read) ends its last block there, as a 4096-byte read at that moment
      // would; the next read starts a new run of blocks where it stopped.
      const int64_t got = ReadBlock(*reader.input, reader.block.data(),
                                    static_cast<size_t>(reader.readSize));
      if (got < 0) reader.readError = errno != 0 ? errno : EIO;
      if (got <= 0) {
        // The read that finds the end succeeds too, as far as the seam
        // counts.
        if (got == 0 && reader.readsBeforeFailure > 0) {
          --reader.readsBeforeFailure;
        }
        MarkEnd(reader);
        return false;
      }
      reader.got = static_cast<int32_t>(got);
      reader.readStart = reader.input->position - got;
      reader.blockStart = 0;
    }
    if (reader.readsBeforeFailure > 0) --reader.readsBeforeFailure;
    const int32_t end = std::min(reader.blockStart + BlockSize, reader.got);
    const int32_t kept =
        PrepareBlock(reader.unit, reader.block.data() + reader.blockStart,
                     end - reader.blockStart, reader.lineEnds);
    if (kept == 0) continue;  // a block of nothing but CRs: read on
    reader.fill = reader.blockStart + kept;
    PlaceCursor(reader, reader.blockStart);
    if (reader.ShowProgress) PrintProgress(reader, reader.readStart + end);
    return true;
  }
}

// The offset of the next line feed of the block, which counts as passed,
// or -1 at the end of its list. One step along the list: a line's end
// depends on the last one's by an increment, not by a search. The cursor
// stands where the last entry passed ended (or at the block's start), so
// the next entry lies after it.
int32_t TakeNextFeed(LineReader& reader) {
  const int32_t end = *reader.cursor.end;
  // The common case inside the test: written the other way round, GCC 12
  // kept the cursor's saved byte on the stack in the driver's loop, 1 %
  // slower on logs of short lines.
  if (end != 0) {
    assert(reader.blockStart + end > Pos(reader));
    ++reader.cursor.end;
    return reader.blockStart + end - 1;
  }
  return -1;  // the list's end
}

// Hands out `line` (in LineBuffer, the object buffer or in place) and
// notes whether it lost bytes: a cut line sends the next request to the
// slow path, which clears the mark (see LineReader::lastCut).
const char* HandOut(LineReader& reader, const char* line, bool cut) {
  if (cut) {
    reader.lastCut = true;
    reader.resumeEnd = reader.cursor.end;
    reader.cursor.end = &reader.cutStop;
  }
  return line;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// NextLineSlow in a run with an object limit: a line is put together in the
// object buffer, up to the object limit and its line feed, until its first
// byte other than a blank or tab shows what it is; a line that is no object
// then keeps the line limit and moves to LineBuffer.
const char* NextLineOfObjectRun(LineReader& reader) {
  LineCursor& cursor = reader.cursor;
  char* line = reader.objectBuffer.get();
  enum class Kind : uint8_t { Open, Ordinary, Object };
  Kind kind = Kind::Open;
  int32_t capacity = reader.objectLimit + 1;  // the line feed counted
  int32_t length = 0;
  bool cut = false;
  for (;;) {
    if (reader.endReached ||
        (Pos(reader) >= reader.fill && !NextBlock(reader))) {
      if (length == 0) return nullptr;
      break;
    }
    const int32_t feed = TakeNextFeed(reader);
    const int32_t taken = (feed >= 0 ? feed + 1 : reader.fill) - Pos(reader);
    char* start = cursor.next;
    if (kind == Kind::Open) {
      int32_t i = 0;
      while (i < taken && IsBlank(start[i])) ++i;
      if (i < taken) {
        kind = start[i] == '{' ? Kind::Object : Kind::Ordinary;
        if (kind == Kind::Ordinary) {
          capacity = reader.lineLimit;
          if (length > capacity) {
            length = capacity;
            cut = true;
          }
        }
      }
    }
    const int32_t kept = std::min(taken, capacity - length);
    if (kept < taken) cut = true;
    cursor.next += taken;
    if (feed >= 0 && length == 0 && kept == taken) {
      // Whole in this block, and within its limit: in place, as in
      // NextLineSlow.
      cursor.saved = *cursor.next;
      *cursor.next = '\0';
      return start;
    }
    std::memcpy(line + length, start, static_cast<size_t>(kept));
    length += kept;
    if (feed >= 0) {
      cursor.saved = *cursor.next;
      break;
    }
  }
  if (kind == Kind::Object) {
    // The capacity let one byte more than the limit in, so that a line of
    // exactly the limit keeps its line feed; any other byte there is cut.
    if (length > reader.objectLimit && line[length - 1] != '\n') {
      length = reader.objectLimit;
      cut = true;
    }
    line[length] = '\0';
    return HandOut(reader, line, cut);
  }
  // A line of blanks to the input's end is no object either.
  if (length > reader.lineLimit) {
    length = reader.lineLimit;
    cut = true;
  }
  char* ordinary = reader.LineBuffer.data();
  std::memcpy(ordinary, line, static_cast<size_t>(length));
  ordinary[length] = '\0';
  return HandOut(reader, ordinary, cut);
}

}  // namespace

void StartInput(LineReader& reader, InputFile& file, bool showProgress,
                std::FILE* progressOut) {
  static const VectorUnit Detected = DetectVectorUnit();
  reader.input = &file;
  // Only a regular file of known length reads ahead: a pipe, a device or a
  // file whose length reads as 0 hands out what one 4096-byte read gives,
  // which may be less than a block without being the end.
  reader.readSize = file.length > 0 ? LargeReadSize : BlockSize;
  reader.got = 0;
  reader.readStart = 0;
  reader.blockStart = 0;
  reader.fill = 0;
  reader.endReached = false;
  reader.readError = 0;
  reader.ShowProgress = showProgress;
  reader.progressOut = progressOut;
  reader.flushProgress = showProgress && IsTerminal(progressOut);
  reader.lineLimit = MaxLineLength;
  reader.objectLimit = 0;
  reader.lastCut = false;
  reader.unit = Detected;
  reader.lineEnds[0] = 0;
  PlaceCursor(reader, 0);
  reader.LineBuffer[0] = '\0';
}

void SetLineLimit(LineReader& reader, int32_t limit) {
  assert(limit >= MaxLineLength && limit <= MaxLongLineLength);
  reader.lineLimit = limit;
}

void SetObjectLineLimit(LineReader& reader, int32_t limit) {
  assert(limit == 0 ||
         (limit >= MaxLongLineLength && limit <= MaxObjectLineLength));
  const int32_t capacity = limit + 2 + LineSlack;
  if (limit > 0 && reader.objectCapacity < capacity) {
    reader.objectBuffer = std::make_unique_for_overwrite<char[]>(
        static_cast<size_t>(capacity));
    reader.objectCapacity = capacity;
  }
  reader.objectLimit = limit;
}

bool LastLineCut(const LineReader& reader) { return reader.lastCut; }

int EndInput(LineReader& reader) {
  RestoreSaved(reader);
  reader.lastCut = false;
  MarkEnd(reader);
  reader.input = nullptr;
  reader.LineBuffer[0] = '\0';
  return reader.readError;
}

void FlushProgress(LineReader& reader) {
  if (reader.flushProgress) std::fflush(reader.progressOut);
}

const char* NextLineSlow(LineReader& reader) {
  RestoreSaved(reader);
  LineCursor& cursor = reader.cursor;
  if (reader.lastCut) {
    reader.lastCut = false;
    cursor.end = reader.resumeEnd;
  }
  if (reader.objectLimit != 0) return NextLineOfObjectRun(reader);
  char* line = reader.LineBuffer.data();
  int32_t length = 0;
  bool cut = false;
  for (;;) {
    if (reader.endReached ||
        (Pos(reader) >= reader.fill && !NextBlock(reader))) {
      line[length] = '\0';
      return length > 0 ? HandOut(reader, line, cut) : nullptr;
    }
    const int32_t feed = TakeNextFeed(reader);
    const int32_t taken = (feed >= 0 ? feed + 1 : reader.fill) - Pos(reader);
    // Characters past the limit are read and dropped, the line feed too.
    const int32_t kept = std::min(taken, reader.lineLimit - length);
    if (kept < taken) cut = true;
    char* start = cursor.next;
    cursor.next += taken;
    if (feed >= 0 && length == 0 && kept == taken) {
      // The whole line lies in this block and is not cut (a line of 128
      // characters or more under a longer limit among them, which the
      // inline path leaves here for its length): end it in place, where
      // the next one begins. The byte under its terminator lies
      // inside the buffer (at worst in its padding) and is put back on the
      // next call; the padding gives the spare bytes.
      cursor.saved = *cursor.next;
      *cursor.next = '\0';
      return start;
    }
    std::memcpy(line + length, start, static_cast<size_t>(kept));
    length += kept;
    assert(length <= reader.lineLimit);
    if (feed >= 0) {
      cursor.saved = *cursor.next;
      line[length] = '\0';
      return HandOut(reader, line, cut);
    }
  }
}

const char* ReadLine(LineReader& reader) {
  const char* line = NextLine(reader);
  if (line == nullptr) return nullptr;
  if (line == reader.LineBuffer.data() || line == reader.objectBuffer.get()) {
    return line;
  }
  // A line in place ends where the cursor stands; only an object line runs
  // longer than LineBuffer holds.
  const size_t size = static_cast<size_t>(reader.cursor.next - line) + 1;
  char* copy = size <= size_t{MaxLongLineLength} + 1
                   ? reader.LineBuffer.data()
                   : reader.objectBuffer.get();
  std::memcpy(copy, line, size);
  return copy;
}

}  // namespace quendrax
