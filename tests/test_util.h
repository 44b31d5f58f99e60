// Helpers shared by the tests: temporary folders, whole files as bytes,
// running the built program the way a sysop does (from a folder of its own,
// as an unprivileged user where permissions matter), the report texts as
// the files hold them, and event tables built by hand.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/event_tables.h"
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
  // Lets every user into the folder and write there, so that a program run
  // as nobody (Command::asNobody) reaches what the test put in it.
  void OpenToEveryone() const;

 private:
  std::string path_;
};

// The whole content of a file, or "<missing>" if it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// `line` as the reader delivers a line: followed, after its terminating
// zero, by the spare bytes (LineSlack) that the matcher may read.
std::string WithLineSlack(const std::string& line);

// The usage text as the program prints it, without the error line.
inline constexpr const char* UsageText =
    "Quendrax ver 0.6   Sep 20 1996\n"
    "(c) The Quendrax authors. Freeware, use at your own risk.\n"
    "Usage: quendrax [<switches>] <logfile> [<logfile> ...]\n"
    "See quendrax.cfg example\n"
    "  Switches:\n"
    "/lN     - ignore events more then N houres (default 23, -1 to disable)\n"
    "          (use if your date can jumps);\n"
    "/wBB-EE - set work time for your BBS from BB to EE hours;\n"
    "/dNN    - calculate statistics only for last NN days (from today).\n";

// The lines of `text`, each with its line feed, as the reader hands them on
// (the last one without, when the text does not end in one).
std::vector<std::string> LinesOf(const std::string& text);

// The legend of a chart in ReportAsc, row by row: what follows the right
// axis (0xB3 or 0xC5 at place 56) on each row line of a 48-cell chart.
std::vector<std::string> LegendOf(const std::string& chart);

// The system's text for a folder opened or created as if it were a file:
// "Is a directory" on POSIX systems, "Permission denied" on Windows.
extern const char* const FolderAsFileReason;

// For tests on POSIX systems: sets TZ (and tzset) for as long as the object
// lives, then puts back the TZ there was, or none, so that no other test
// sees the zone. Children started meanwhile (RunProgramIn) inherit it.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

// An anonymous file open for update, removed when it is closed, in the
// system's temporary folder.
std::FILE* TempStream();

// What a run of the built program left behind.
struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit by itself
  std::string out;    // everything written to standard output
};

// RunCommand, InChildAsNobody and RunProgramIn run child processes, on
// POSIX systems only, like the tests that use them.

// The user id of nobody, whom a run as root drops to.
inline constexpr uint32_t NobodyId = 65534;

// A run of the built program as a sysop might start it: from any folder, by
// any path, with bytes on its standard input, as an unprivileged user.
struct Command {
  std::string program;  // the file executed, and argv[0] unless argv0 is set
  std::string workDir;  // its working directory
  std::vector<std::string> args;     // the arguments after argv[0]
  std::optional<std::string> input;  // fed through a pipe; none: inherited
  // "1996-09-20 12:00:00": runs under faketime, with that moment as the
  // start of the clock; "" for the real clock.
  std::string fakeDate;
  std::string argv0;  // what it is started as when not `program` (no faketime)
  // As root, the child gives up root for user and group nobody before it
  // starts the program, since root reads and writes whatever the modes say;
  // as any other user it runs as that user. A child that cannot drop
  // exits with 126, so that the test fails rather than checks nothing.
  bool asNobody = false;
};

// Runs `command` in a child process and waits for it; its standard output
// goes to a temporary file (writable whoever the child runs as). Sanitizer
// options already set (ASAN_OPTIONS) are kept and extended in the child.
ProgramResult RunCommand(const Command& command);

// Runs `work` in a forked child that, as root, first gives up root for the
// user nobody as Command::asNobody says; gives the exit code and the text
// that `work` gave back. For in-process tests of permission errors: the
// parent checks, since a failed check in the child would go unseen.
ProgramResult InChildAsNobody(const std::function<ProgramResult()>& work);

// Copies the built quendrax to `path`, runnable by everyone.
void CopyProgram(const std::string& path);

// Copies the built quendrax into `dir` (as dir/quendrax) and runs it there,
// started by that path, with `args`. With a non-empty `fakeDate`
// ("1996-09-20 12:00:00") it runs under faketime. The working directory is
// `dir`, so relative log names are found there. With `asNobody`, `dir` is
// opened to everyone and the run drops root as Command says.
ProgramResult RunProgramIn(const TempDir& dir,
                           const std::vector<std::string>& args,
                           const std::string& fakeDate = "",
                           bool asNobody = false);

// What the program prints for a log read in one block: its name, the 00%
// it starts with, the block's 100% and the closing 100%.
std::string OneBlock(const std::string& name);

// An expected report text written with the box-drawing glyphs │ ─ ┼ ┴ █,
// turned into the code page 437 bytes the report files hold (0xB3 0xC4
// 0xC5 0xC1 0xDB); every other byte stays as it is.
std::string Cp437(const std::string& text);

// ReportAns without its escape sequences (ESC '[' parameters 'm'); an ESC
// that starts anything else is kept, so that it shows in a comparison.
std::string WithoutEscapes(const std::string& ans);

// Appends an event with zeroed counters to `tables`; gives its index, or -1
// (and a test failure) when the table is full. The name is cut to 15.
int32_t AddEvent(EventTables& tables, uint8_t graph, const char* name,
                 uint8_t color = 0x0E);

// Appends a pattern reporting `event`; gives its index, or -1 (and a test
// failure) when the table is full or the fragment too long. The pattern
// index is the caller's to build once the patterns are in place.
int32_t AddPattern(EventTables& tables, const std::string& fragment,
                   int32_t event, uint8_t requiredGraph = NoRequirement);

// Readies `run` for scanning log lines as the driver does once the
// configuration is read: the pattern index built, the accounting pointed at
// the events' counters with the run's /l limit, no interval open. The scan
// state is left as the test set it.
void ReadyToScan(Run& run);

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
