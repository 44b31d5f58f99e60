// The parts of the test helpers that only POSIX systems have: running the
// built program, or a piece of a test, as a child process, as nobody where
// permissions matter.

#include "test_util.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace quendrax::test {

namespace fs = std::filesystem;

const char* const FolderAsFileReason = "Is a directory";

std::FILE* TempStream() { return std::tmpfile(); }

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  if (const char* given = std::getenv("TZ")) before_ = given;
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (before_) {
    setenv("TZ", before_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

namespace {

// In a child process: gives up root for the user nobody. False when that
// fails (the child then exits with 126).
bool BecomeNobody() {
  return setgroups(0, nullptr) == 0 && setgid(NobodyId) == 0 &&
         setuid(NobodyId) == 0 && geteuid() == NobodyId;
}

// Waits for `child` and takes its exit code and what it wrote to `out`,
// which is closed. `dropped`: the child was to switch to nobody, and exit
// code 126 says it could not.
ProgramResult Collect(pid_t child, std::FILE* out, const std::string& what,
                      bool dropped) {
  ProgramResult result;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "could not run " << what;
    std::fclose(out);
    return result;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (dropped) {
    EXPECT_NE(result.exitCode, 126) << "could not switch to the user nobody";
  }
  std::rewind(out);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
    result.out.append(buffer, n);
  }
  std::fclose(out);
  return result;
}

}  // namespace

ProgramResult RunCommand(const Command& command) {
  std::vector<std::string> words;
  std::string asanOptions;
  if (command.fakeDate.empty()) {
    words = {command.argv0.empty() ? command.program : command.argv0};
  } else {
    words = {"faketime", "-f", "@" + command.fakeDate, command.program};
    // Sanitizer runtimes must not complain that faketime loads first; the
    // options the suite runs with stay in force.
    const char* given = std::getenv("ASAN_OPTIONS");
    if (given != nullptr && given[0] != '\0') {
      asanOptions = given;
      asanOptions += ':';
    }
    asanOptions += "verify_asan_link_order=0";
  }
  words.insert(words.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const bool drop = command.asNobody && geteuid() == 0;

  ProgramResult result;
  std::FILE* out = std::tmpfile();
  if (out == nullptr) {
    ADD_FAILURE() << "no temporary file for the program's output";
    return result;
  }
  int feed[2] = {-1, -1};
  if (command.input && pipe(feed) != 0) {
    ADD_FAILURE() << "no pipe for the program's input";
    std::fclose(out);
    return result;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(command.workDir.c_str()) != 0) _exit(127);
    if (dup2(fileno(out), STDOUT_FILENO) < 0) _exit(127);
    if (command.input) {
      if (dup2(feed[0], STDIN_FILENO) < 0) _exit(127);
      close(feed[0]);
      close(feed[1]);
    }
    if (drop && !BecomeNobody()) _exit(126);
    if (!asanOptions.empty()) setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    if (command.fakeDate.empty()) {
      execv(command.program.c_str(), argv.data());
    } else {
      execvp(argv[0], argv.data());
    }
    _exit(127);
  }
  if (command.input) {
    close(feed[0]);
    // A program that stops reading early must not kill the test.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    const std::string& bytes = *command.input;
    for (size_t done = 0; done < bytes.size();) {
      ssize_t wrote = write(feed[1], bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    close(feed[1]);
    std::signal(SIGPIPE, previous);
  }
  return Collect(child, out, command.program, drop);
}

ProgramResult InChildAsNobody(const std::function<ProgramResult()>& work) {
  ProgramResult result;
  std::FILE* out = std::tmpfile();
  if (out == nullptr) {
    ADD_FAILURE() << "no temporary file for the child's result";
    return result;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && !BecomeNobody()) _exit(126);
    const ProgramResult done = work();
    const bool written = std::fwrite(done.out.data(), 1, done.out.size(),
                                     out) == done.out.size() &&
                         std::fflush(out) == 0;
    _exit(written ? done.exitCode & 0xFF : 127);
  }
  return Collect(child, out, "the child", true);
}

ProgramResult RunProgramIn(const TempDir& dir,
                           const std::vector<std::string>& args,
                           const std::string& fakeDate, bool asNobody) {
  if (asNobody) dir.OpenToEveryone();
  const std::string program = dir.File("quendrax");
  CopyProgram(program);
  return RunCommand(
      Command{program, dir.path(), args, std::nullopt, fakeDate, "", asNobody});
}

}  // namespace quendrax::test
