// File access through POSIX calls. Reads go through read(2) in the caller's
// block size, with no buffering of our own beyond the caller's block.

#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quendrax {

bool PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool OpenForReading(const std::string& path, InputFile& file) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  // A directory opens on Linux, but its first read fails; say so now.
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  file.fd = fd;
  file.length = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
  file.position = 0;
  return true;
}

int64_t ReadBlock(InputFile& file, char* buffer, size_t size) {
  ssize_t got;
  do {
    got = ::read(file.fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got > 0) file.position += got;
  return got;
}

void CloseInput(InputFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

std::FILE* CreateForWriting(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

void DeleteFile(const std::string& path) { ::unlink(path.c_str()); }

const char* ErrorText(int error) { return std::strerror(error); }

bool IsRegularFile(std::FILE* stream) {
  struct stat info;
  return ::fstat(::fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace quendrax
