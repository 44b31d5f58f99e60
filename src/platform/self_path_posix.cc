/*
 * Returns argv[0] as given when it holds a slash or backslash, else the target of /proc/self/exe,
 * or the bare name when that link can't be read.
 */
#include "platform/self_path.h"

#include <unistd.h>

#include <cstring>
#include <vector>

namespace quendrax {

std::string ProgramPath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find_first_of("/\\") != std::string::npos) return given;
  // Started through PATH: the files belong beside the executable itself.
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t got = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return given;
    // readlink cuts silently, so a full buffer may hold only part of the path.
    if (static_cast<size_t>(got) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(got));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quendrax
