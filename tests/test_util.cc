#include "test_util.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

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

void TempDir::OpenToEveryone() const { fs::permissions(path_, fs::perms::all); }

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
    if (drop && (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 ||
                 setuid(NobodyId) != 0 || geteuid() != NobodyId)) {
      _exit(126);
    }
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
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "could not run " << command.program;
    std::fclose(out);
    return result;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (drop) {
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
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 ||
         setuid(NobodyId) != 0 || geteuid() != NobodyId)) {
      _exit(126);
    }
    const ProgramResult done = work();
    const bool written = std::fwrite(done.out.data(), 1, done.out.size(),
                                     out) == done.out.size() &&
                         std::fflush(out) == 0;
    _exit(written ? done.exitCode & 0xFF : 127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "could not run the child";
    std::fclose(out);
    return result;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_NE(result.exitCode, 126) << "could not switch to the user nobody";
  std::rewind(out);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
    result.out.append(buffer, n);
  }
  std::fclose(out);
  return result;
}

void CopyProgram(const std::string& path) {
  fs::copy_file(QUENDRAX_BIN, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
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

std::string OneBlock(const std::string& name) {
  return name + "  -  00%\b\b\b100%\b\b\b\b100%\n";
}

std::string Cp437(const std::string& text) {
  static const std::pair<std::string, char> Glyphs[] = {
      {"│", '\xB3'}, {"─", '\xC4'}, {"┼", '\xC5'}, {"┴", '\xC1'}, {"█", '\xDB'},
  };
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    bool glyph = false;
    for (const auto& [utf8, byte] : Glyphs) {
      if (text.compare(i, utf8.size(), utf8) == 0) {
        bytes += byte;
        i += utf8.size();
        glyph = true;
        break;
      }
    }
    if (!glyph) bytes += text[i++];
  }
  return bytes;
}

std::string WithoutEscapes(const std::string& ans) {
  std::string plain;
  for (size_t i = 0; i < ans.size(); ++i) {
    if (ans[i] == '\x1b' && i + 1 < ans.size() && ans[i + 1] == '[') {
      const size_t end = ans.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && ans[end] == 'm') {
        i = end;
        continue;
      }
    }
    plain += ans[i];
  }
  return plain;
}

int32_t AddEvent(EventTables& tables, uint8_t graph, const char* name,
                 uint8_t color) {
  if (tables.EventCount >= MaxEvents) {
    ADD_FAILURE() << "more than " << MaxEvents << " events";
    return -1;
  }
  const int32_t index = tables.EventCount++;
  EventType& e = tables.Events[static_cast<size_t>(index)];
  e.graphChar = graph;
  e.color = color;
  e.name.fill('\0');
  std::copy_n(name, std::min<size_t>(std::strlen(name), MaxNameLength),
              e.name.begin());
  e.slots = std::make_unique<Slots>();
  e.slots->fill(0);
  return index;
}

int32_t AddPattern(EventTables& tables, const std::string& fragment,
                   int32_t event, uint8_t requiredGraph) {
  if (tables.PatternCount >= MaxPatterns ||
      fragment.size() > static_cast<size_t>(MaxFragmentLength) || event < 0 ||
      event >= MaxEvents) {
    ADD_FAILURE() << "pattern " << testing::PrintToString(fragment)
                  << " does not fit";
    return -1;
  }
  const int32_t index = tables.PatternCount++;
  EventPattern& p = tables.Patterns[static_cast<size_t>(index)];
  p.fragment.fill('\0');
  std::copy(fragment.begin(), fragment.end(), p.fragment.begin());
  p.length = static_cast<uint8_t>(fragment.size());
  p.event = static_cast<uint8_t>(event);
  p.requiredGraph = requiredGraph;
  return index;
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
