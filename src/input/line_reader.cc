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

// Which kinds look for a signature, as bits of (1 << InputKind).
constexpr uint8_t EveryKind = 0x7;
constexpr uint8_t LogOnly = 1 << static_cast<int>(InputKind::Log);
constexpr uint8_t ConfigurationOnly =
    1 << static_cast<int>(InputKind::Configuration);

enum class FirstBytes : uint8_t { Mark, Gzip, Refused };

// The first bytes of a file that the reader does not take as text as they
// stand. A pattern's byte counts as `shape` says: 'b' as written, '.' any
// byte, 'd' a digit 1 to 9.
struct Signature {
  const char* bytes;
  const char* shape;  // one letter per byte of `bytes`
  uint8_t kinds;      // the kinds that look for it
  FirstBytes what;
  const char* reason;  // InputFault of a refused file
  // A file that ends inside the pattern, after at least this many bytes of
  // it, matches (0: none does).
  int32_t shortFrom;
};
constexpr const char* Utf16Reason = "UTF-16 text, save it as ANSI or UTF-8";
const Signature Signatures[] = {
    {"\xef\xbb\xbf", "bbb", EveryKind, FirstBytes::Mark, nullptr, 0},
    {"\x1f\x8b", "bb", LogOnly, FirstBytes::Gzip, nullptr, 0},
    {"\xfd\x37\x7a\x58\x5a\x00", "bbbbbb", LogOnly, FirstBytes::Refused,
     "compressed with xz", 0},
    {"\x28\xb5\x2f\xfd", "bbbb", LogOnly, FirstBytes::Refused,
     "compressed with zstd", 0},
    {"BZh01AY&SY", "bbbdbbbbbb", LogOnly, FirstBytes::Refused,
     "compressed with bzip2", 0},
    // UTF-16's own byte-order mark alone is what an editor saves for an
    // empty file.
    {"\xff\xfe.\0", "bb.b", ConfigurationOnly, FirstBytes::Refused, Utf16Reason,
     2},
    {"\xfe\xff\0", "bbb", ConfigurationOnly, FirstBytes::Refused, Utf16Reason,
     2},
};

enum class Fit : uint8_t { No, Prefix, Whole };

// How the `size` bytes at `data` fit the signature: not at all, as a
// beginning of it (fewer bytes than it has), or whole.
Fit FitOf(const Signature& signature, const char* data, int64_t size) {
  const int64_t length = static_cast<int64_t>(std::strlen(signature.shape));
  for (int64_t i = 0; i < length && i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    const char shape = signature.shape[i];
    const bool fits =
        shape == '.' || (shape == 'd' && c >= '1' && c <= '9') ||
        (shape == 'b' && c == static_cast<unsigned char>(signature.bytes[i]));
    if (!fits) return Fit::No;
  }
  return size < length ? Fit::Prefix : Fit::Whole;
}

// The signature that the `size` bytes at `data` show for `kind`, or nullptr;
// with `more`, true when more bytes could still make one fit.
const Signature* SignatureOf(InputKind kind, const char* data, int64_t size,
                             bool& more) {
  more = false;
  const Signature* found = nullptr;
  for (const Signature& signature : Signatures) {
    if ((signature.kinds & (1 << static_cast<int>(kind))) == 0) continue;
    const Fit fit = FitOf(signature, data, size);
    if (fit == Fit::Prefix) more = true;
    if (found == nullptr &&
        (fit == Fit::Whole || (fit == Fit::Prefix && signature.shortFrom > 0 &&
                               size >= signature.shortFrom))) {
      found = &signature;
    }
  }
  return found;
}

// The percentages due for the bytes of a gzip file that the inflater has
// taken: one per 4096, and one for the last bytes, once they are taken (as
// the file's length or the read of its end shows).
void PrintTakenProgress(LineReader& reader) {
  if (!reader.ShowProgress) return;
  const GzipStatus& status = GzipStatusOf(*reader.gzip);
  while (reader.progressDone + BlockSize <= status.taken) {
    reader.progressDone += BlockSize;
    PrintProgress(reader, reader.progressDone);
  }
  const bool allTaken =
      status.fileEnded || status.taken == reader.input->length;
  if (allTaken && status.taken > reader.progressDone) {
    reader.progressDone = status.taken;
    PrintProgress(reader, reader.progressDone);
  }
}

// Sets up the inflater for the file, whose `size` bytes read so far lie in
// the block. False, with the fault set, when memory runs out.
bool StartInflating(LineReader& reader, int64_t size) {
  if (reader.gzip == nullptr) reader.gzip = NewGzipInput();
  if (reader.gzip == nullptr ||
      !StartGzip(*reader.gzip, *reader.input, reader.block.data(),
                 static_cast<int32_t>(size), reader.readSize)) {
    reader.fault = "out of memory";
    return false;
  }
  reader.inflating = true;
  // Text comes in whole reads now, from a pipe too.
  reader.readSize = LargeReadSize;
  return true;
}

