#include "common/derive_path.h"

namespace quendrax {

std::string DerivePath(std::string_view programPath,
                       std::string_view extension) {
  // Both separators count, so that a Windows-style path and a Unix one
  // keep their files beside the program alike.
  size_t nameStart = programPath.find_last_of("/\\");
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart;
  size_t dot = programPath.find('.', nameStart);
  std::string path(programPath.substr(0, dot));
  path += extension;
  return path;
}

}  // namespace quendrax
