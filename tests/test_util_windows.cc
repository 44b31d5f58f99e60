// The parts of the test helpers that differ on Windows.

#include "test_util.h"

#include <windows.h>

#include <cstdio>

namespace quendrax::test {

// Windows refuses to open a folder as a file with ERROR_ACCESS_DENIED.
const char* const FolderAsFileReason = "Permission denied";

std::FILE* TempStream() {
  // The runtime's tmpfile makes its file in the root of the drive, where
  // only an administrator may write. "D" removes the file on closing.
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  DWORD got = ::GetTempPathA(sizeof folder, folder);
  if (got == 0 || got > MAX_PATH) return nullptr;
  if (::GetTempFileNameA(folder, "qxt", 0, name) == 0) return nullptr;
  return std::fopen(name, "w+bD");
}

}  // namespace quendrax::test
