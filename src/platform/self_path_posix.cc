#include "platform/self_path.h"

#include <unistd.h>

#include <cstring>
#include <vector>

// The build sets both (CMakeLists.txt: QUENDRAX_SYSCONF_DIR, and the
// install rules' documentation folder); a build of the sources on their own
// (the fuzz targets) gets the places of the Debian package.
#ifndef QUENDRAX_SYSCONF_DIR
#define QUENDRAX_SYSCONF_DIR "/etc/quendrax"
#endif
#ifndef QUENDRAX_EXAMPLES_DIR
#define QUENDRAX_EXAMPLES_DIR "share/doc/quendrax/examples"
#endif

namespace quendrax {

namespace {

// The executable's own path, links resolved; empty if the system does not
// say.
std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t got = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return "";
    if (static_cast<size_t>(got) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(got));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string ProgramPath(const char* argv0) {
  std::string given = argv0 != nullptr ? argv0 : "";
  if (given.find_first_of("/\\") != std::string::npos) return given;
  // Started through PATH: the files belong beside the executable itself.
  std::string own = ExecutablePath();
  return own.empty() ? given : own;
}

InstallPaths InstalledPaths() {
  InstallPaths paths;
  paths.systemConfig = QUENDRAX_SYSCONF_DIR "/quendrax.cfg";
  // An executable in PREFIX/bin was installed with its examples under
  // PREFIX; one anywhere else (a copy in a BBS folder, a build) is taken
  // to belong to the package installed under /usr.
  std::string prefix = "/usr";
  const std::string own = ExecutablePath();
  const size_t slash = own.rfind('/');
  if (slash != std::string::npos && slash >= 4 &&
      own.compare(slash - 4, 4, "/bin") == 0) {
    prefix = own.substr(0, slash - 4);
  }
  paths.examples = prefix + "/" QUENDRAX_EXAMPLES_DIR;
  return paths;
}

}  // namespace quendrax
