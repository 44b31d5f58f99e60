// File access on Windows through the C runtime's low-level calls, always in
// binary mode: the line reader sees every byte as stored (it drops carriage
// returns and stops at Ctrl-Z itself) and the reports receive exactly the
// bytes written, CR LF included, so that both systems write the same files.
// The runtime sets errno for every failure, as on POSIX systems, and its
// texts are the ones every Windows console program prints.

#include "platform/file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <windows.h> names its own DeleteFile; ours is the one declared in file.h.
#undef DeleteFile

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace quendrax {

bool PathExists(const std::string& path) {
  // Unlike the runtime's stat, this also finds a folder named with a
  // trailing separator ("logs\"), as stat does on POSIX systems.
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool OpenForReading(const std::string& path, InputFile& file) {
  // A folder does not open here: the system refuses it with EACCES.
  int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  struct _stati64 info;
  if (::_fstati64(fd, &info) != 0) {
    int error = errno;
    ::_close(fd);
    errno = error;
    return false;
  }
  if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    ::_close(fd);
    errno = EISDIR;
    return false;
  }
  file.fd = fd;
  file.length = (info.st_mode & _S_IFMT) == _S_IFREG
                    ? static_cast<int64_t>(info.st_size)
                    : 0;
  file.position = 0;
  return true;
}

int64_t ReadBlock(InputFile& file, char* buffer, size_t size) {
  // The runtime reads at most INT_MAX bytes at once; callers ask for blocks.
  const unsigned int want =
      size > 0x7fffffffu ? 0x7fffffffu : static_cast<unsigned int>(size);
  int got = ::_read(file.fd, buffer, want);
  if (got > 0) file.position += got;
  return got;
}

void CloseInput(InputFile& file) {
  if (file.fd >= 0) ::_close(file.fd);
  file.fd = -1;
}

std::FILE* CreateForWriting(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

void DeleteFile(const std::string& path) { ::_unlink(path.c_str()); }

const char* ErrorText(int error) { return std::strerror(error); }

bool IsRegularFile(std::FILE* stream) {
  struct _stat64 info;
  return ::_fstat64(::_fileno(stream), &info) == 0 &&
         (info.st_mode & _S_IFMT) == _S_IFREG;
}

bool IsTerminal(std::FILE* stream) {
  // The runtime's isatty is also true for NUL and other character devices;
  // only a console has a console mode.
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace quendrax
