// The file operations the program needs, and nothing else. Together with
// clock.h and self_path.h this is the program's whole use of the operating
// system: everything that opens, reads, creates, removes or asks after a
// file goes through here, in one file per system (file_posix.cc,
// file_windows.cc). The report files, once created, are plain C streams,
// which the report writes, flushes and closes with the standard library
// itself, as it does standard output.
// Failures leave the reason in errno; ErrorText turns it into the system's
// words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace quendrax {

// True if something (a file, a directory, a device) exists at `path`.
bool PathExists(const std::string& path);

// A file open for reading, by block.
struct InputFile {
  int fd = -1;
  int64_t length = 0;    // bytes as stored, when opened
  int64_t position = 0;  // bytes read so far
};

// Opens `path` for reading, in binary: every byte is read as stored. A
// directory does not open: it fails with the system's error for it (EISDIR,
// as every read of it would, on POSIX systems; EACCES on Windows). On
// failure returns false with errno set.
bool OpenForReading(const std::string& path, InputFile& file);

// Reads up to `size` bytes. Returns the count read, 0 at the end of the
// file, or -1 when the read failed (errno set). Advances `position`.
int64_t ReadBlock(InputFile& file, char* buffer, size_t size);

void CloseInput(InputFile& file);

// Creates or empties `path` for writing, in binary: every byte is written
// as given. Returns nullptr with errno set on failure.
std::FILE* CreateForWriting(const std::string& path);

// Removes the file (or the link) at `path`; failures are ignored.
void DeleteFile(const std::string& path);

// The system's text for an error number, e.g. "No such file or directory".
const char* ErrorText(int error);

// True if `stream` writes to a regular file (not a pipe, terminal or
// device), which can be removed again without harm.
bool IsRegularFile(std::FILE* stream);

// True if `stream` is a terminal, so that progress must be flushed.
bool IsTerminal(std::FILE* stream);

}  // namespace quendrax
