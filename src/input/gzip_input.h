// gzip decompression for the line reader: the compressed bytes of a file
// in, its text out, with the count of the file's bytes the inflater has
// taken, which the reader's percentage follows. zlib does the work; nothing
// of it shows outside gzip_input.cc.
//
//   GzipInputPtr gzip = NewGzipInput();
//   StartGzip(*gzip, file, head, headSize);  // the bytes read to see 1f 8b
//   while (const int32_t got = Inflate(*gzip, text, size)) Use(text, got);
//   if (GzipStatusOf(*gzip).fault != nullptr) ...
#pragma once

#include <cstdint>
#include <memory>

#include "platform/file.h"

namespace quendrax {

// zlib's stream and the compressed bytes read ahead; see gzip_input.cc.
struct GzipInput;
struct GzipInputFree {
  void operator()(GzipInput* gzip) const;
};
using GzipInputPtr = std::unique_ptr<GzipInput, GzipInputFree>;

// What became of the file so far.
struct GzipStatus {
  int64_t taken = 0;       // bytes of the file the inflater has taken
  bool fileEnded = false;  // its end was read, and every byte before it taken
  const char* fault = nullptr;  // why the text ended early, or nullptr
  int readError = 0;            // errno of the read of the file that failed
};

// A decompressor, reused from file to file; nullptr when memory runs out.
GzipInputPtr NewGzipInput();

// Starts on `file`, of which `size` bytes (at most LargeReadSize) were read
// already to look at them; they are taken first, then the file is read on in
// reads of `readSize` bytes (at most LargeReadSize). False when zlib finds
// no memory for its state.
bool StartGzip(GzipInput& gzip, InputFile& file, const char* head, int32_t size,
               int32_t readSize);

// Writes up to `size` bytes of the text to `out` and returns their count,
// `size` unless the text ended: at the end of the file after a whole member
// (as many members as the file holds are read, one after the other), or at
// a fault, which GzipStatusOf then names (`unexpected end of file`,
// `invalid compressed data`, `CRC error`, `length error`, `trailing bytes
// that are not gzip data`, `out of memory`) or gives as a read's errno. The
// text up to a fault is handed out first; 0 after the end, again and again.
int32_t Inflate(GzipInput& gzip, char* out, int32_t size);

const GzipStatus& GzipStatusOf(const GzipInput& gzip);

}  // namespace quendrax