// ReadText for the file's first read and for a gzip file's reads. Kept out
// of the driver's loop, into which the reader's slow path is compiled: in
// it, this code cost a plain log 4 % of its time.
[[gnu::noinline]] int64_t ReadTextSlow(LineReader& reader) {
  char* data = reader.block.data();
  if (reader.inflating) {
    const int32_t got = Inflate(*reader.gzip, data, reader.readSize);
    PrintTakenProgress(reader);
    if (got == 0) {
      const GzipStatus& status = GzipStatusOf(*reader.gzip);
      if (status.readError != 0) {
        errno = status.readError;
        return -1;
      }
      reader.fault = status.fault;
    }
    return got;
  }
  int64_t got =
      ReadBlock(*reader.input, data, static_cast<size_t>(reader.readSize));
  reader.atStart = false;
  // A pipe may give fewer bytes than tell a signature: read on while they
  // are the beginning of one, into the same read.
  bool more = false;
  const Signature* signature = nullptr;
  while (got > 0) {
    signature = SignatureOf(reader.kind, data, got, more);
    if (!more || got >= reader.readSize) break;
    const int64_t next = ReadBlock(*reader.input, data + got,
                                   static_cast<size_t>(reader.readSize - got));
    if (next < 0) return -1;
    if (next == 0) break;
    got += next;
  }
  if (got <= 0 || signature == nullptr) return got;
  switch (signature->what) {
    case FirstBytes::Mark:
      return got;  // skipped as the text's first block is placed
    case FirstBytes::Gzip:
      if (!StartInflating(reader, got)) return 0;
      return ReadTextSlow(reader);
    case FirstBytes::Refused:
      break;
  }
  reader.fault = signature->reason;
  return 0;
}

// The next read of text into the block: the file's bytes as stored or, for
// a gzip file, inflated. As ReadBlock: the count, 0 at the end (also when
// the first bytes refuse the file, or at a fault of the data; reader.fault
// says why), -1 when a read failed (errno set).
int64_t ReadText(LineReader& reader) {
  if (reader.atStart || reader.inflating) return ReadTextSlow(reader);
  return ReadBlock(*reader.input, reader.block.data(),
                   static_cast<size_t>(reader.readSize));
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
      const int64_t got = ReadText(reader);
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
    // The text's byte-order mark, its first three bytes, is passed over: no
    // CR or Ctrl-Z among them moves it in the strip.
    int32_t skip = 0;
    if (reader.textStart) {
      reader.textStart = false;
      if (end >= 3 &&
          std::memcmp(reader.block.data(), "\xef\xbb\xbf", 3) == 0) {
        skip = 3;
      }
    }
    const int32_t kept =
        PrepareBlock(reader.unit, reader.block.data() + reader.blockStart,
                     end - reader.blockStart, reader.lineEnds);
    if (kept == 0) continue;  // a block of nothing but CRs: read on
    reader.fill = reader.blockStart + kept;
    PlaceCursor(reader, reader.blockStart + skip);
    if (reader.ShowProgress && !reader.inflating) {
      PrintProgress(reader, reader.readStart + end);
    }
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
// then keeps the line limit and moves to LineBuffer. Not compiled into the
// driver's loop, which runs without it for every other log.
[[gnu::noinline]] const char* NextLineOfObjectRun(LineReader& reader) {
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
  reader.fault = nullptr;
  reader.kind = InputKind::Text;
  reader.atStart = true;
  reader.textStart = true;
  reader.inflating = false;
  reader.progressDone = 0;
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

void SetInputKind(LineReader& reader, InputKind kind) {
  assert(reader.atStart);
  reader.kind = kind;
}

const char* InputFault(const LineReader& reader) {
  if (reader.readError != 0) return ErrorText(reader.readError);
  return reader.fault;
}

void SetObjectLineLimit(LineReader& reader, int32_t limit) {
  assert(limit == 0 ||
         (limit >= MaxLongLineLength && limit <= MaxObjectLineLength));
  const int32_t capacity = limit + 2 + LineSlack;
  if (limit > 0 && reader.objectCapacity < capacity) {
    reader.objectBuffer =
        std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
    reader.objectCapacity = capacity;
  }
  reader.objectLimit = limit;
}

bool LastLineCut(const LineReader& reader) { return reader.lastCut; }

int EndInput(LineReader& reader) {
  RestoreSaved(reader);
  reader.lastCut = false;
  reader.inflating = false;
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
