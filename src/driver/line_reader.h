// The buffered line reader through which every text file is read: blocks of
// 4096 bytes, carriage returns and Ctrl-Z removed, lines of at most 127
// characters assembled in LineBuffer, and, for logs, a progress percentage
// on the console after every block.
//
//   StartInput(reader, file, /*showProgress=*/true, stdout);
//   while (ReadLine(reader)) ScanLogLine(run, reader.LineBuffer.data());
//   if (int error = EndInput(reader)) ... the read failed part-way
//
// A block read that fails ends the input as its end would, with nothing of
// the failed read handed out; the error is kept for the caller to report.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/file.h"

namespace quendrax {

inline constexpr int32_t BlockSize = 4096;
inline constexpr int32_t MaxLineLength = 127;  // characters kept of a line
// Spare bytes after LineBuffer's 128: every line the reader delivers is
// followed by at least this many readable bytes after its terminating zero,
// so that the matcher can read eight bytes at any place of it as one word.
inline constexpr int32_t LineSlack = 7;

struct LineReader {
  InputFile* input = nullptr;  // attached by StartInput
  std::array<char, BlockSize> block{};
  int32_t fill = 0;                  // 0..4096, bytes left after the last read
  int32_t pos = BlockSize;           // 0..4096, next byte to hand out
  bool endReached = false;           // the input has reported its end
  int readError = 0;                 // errno of a failed read; 0 for none
  bool ShowProgress = false;         // print the percentage after each block
  std::FILE* progressOut = nullptr;  // where the percentage goes
  bool flushProgress = false;        // flush it (only on a terminal)
  // The current line: at most 127 characters and a terminating zero; what
  // follows the zero is of no meaning.
  std::array<char, MaxLineLength + 1 + LineSlack> LineBuffer{};
  // Test seam: the number of block reads that succeed (the one that finds
  // the end included) before a read fails as a broken disk would, with EIO;
  // -1 never fails.
  int32_t readsBeforeFailure = -1;
};

// Attaches `file`; the first request reads a block. Reads and prints nothing.
void StartInput(LineReader& reader, InputFile& file, bool showProgress,
                std::FILE* progressOut);

// Detaches the input (the caller closes the file). Returns the errno of the
// block read that failed and so ended the input, or 0 when it ended at its
// end (or was never read to the end).
int EndInput(LineReader& reader);

// Makes what was printed to the progress stream visible at once, when that
// stream is a terminal; writes nothing otherwise.
void FlushProgress(LineReader& reader);

// The next byte, 0..255, or -1 at the end of the input.
int32_t NextByte(LineReader& reader);

// Reads the next line into LineBuffer: up to and including its line feed,
// cut to 127 characters (the rest of a long line is read and dropped). A
// last line without a line feed is a line too. False, with LineBuffer
// empty, when the input had no characters left (or a read failed).
bool ReadLine(LineReader& reader);

}  // namespace quendrax
