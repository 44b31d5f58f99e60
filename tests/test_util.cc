#include "test_util.h"

#include <sys/wait.h>
#include <unistd.h>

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
  const std::string outPath = dir.File(".stdout");

  ProgramResult result;
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    if (out == nullptr) _exit(127);
    dup2(fileno(out), STDOUT_FILENO);
    std::vector<std::string> words;
    if (!fakeDate.empty()) {
      words = {"faketime", "-f", "@" + fakeDate};
      // Sanitizer runtimes must not complain that faketime loads first.
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    }
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outPath);
  std::remove(outPath.c_str());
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
