// The buffered line reader through which every text file is read: blocks of
// 4096 bytes, carriage returns and Ctrl-Z removed, lines of at most 127
// characters (or, where the caller asks for it, 255), a UTF-8 byte-order
// mark skipped, and, for logs, a progress percentage on the console after
// every block, and gzip files inflated as they are read. Callers use only
// the operations below; the fields of LineReader are the reader's own, but
// for the two that tests set (`unit` and `readsBeforeFailure`).
//
//   StartInput(reader, file, /*showProgress=*/true, stdout);
//   SetInputKind(reader, InputKind::Log);      // gzip inflated, xz refused
//   SetLineLimit(reader, MaxLongLineLength);  // only for the longer lines
//   ForEachLine(reader, [&](const char* line) { Handle(line); });
//   EndInput(reader);  // then close the file
//   if (const char* reason = InputFault(reader)) Report(reason);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "input/block_scan.h"
#include "input/gzip_input.h"
#include "platform/file.h"

namespace quendrax {

// Characters kept of a line: MaxLineLength unless the caller sets a longer
// limit, up to MaxLongLineLength (see SetLineLimit).
inline constexpr int32_t MaxLineLength = 127;
inline constexpr int32_t MaxLongLineLength = 255;
// Bytes kept of a line whose first byte other than a blank or tab is '{' (a
// JSON object), in a run that asks (see SetObjectLineLimit).
inline constexpr int32_t MaxObjectLineLength = 65536;
// Spare bytes after LineBuffer's 256 (and after a line's zero wherever it
// lies), so that the matcher can compare the rest of a fragment from any
// place of a line in four whole 8-byte words.
inline constexpr int32_t LineSlack = 32;
// A regular file of known length is read this many bytes per system call;
// each 4096-byte block of it is then treated as if read on its own.
inline constexpr int32_t LargeReadSize = 16 * BlockSize;
// Bytes after the read buffer: a line's terminator, its spare bytes, and the
// whole 64-byte words that the block scan loads past a block's end.
inline constexpr int32_t ReadPadding = 64;

// What the reader makes of a file's first bytes, beyond a UTF-8 byte-order
// mark (EF BB BF), which it skips in every kind.
enum class InputKind : uint8_t {
  Text,           // as StartInput sets it: every other byte is text
  Log,            // gzip (1f 8b) inflated; xz, zstd and bzip2 refused
  Configuration,  // UTF-16 refused
};

// Where the next line begins: what NextLine's common case reads and moves.
// A line in place ends where the next one begins, and its terminating zero
// covers that byte, so the byte is kept in `saved` and put back first
// thing on the next call; `saved` always holds the true byte at `next`,
// so that the put-back needs no test.
struct LineCursor {
  char* next = nullptr;           // the next byte to hand out, in block
  const uint16_t* end = nullptr;  // the first entry of lineEnds not passed
  char* base = nullptr;           // block + blockStart, where entries count
  char saved = 0;                 // the true byte at `next`
};

// The reader holds pointers into itself: it is set up by StartInput, and
// never copied.
struct LineReader {
  InputFile* input = nullptr;  // attached by StartInput
  // The bytes of the last system read, each block stripped in place when
  // its turn comes; `ReadPadding` bytes after them for the scan and for a
  // line scanned in place. At a multiple of 64, as every block then is, so
  // that no 64-byte word of the scan straddles two cache lines.
  alignas(64) std::array<char, LargeReadSize + ReadPadding> block{};
  int32_t readSize = BlockSize;  // bytes asked for per system read
  int32_t got = 0;               // 0..readSize, bytes the last read gave
  int64_t readStart = 0;         // file position of block[0]
  int32_t blockStart = 0;        // offset of the current 4096-byte block
  int32_t fill = 0;              // end offset of its bytes kept after stripping
  // The next byte to hand out, at or past `fill` when the next block is
  // due, and the next of the current block's line ends (see LineEnds);
  // after the end of the input the list is empty.
  LineCursor cursor;
  LineEnds lineEnds{};
  bool endReached = false;           // the input has reported its end
  int readError = 0;                 // errno of a failed read; 0 for none
  const char* fault = nullptr;       // a fault of the bytes that ended it
  InputKind kind = InputKind::Text;  // what its first bytes may be
  bool atStart = true;               // the file's first read is due
  bool textStart = true;             // the first read of text is due
  // The inflater, allocated for the first gzip file and kept; while
  // `inflating`, reads of text come from it, and the percentage follows
  // the bytes of the file it has taken: `progressDone` of them are shown.
  GzipInputPtr gzip;
  bool inflating = false;
  int64_t progressDone = 0;
  bool ShowProgress = false;         // print the percentage after each block
  std::FILE* progressOut = nullptr;  // where the percentage goes
  bool flushProgress = false;        // flush it (only on a terminal)
  // Characters kept of a line: MaxLineLength..MaxLongLineLength.
  int32_t lineLimit = MaxLineLength;
  // Bytes kept of an object line before its line feed; 0 when object lines
  // are lines like any other.
  int32_t objectLimit = 0;
  // Where object lines are put together, and ReadLine's copy of one that
  // does not fit LineBuffer: objectCapacity bytes, allocated by
  // SetObjectLineLimit only, and kept for the next file.
  std::unique_ptr<char[]> objectBuffer;
  int32_t objectCapacity = 0;
  // The line handed out last lost bytes past its limit. While set, the
  // cursor's `end` points at `cutStop`, a 0 that sends the next request to
  // the slow path whatever it is; `resumeEnd` holds the true entry, which
  // the slow path puts back. So the inline path never has to clear it.
  bool lastCut = false;
  const uint16_t* resumeEnd = nullptr;
  uint16_t cutStop = 0;
  // Test seam: the block scan's unit, the processor's best as StartInput
  // sets it; a test may choose another after StartInput.
  VectorUnit unit = VectorUnit::Scalar;
  // The current line: at most lineLimit characters and a terminating zero;
  // what follows the zero is of no meaning.
  std::array<char, MaxLongLineLength + 1 + LineSlack> LineBuffer{};
  // Test seam: the number of 4096-byte block reads that succeed (the one
  // that finds the end included) before a read fails as a broken disk
  // would, with EIO; -1 never fails.
  int32_t readsBeforeFailure = -1;
};

// Attaches `file`; the first request reads a block. Reads and prints nothing.
// The file's kind is InputKind::Text (see SetInputKind).
// The line limit is MaxLineLength again, whatever it was for the last file.
// With `showProgress`, every 4096-byte block of the file that keeps a byte
// once its CRs and Ctrl-Z are gone prints, when it is read, three
// backspaces and the share of the file's bytes read so far (CRs included)
// in whole percent, truncated, of at least two digits, then '%' ("\b\b\b07%")
// to `progressOut`, flushed there when it is a terminal. A file whose length
// reads as 0 (a pipe) shows 00 after every block.
void StartInput(LineReader& reader, InputFile& file, bool showProgress,
                std::FILE* progressOut);

// Keeps up to `limit` characters of each line from the next request on,
// MaxLineLength <= limit <= MaxLongLineLength; called after StartInput, as
// StartInput sets MaxLineLength. The longer limit costs nothing for the
// lines of at most 127 characters; a longer line that lies wholly inside a
// block is still handed out in place.
void SetLineLimit(LineReader& reader, int32_t limit);

// Sets what the file's first bytes may be; called after StartInput, before
// the first request. At its first read the reader looks at them (reading on
// a little where a pipe gave fewer than tell them apart):
// - EF BB BF, a UTF-8 byte-order mark, is skipped in every kind: it is no
//   part of the first line, and its bytes count for the percentage;
// - in a Log, 1f 8b starts gzip data: the file is inflated as it is read,
//   member after member, the mark then looked for at the start of the
//   text; the percentage is printed, exactly as for a plain file of the
//   file's length, after each 4096 bytes of the file the inflater has
//   taken and after its last bytes (none for bytes it never took, after a
//   fault), and never per block of text. A fault
//   of the data ends the text where it lies (a line cut short is a last
//   line without a line feed), and InputFault names it;
// - in a Log, the magic bytes of xz (FD 37 7A 58 5A 00), zstd (28 B5 2F FD)
//   and bzip2 ("BZh", a digit 1 to 9, 31 41 59 26 53 59) end it at once,
//   with InputFault "compressed with xz" (zstd, bzip2);
// - in a Configuration, UTF-16 (FF FE, a byte, 00; or FE FF 00; or a file
//   that ends inside those after their first two bytes, such as FF FE
//   alone, an empty UTF-16 file) ends
//   it at once, with InputFault "UTF-16 text, save it as ANSI or UTF-8".
void SetInputKind(LineReader& reader, InputKind kind);

// From the next request on, a line whose first byte other than a blank or
// tab is '{' keeps up to `limit` bytes before its line feed (0: off, as
// StartInput sets it; else MaxLongLineLength <= limit <=
// MaxObjectLineLength), and its line feed when it fits; every other line
// keeps the line limit. A longer object line is cut to `limit` bytes and
// its rest, its line feed included, is read and dropped. The first call
// with a limit allocates the buffer in which such lines are put together
// (limit + 2 + LineSlack bytes), which later files reuse. Lines of at most
// 127 characters, and every line of a run that never calls this, are read
// as fast as without it.
void SetObjectLineLimit(LineReader& reader, int32_t limit);

// True when the line handed out last (by NextLine, ForEachLine, where `use`
// may ask it, or ReadLine) was longer than the limit that applied to it and
// lost its rest: for an ordinary line, whose limit counts its line feed,
// also one that lost no more than its line feed. False after the end.
bool LastLineCut(const LineReader& reader);

// Detaches the input (the caller closes the file). Returns the errno of the
// block read that failed and so ended the input, or 0 when it ended at its
// end (or was never read to the end).
int EndInput(LineReader& reader);

// Why the last input ended before its end, as the reason of a "Can't read"
// message: the system's words for a failed read, a fault of its bytes (see
// SetInputKind), or nullptr when it ended at its end. Valid after EndInput
// too, until the next StartInput.
const char* InputFault(const LineReader& reader);

// Makes what was printed to the progress stream visible at once, when that
// stream is a terminal; writes nothing otherwise.
void FlushProgress(LineReader& reader);

// The next line, zero-terminated: up to and including its line feed, cut to
// the line limit, 127 characters unless SetLineLimit set more. A line that
// is cut loses the rest, its line feed included, which is read and dropped:
// so a line of exactly the limit's characters and its line feed is handed
// out without the line feed. A last line without a line feed is a line too.
// It lies in LineBuffer (an object line, see SetObjectLineLimit, in the
// reader's object buffer) or, when it lies wholly inside one block, in the
// block itself; either way at least LineSlack readable bytes follow its
// terminating zero, whatever they hold. It stays valid until the next call
// on the reader, and must not be written to. nullptr when the input has no
// characters left (or a read failed), and again on every later call until
// the next StartInput.
inline const char* NextLine(LineReader& reader);

// Hands every line that is left, as NextLine gives them, to `use` in order
// (called as use(line) with a const char*), up to the end of the input. A
// line stays valid while `use` runs, and `use` makes no call on the reader
// but LastLineCut.
// The loop over a log's lines: it holds the reader's cursor in a local, so
// that the compiler keeps it in registers across `use` (a lambda, compiled
// into the loop) instead of loading and storing the reader's fields once
// per line.
template <typename Use>
inline void ForEachLine(LineReader& reader, Use&& use);

// The next line as NextLine gives it, but always in a buffer of the
// reader's own: LineBuffer, or for an object line of more than
// MaxLongLineLength bytes the object buffer; copied there when it lay in the
// block, with the same spare bytes after it. nullptr as NextLine.
const char* ReadLine(LineReader& reader);

// ForEachLine's step: NextLine with the reader's cursor in `cursor`, the
// loop's local copy of reader.cursor, which the slow path stores back and
// reloads around its call.
inline const char* NextLine(LineReader& reader, LineCursor& cursor);

// NextLine for every line but the common one (see NextLine below), on
// reader.cursor.
const char* NextLineSlow(LineReader& reader);

// Nearly every line is a whole line of the current block of at most 127
// characters that ends at the next entry of its list: it is handed out in
// place in a few instructions, inline in the caller's loop, as it is taken
// once per line of every log. Everything else (a cut line, a line across
// blocks, the block's or the input's end, where the list's closing 0 makes
// the length test fail, the line after a cut one, where `cutStop` does)
// goes to NextLineSlow, and so does a line of 128
// characters or more (its line feed counted) under a longer limit: the
// bound here stays the constant 127, which every limit allows, so that the
// test costs no load of the limit.
inline const char* NextLine(LineReader& reader, LineCursor& cursor) {
  char* start = cursor.next;
  *start = cursor.saved;
  char* end = cursor.base + *cursor.end;
  const ptrdiff_t length = end - start;
  // One unsigned compare for 1 <= length <= 127, line feed included.
  if (static_cast<size_t>(length - 1) < size_t{MaxLineLength}) {
    ++cursor.end;
    cursor.next = end;
    cursor.saved = *end;
    *end = '\0';
    return start;
  }
  reader.cursor = cursor;
  const char* line = NextLineSlow(reader);
  cursor = reader.cursor;
  return line;
}

inline const char* NextLine(LineReader& reader) {
  return NextLine(reader, reader.cursor);
}

template <typename Use>
inline void ForEachLine(LineReader& reader, Use&& use) {
  LineCursor cursor = reader.cursor;
  while (const char* line = NextLine(reader, cursor)) use(line);
  reader.cursor = cursor;
}

}  // namespace quendrax
