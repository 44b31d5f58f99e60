// The program's own path on Windows.

#include "platform/self_path.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

// The MinGW runtime can expand wildcards in the arguments before main sees
// them; log names are taken literally, as typed, as on every other system.
extern "C" {
int _dowildcard = 0;
}

namespace quendrax {

std::string ProgramPath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find_first_of("/\\") != std::string::npos) return given;
  // Started by a bare name, found in the current folder or on PATH: the
  // files belong beside the executable itself.
  std::vector<char> buffer(MAX_PATH + 1);
  // Windows paths end at 32767 characters, so the loop ends too.
  while (buffer.size() <= 65536) {
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD got = ::GetModuleFileNameA(nullptr, buffer.data(), size);
    if (got == 0) return given;
    // A path that filled the buffer was cut short.
    if (got < size) return std::string(buffer.data(), got);
    buffer.resize(buffer.size() * 2);
  }
  return given;
}

// Everything lies in the program's folder: the configuration beside the
// program is the only one, and the examples are unpacked beside it.
InstallPaths InstalledPaths() { return InstallPaths{}; }

}  // namespace quendrax
