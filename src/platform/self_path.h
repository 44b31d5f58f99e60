// The path of the running program, from which the configuration and report
// paths are derived, and the places of an installed program's files.
#pragma once

#include <string>

namespace quendrax {

// argv[0] when it names a directory (holds '/' or '\'), so that a link in
// the BBS folder keeps its files there; otherwise, for a program found on
// PATH, the executable's own path as the system reports it, falling back to
// argv[0].
std::string ProgramPath(const char* argv0);

// Where the files of an installed program lie, apart from the program.
struct InstallPaths {
  // The configuration read when none lies beside the program and --config
  // names none: "/etc/quendrax/quendrax.cfg"; empty where the system keeps
  // everything in the program's folder (Windows).
  std::string systemConfig;
  // The folder of the example configurations, named when no configuration
  // is found; empty when there is none to name.
  std::string examples;
};

// The places for this system and this program: the examples lie below the
// prefix the executable was installed to (/usr/bin/quendrax has them in
// /usr/share/doc/quendrax/examples).
InstallPaths InstalledPaths();

}  // namespace quendrax
