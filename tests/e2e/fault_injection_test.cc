// Faults injected into a whole run through the program's seams: a disk whose
// block reads break part-way through a log, no memory for an event's
// counters, report files that cannot take their bytes, and logs that vanish
// or turn into something unreadable after the command-line pass has seen
// them. Whatever breaks, the run ends with its message and exit code, and
// what was read before the fault is counted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "driver/run.h"
#include "e2e/standard_node.h"
#include "test_util.h"

namespace quendrax {
namespace {

namespace fs = std::filesystem;

constexpr int32_t Idle = 0, Call = 1, Mail = 2;

constexpr const char* Config = test::StandardConfig;
constexpr const char* Log = test::StandardLog;
using test::NothingCounted;

// Counters holding a whole half hour from slot `from` up to `to`.
Slots HalfHours(int from, int to) {
  Slots slots{};
  for (int i = from; i < to; ++i) slots[static_cast<size_t>(i)] = 1800;
  return slots;
}

using test::OneBlock;

// One in-process run of the driver, with the program in a fresh folder
// beside its configuration.
struct Node {
  test::TempDir dir;
  test::CapturedRun captured;
  Run& run = captured.run;

  explicit Node(const char* config = Config) {
    run.programPath = dir.File("quendrax");
    if (config != nullptr) dir.Write("quendrax.cfg", config);
  }

  // Runs from the program's folder, as a sysop does: an absolute path
  // begins with '/' and would be taken for a switch.
  ExitCode Start(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"quendrax"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const ExitCode code =
        RunProgram(run, static_cast<int>(argv.size()), argv.data());
    fs::current_path(before);
    return code;
  }

  Slots CountersOf(int32_t event) const {
    if (event >= run.tables.EventCount) return Slots{};
    return *run.tables.Events[static_cast<size_t>(event)].slots;
  }

