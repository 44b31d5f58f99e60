// Helpers shared by the tests: temporary folders, whole files as bytes, and
// running the built program the way a sysop does, from a folder of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/run.h"

namespace quendrax::test {

// A fresh folder under the system's temporary directory, removed (with all
// it holds) when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;
  // Writes `bytes` to File(name) and returns that path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// The whole content of a file, or "<missing>" if it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// `line` as the reader delivers a line: followed, after its terminating
// zero, by the spare bytes (LineSlack) that the matcher may read.
std::string WithLineSlack(const std::string& line);

// What a run of the built program left behind.
struct ProgramResult {
  int exitCode = -1;
  std::string out;  // everything written to standard output
};

// Copies the built quendrax into `dir` (as dir/quendrax) and runs it there,
// started by that path, with `args`. With a non-empty `fakeDate`
// ("1996-09-20 12:00:00") it runs under faketime. The working directory is
// `dir`, so relative log names are found there.
ProgramResult RunProgramIn(const TempDir& dir,
                           const std::vector<std::string>& args,
                           const std::string& fakeDate = "");

// A run of the built program as a sysop might start it: from any folder, by
// any path, with bytes on its standard input.
struct Command {
  std::string program;  // the path it is started by (argv[0])
  std::string workDir;  // its working directory
  std::vector<std::string> args;
  std::optional<std::string> input;  // fed through a pipe; none: inherited
  std::string fakeDate;              // as for RunProgramIn
};
ProgramResult RunCommand(const Command& command);

// For in-process tests: a Run whose messages go to a temporary file, with
// `Output` to read them back.
struct CapturedRun {
  CapturedRun();
  ~CapturedRun();
  CapturedRun(const CapturedRun&) = delete;
  CapturedRun& operator=(const CapturedRun&) = delete;
  std::string Output();  // what was printed so far
  Run run;
};

}  // namespace quendrax::test
