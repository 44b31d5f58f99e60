// Paths of the configuration and report files, derived from the program's own
// path: "/bbs/stats/quendrax" gives "/bbs/stats/quendrax.cfg".
#pragma once

#include <string>
#include <string_view>

namespace quendrax {

// Replaces the extension of the last component of `programPath` with
// `extension` (which includes its dot). The last component begins after the
// last '/' or '\'; its extension begins at its first dot, or is appended when
// it has none. A dot in a directory name is never taken.
std::string DerivePath(std::string_view programPath,
                       std::string_view extension);

}  // namespace quendrax
