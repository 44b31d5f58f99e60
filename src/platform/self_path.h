// The path of the running program, from which the configuration and report
// paths are derived.
#pragma once

#include <string>

namespace quendrax {

// argv[0] when it names a directory (holds '/' or '\'), so that a link in
// the BBS folder keeps its files there; otherwise, for a program found on
// PATH, the executable's own path as the system reports it, falling back to
// argv[0].
std::string ProgramPath(const char* argv0);

}  // namespace quendrax
