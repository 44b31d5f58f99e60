#include "test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quendrax::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "quendrax-test-XXXXXX");
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  path_ = made;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make read-only folders removable again before removing them.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name,
                           const std::string& bytes) const {
  std::string path = File(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string WithLineSlack(const std::string& line) {
  return line + std::string(LineSlack, '\0');
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

ProgramResult RunProgramIn(const TempDir& dir,
                           const std::vector<std::string>& args,
                           const std::string& fakeDate) {
  const std::string program = dir.File("quendrax");
  fs::copy_file(QUENDRAX_BIN, program, fs::copy_options::overwrite_existing);
  return RunCommand(Command{program, dir.path(), args, std::nullopt, fakeDate});
}

ProgramResult RunCommand(const Command& command) {
  TempDir scratch;
  const std::string outPath = scratch.File("stdout");
  int feed[2] = {-1, -1};
  if (command.input && pipe(feed) != 0) std::abort();

  ProgramResult result;
  pid_t child = fork();
  if (child == 0) {
    if (chdir(command.workDir.c_str()) != 0) _exit(127);
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    if (out == nullptr) _exit(127);
    dup2(fileno(out), STDOUT_FILENO);
    if (command.input) {
      dup2(feed[0], STDIN_FILENO);
      close(feed[0]);
      close(feed[1]);
    }
    std::vector<std::string> words;
    if (!command.fakeDate.empty()) {
      words = {"faketime", "-f", "@" + command.fakeDate};
      // Sanitizer runtimes must not complain that faketime loads first.
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    }
    words.push_back(command.program);
    words.insert(words.end(), command.args.begin(), command.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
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
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outPath);
  return result;
}

CapturedRun::CapturedRun() { run.out = std::tmpfile(); }

CapturedRun::~CapturedRun() {
  if (run.out != nullptr) std::fclose(run.out);
}

std::string CapturedRun::Output() {
  std::fflush(run.out);
  long end = std::ftell(run.out);
  std::string text(static_cast<size_t>(end), '\0');
  std::rewind(run.out);
  size_t got = std::fread(text.data(), 1, text.size(), run.out);
  text.resize(got);
  std::fseek(run.out, 0, SEEK_END);
  return text;
}

}  // namespace quendrax::test
