// The inflater reads the file itself, LargeReadSize bytes per read for a
// regular file, and hands zlib everything it holds at once, so that zlib's
// fast loop runs over long stretches; the reader's 64 KiB block is the
// output, so that one call fills a whole read of text. A member's end is
// followed by another member (zlib's state reset, its header read anew) or
// by the end of the file; anything else is trailing bytes, told apart from
// a damaged member by the header it never finished.

#include "input/gzip_input.h"

#include <zlib.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "input/line_reader.h"

namespace quendrax {

struct GzipInput {
  z_stream stream{};
  gz_header header{};  // the member's header, for `done` only
  bool ready = false;  // inflateInit2 succeeded
  InputFile* file = nullptr;
  int32_t readSize = BlockSize;
  bool memberEnded = false;  // zlib reported a member's end
  bool laterMember = false;  // the member read is not the first
  bool done = false;         // no more text: the end or a fault
  GzipStatus status;
  std::array<unsigned char, LargeReadSize> in{};  // compressed bytes read
};

void GzipInputFree::operator()(GzipInput* gzip) const {
  if (gzip->ready) inflateEnd(&gzip->stream);
  delete gzip;
}

GzipInputPtr NewGzipInput() {
  return GzipInputPtr(new (std::nothrow) GzipInput);
}

namespace {

// zlib's words for a damaged stream, as a sysop would read them.
const char* FaultOf(const z_stream& stream) {
  struct Wording {
    const char* zlib;
    const char* ours;
  };
  static const Wording Wordings[] = {
      {"incorrect data check", "CRC error"},
      {"incorrect length check", "length error"},
  };
  if (stream.msg != nullptr) {
    for (const Wording& w : Wordings) {
      if (std::strcmp(stream.msg, w.zlib) == 0) return w.ours;
    }
  }
  return "invalid compressed data";
}

// Starts a member: zlib's state as new, its header to be read.
void StartMember(GzipInput& gzip) {
  inflateReset(&gzip.stream);
  gzip.header = gz_header{};
  inflateGetHeader(&gzip.stream, &gzip.header);
  gzip.memberEnded = false;
}

}  // namespace

bool StartGzip(GzipInput& gzip, InputFile& file, const char* head, int32_t size,
               int32_t readSize) {
  assert(size >= 0 && size <= LargeReadSize);
  assert(readSize > 0 && readSize <= LargeReadSize);
  if (!gzip.ready) {
    gzip.stream = z_stream{};
    // 16 + 15: a gzip wrapper only, with the largest window.
    if (inflateInit2(&gzip.stream, 16 + MAX_WBITS) != Z_OK) return false;
    gzip.ready = true;
  }
  gzip.file = &file;
  gzip.readSize = readSize;
  gzip.laterMember = false;
  gzip.done = false;
  gzip.status = GzipStatus{};
  StartMember(gzip);
  std::memcpy(gzip.in.data(), head, static_cast<size_t>(size));
  gzip.stream.next_in = gzip.in.data();
  gzip.stream.avail_in = static_cast<uInt>(size);
  return true;
}

int32_t Inflate(GzipInput& gzip, char* out, int32_t size) {
  z_stream& stream = gzip.stream;
  stream.next_out = reinterpret_cast<Bytef*>(out);
  stream.avail_out = static_cast<uInt>(size);
  GzipStatus& status = gzip.status;
  while (!gzip.done && stream.avail_out > 0) {
    if (stream.avail_in == 0) {
      const int64_t got =
          ReadBlock(*gzip.file, reinterpret_cast<char*>(gzip.in.data()),
                    static_cast<size_t>(gzip.readSize));
      if (got < 0) {
        status.readError = errno != 0 ? errno : EIO;
        gzip.done = true;
        break;
      }
      if (got == 0) {
        status.fileEnded = true;
        if (!gzip.memberEnded) status.fault = "unexpected end of file";
        gzip.done = true;
        break;
      }
      stream.next_in = gzip.in.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    if (gzip.memberEnded) {
      // Bytes after a member: the next member, or bytes that are none.
      StartMember(gzip);
      gzip.laterMember = true;
    }
    const uInt before = stream.avail_in;
    const int result = inflate(&stream, Z_NO_FLUSH);
    status.taken += before - stream.avail_in;
    switch (result) {
      case Z_OK:
        break;
      case Z_BUF_ERROR:
        // No progress: more input is due (read above), unless zlib had
        // room and bytes both and still took nothing.
        if (stream.avail_in > 0 && stream.avail_out > 0) {
          status.fault = FaultOf(stream);
          gzip.done = true;
        }
        break;
      case Z_STREAM_END:
        gzip.memberEnded = true;
        break;
      case Z_MEM_ERROR:
        status.fault = "out of memory";
        gzip.done = true;
        break;
      default:  // Z_DATA_ERROR, Z_NEED_DICT (no gzip member has one)
        // zlib sets `done` to 1 once a header is read whole, -1 for bytes
        // that start none.
        status.fault = gzip.laterMember && gzip.header.done != 1
                           ? "trailing bytes that are not gzip data"
                           : FaultOf(stream);
        gzip.done = true;
        break;
    }
  }
  return size - static_cast<int32_t>(stream.avail_out);
}

const GzipStatus& GzipStatusOf(const GzipInput& gzip) { return gzip.status; }

}  // namespace quendrax