  bool AnyReportLeft() const {
    return test::FileExists(dir.File("quendrax.asc")) ||
           test::FileExists(dir.File("quendrax.ans"));
  }
};

TEST(FaultInjection, BrokenDiskEndsTheLogButKeepsWhatWasRead) {
  // The first block ends inside the line that would open Idle; the second
  // holds the rest of it and the line that closes Idle's interval.
  const std::string head =
      "------ 1 Mar 1997\n"
      "00:00:00 CONNECT\n"
      "05:00:00 EMSI\n";
  const std::string cut = "07:00:00 wai";
  const std::string filler =
      std::string(4096 - head.size() - cut.size() - 1, '=') + "\n";
  const std::string log = head + filler + cut + "ting\n10:00:00 end\n";
  ASSERT_EQ((head + filler + cut).size(), 4096u);
  // 4096 of 4114 bytes after the first block.
  const std::string firstBlock = "\b\b\b99%";

  // After the closing percentage, the log is named with the reason.
  const std::string readFailed =
      "Can't read node.log, reason: Input/output error\n";
  struct Case {
    const char* title;
    int32_t logReadsBeforeFailure;  // -1: the disk never breaks
    std::string progress;           // between "00%" and the closing "100%"
    bool reported;                  // "Can't read ..." follows
    ExitCode code;
    Slots idle, call, mail;
    const char* endTime;  // of the report header, or nullptr
  };
  const Case cases[] = {
      {"the disk holds", -1, firstBlock + "\b\b\b100%", false, ExitCode::Ok,
       HalfHours(14, 20), HalfHours(0, 10), HalfHours(10, 14),
       "End time:    1 Mar 1997 10:00:00\r\n"},
      // The cut line still moves the clock to 07:00, where Mail's interval
      // is closed; nothing of the second block, nor the first block again.
      {"the second read fails", 1, firstBlock, true, ExitCode::Ok, Slots{},
       HalfHours(0, 10), HalfHours(10, 14),
       "End time:    1 Mar 1997 07:00:00\r\n"},
      {"the first read fails", 0, "", true, ExitCode::NothingCounted, Slots{},
       Slots{}, Slots{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Node node;
    const std::string name = "node.log";
    node.dir.Write(name, log);
    // The configuration goes through the same reader first: one block and
    // the read that finds its end.
    node.run.reader.readsBeforeFailure =
        c.logReadsBeforeFailure < 0 ? -1 : 2 + c.logReadsBeforeFailure;
    EXPECT_EQ(node.Start({name}), c.code);
    std::string out = name + "  -  00%" + c.progress + "\b\b\b\b100%\n";
    if (c.reported) out += readFailed;
    if (c.code == ExitCode::NothingCounted) out += NothingCounted;
    EXPECT_EQ(node.captured.Output(), out);
    EXPECT_EQ(node.CountersOf(Idle), c.idle);
    EXPECT_EQ(node.CountersOf(Call), c.call);
    EXPECT_EQ(node.CountersOf(Mail), c.mail);
    if (c.endTime != nullptr) {
      const std::string header =
          "Start time:  1 Mar 1997 00:00:00\r\n" + std::string(c.endTime);
      const std::string asc = test::ReadFile(node.dir.File("quendrax.asc"));
      EXPECT_EQ(asc.substr(0, header.size()), header);
    } else {
      EXPECT_FALSE(node.AnyReportLeft());
    }
  }
}

TEST(FaultInjection, BrokenDiskUnderTheConfigurationEndsTheRun) {
  // A configuration that cannot be read is not taken for an empty one: the
  // run ends as for one that cannot be opened, before any log is read. The
  // lines read before the failure are still judged.
  struct Case {
    const char* title;
    std::string config;
    int32_t readsBeforeFailure;
    std::string before;  // messages of the lines read before the failure
  };
  const std::string faulty = "x\n";
  const std::string second(BlockSize - faulty.size(), '\n');
  const Case cases[] = {
      {"the first read fails", Config, 0, ""},
      {"the second read fails", faulty + second + Config, 1,
       "Incorrect line in config ignored:\nx\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Node node(c.config.c_str());
    const std::string name = "node.log";
    node.dir.Write(name, Log);
    node.run.reader.readsBeforeFailure = c.readsBeforeFailure;
    EXPECT_EQ(node.Start({name}), ExitCode::ConfigUnreadable);
    EXPECT_EQ(node.captured.Output(), c.before + "Can't read " +
                                          node.dir.File("quendrax.cfg") +
                                          ", reason: Input/output error!\n");
    EXPECT_FALSE(node.AnyReportLeft());
  }
}

TEST(FaultInjection, NoMemoryForCountersEndsTheRunBeforeAnyLog) {
  // With none left, Idle gets no counters; with two, Mail does not. Either
  // way the line after Mail is not read (its fault is never reported) and
  // no log is opened; only the switch messages come before.
  for (int32_t allocations : {0, 2}) {
    SCOPED_TRACE(allocations);
    Node node((std::string(Config) + "zz\n").c_str());
    node.dir.Write("node.log", Log);
    node.run.tables.counterAllocationsLeft = allocations;
    const ExitCode code = node.Start({"/l5", "/x", "node.log"});
    EXPECT_EQ(static_cast<int>(code), 5);
    EXPECT_EQ(node.captured.Output(),
              "Incorrect switch \"/x\" ignored!\nError! Not enough memory!\n");
    EXPECT_EQ(node.run.tables.EventCount, allocations);
    EXPECT_FALSE(node.AnyReportLeft());
  }
}

TEST(FaultInjection, ReportsThatCannotBeWrittenAreBothRemoved) {
  // Both names lead to a device that takes no byte: whichever file fails
  // first is named, and neither link nor file is left.
  Node node;
  const std::string name = "node.log";
  node.dir.Write(name, Log);
  const std::string asc = node.dir.File("quendrax.asc");
  const std::string ans = node.dir.File("quendrax.ans");
  fs::create_symlink("/dev/full", asc);
  fs::create_symlink("/dev/full", ans);
  EXPECT_EQ(static_cast<int>(node.Start({name})), 7);
  const std::string out = node.captured.Output();
  const std::string reason = ", reason: No space left on device!\n";
  EXPECT_TRUE(out == OneBlock(name) + "Can't write file " + asc + reason ||
              out == OneBlock(name) + "Can't write file " + ans + reason)
      << testing::PrintToString(out);
  EXPECT_FALSE(node.AnyReportLeft());
  EXPECT_TRUE(fs::exists("/dev/full"));
  // The run had counted everything before the report failed.
  EXPECT_EQ(node.CountersOf(Call), HalfHours(0, 10));
  EXPECT_EQ(node.CountersOf(Idle), HalfHours(14, 20));
}

// Feeds a configuration through a FIFO. The program opens its configuration
// only after the command-line pass, so the moment the FIFO has a reader is
// a moment between the two passes: `meanwhile` runs there, before the
// configuration's bytes are written and the program goes on to its logs.
class ConfigFeeder {
 public:
  ConfigFeeder(std::string fifo, std::string text,
               std::function<void()> meanwhile)
      : thread_([this, fifo = std::move(fifo), text = std::move(text),
                 meanwhile = std::move(meanwhile)] {
          Feed(fifo, text, meanwhile);
        }) {}
  ~ConfigFeeder() { Finish(); }

  // Waits for the feeder; true when it found the program reading.
  bool Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return fed_;
  }

 private:
  void Feed(const std::string& fifo, const std::string& text,
            const std::function<void()>& meanwhile) {
    // A write end opens without blocking only once a reader is there. The
    // bound keeps a program that never opens its configuration from
    // hanging the test.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int fd = -1;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0 || errno != ENXIO) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    meanwhile();
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    fed_ = true;
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> fed_{false};
  std::thread thread_;
};

TEST(FaultInjection, LogsThatVanishAfterTheCommandLinePassAreSkipped) {
  struct Case {
    const char* title;
    std::vector<std::string> logs;  // written before the run
    std::vector<std::string> args;
    std::function<void(const test::TempDir&)> meanwhile;
    std::string out;
    ExitCode code;
    bool counted;  // Log's time was counted
  };
  const Case cases[] = {
      {"one vanishes, one turns into a folder, one never was",
       {"gone.log", "swapped.log", "node.log"},
       {"gone.log", "swapped.log", "never.log", "node.log"},
       [](const test::TempDir& dir) {
         fs::remove(dir.File("gone.log"));
         fs::remove(dir.File("swapped.log"));
         fs::create_directory(dir.File("swapped.log"));
       },
       "Can't open gone.log, reason: No such file or directory\n"
       "Can't open swapped.log, reason: Is a directory\n"
       "Can't open never.log, reason: No such file or directory\n" +
           OneBlock("node.log"),
       ExitCode::Ok,
       true},
      {"the only log vanishes",
       {"gone.log"},
       {"gone.log"},
       [](const test::TempDir& dir) { fs::remove(dir.File("gone.log")); },
       "Can't open gone.log, reason: No such file or directory\n" +
           std::string(NothingCounted),
       ExitCode::NothingCounted,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Node node(nullptr);
    const std::string fifo = node.dir.File("quendrax.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& log : c.logs) node.dir.Write(log, Log);

    ConfigFeeder feeder(fifo, Config, [&] { c.meanwhile(node.dir); });
    const ExitCode code = node.Start(c.args);
    ASSERT_TRUE(feeder.Finish()) << "the configuration was never opened";

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(node.captured.Output(), c.out);
    EXPECT_EQ(node.CountersOf(Call), c.counted ? HalfHours(0, 10) : Slots{});
    EXPECT_EQ(node.CountersOf(Mail), c.counted ? HalfHours(10, 14) : Slots{});
    EXPECT_EQ(node.CountersOf(Idle), c.counted ? HalfHours(14, 20) : Slots{});
    EXPECT_EQ(test::FileExists(node.dir.File("quendrax.asc")), c.counted);
  }
}

}  // namespace
}  // namespace quendrax
