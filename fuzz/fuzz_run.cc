// Fuzz target: the whole run, in-process, from the command line to both
// report files.
//
// Input: parts separated by the byte 0x1E:
//   switches 0x1E configuration 0x1E log [0x1E second log [0x1E control]]
// The switches part is split at blanks, tabs and line feeds; a word that
// begins with '-' or '/' is passed as a switch (a long option, or a '/' word
// holding a further '/', is dropped), any other word names a file
// chosen by its first byte: the log, the second log, a missing file, or a
// folder. With no such word the logs themselves are named. The control part
// picks, by its bytes: an obstacle (0: none, 1/2: a folder where ReportAsc or
// ReportAns goes, 3/4: that report a link to /dev/full, 5: no configuration,
// 6: a folder as the configuration, 7: a limit on counter allocations), then
// today's day, month and year, the allocation limit, and the program's name.
//
// After RunProgram the target checks:
//   - the exit code is one the program has, and the one the obstacle calls
//     for; a report that cannot be written never ends with 0;
//   - when the code is not 0, no report file is left;
//   - when it is 0 and a log existed: the hours outside the working window
//     hold nothing, every column of ChartGrid is the independent stacking of
//     its bands over exactly 20 rows, the totals and percentages are exact,
//     ReportAsc is byte for byte the chart that the layout rules give for
//     these figures, and ReportAns is ReportAsc with escape sequences
//     wherever the colour changes (and only there, each in its one correct
//     form) and solid cells drawn as a full block or a blank.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/calendar.h"
#include "driver/driver.h"
#include "driver/run.h"
#include "fuzz_util.h"
#include "legend_rows.h"

namespace quendrax {
namespace {

constexpr char PartSeparator = '\x1e';
constexpr size_t MaxWords = 12;

enum Obstacle : uint8_t {
  NoObstacle = 0,
  AscFolder = 1,
  AnsFolder = 2,
  AscFull = 3,
  AnsFull = 4,
  NoConfigFile = 5,
  ConfigFolder = 6,
  AllocationLimit = 7,
};

struct ProgramName {
  const char* path;  // below the scratch folder
  const char* base;  // the same, without the extension
};
constexpr std::array<ProgramName, 3> ProgramNames = {{
    {"quendrax", "quendrax"},
    {"q.v2.exe", "q"},
    {"dir.d/QX.EXE", "dir.d/QX"},
}};

struct Input {
  std::string_view switches, config, log, secondLog, control;
  bool hasSecondLog = false;
};

Input SplitInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 5> parts;
  size_t count = 0;
  while (count < parts.size()) {
    const size_t stop =
        count + 1 < parts.size() ? rest.find(PartSeparator) : rest.npos;
    parts[count++] = rest.substr(0, stop);
    if (stop == rest.npos) break;
    rest.remove_prefix(stop + 1);
  }
  Input input;
  input.switches = parts[0];
  input.config = parts[1];
  input.log = parts[2];
  input.secondLog = parts[3];
  input.hasSecondLog = count > 3;
  input.control = parts[4];
  return input;
}

uint8_t ControlByte(const Input& input, size_t i, uint8_t otherwise) {
  return i < input.control.size() ? static_cast<uint8_t>(input.control[i])
                                  : otherwise;
}

// ---------------------------------------------------------------------------
// The expected report, from the figures the run left behind.

// The ANSI number of a PC colour: bits 0 and 2 exchanged.
constexpr std::array<int, 8> AnsiColor = {0, 4, 2, 6, 1, 5, 3, 7};

// The one escape sequence that changes the colour from `from` to `to`.
std::string ColourChange(uint8_t from, uint8_t to) {
  std::string sequence = "\x1b[";
  if (((from & 0x80) && !(to & 0x80)) || ((from & 0x08) && !(to & 0x08))) {
    sequence += "0;";
    from &= 0x77;
  }
  if ((to & 0x80) && !(from & 0x80)) sequence += "5;";
  if ((to & 0x08) && !(from & 0x08)) sequence += "1;";
  sequence += std::to_string(40 + AnsiColor[(to >> 4) & 7]) + ";" +
              std::to_string(30 + AnsiColor[to & 7]) + "m";
  return sequence;
}

constexpr int DontCare = -1;

// ReportAsc as it must be, byte by byte, with the attribute each byte must
// have in ReportAns and whether it is a solid cell there.
struct ExpectedReport {
  std::string asc;
  std::vector<int> attr;  // DontCare for line ends
  std::vector<bool> solid;

  void Text(std::string_view text, uint8_t a) {
    for (char c : text) {
      if (c == '\n') {
        asc += "\r\n";
        attr.insert(attr.end(), {DontCare, DontCare});
        solid.insert(solid.end(), {false, false});
      } else {
        asc += c;
        attr.push_back(a);
        solid.push_back(false);
      }
    }
  }
  void Cell(uint8_t ch, uint8_t a) {
    asc += static_cast<char>(ch);
    attr.push_back(a);
    solid.push_back((a >> 4) == (a & 0x0F));
  }
};

struct Figures {
  int64_t total = 0;
  std::array<int64_t, MaxEvents> percent{};
  int32_t visible = 0;
  int64_t busy = 100;
};

Figures FiguresOf(const EventTables& tables) {
  Figures f;
  std::array<int64_t, MaxEvents> sums{};
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    for (int64_t s : *tables.Events[static_cast<size_t>(e)].slots) {
      sums[static_cast<size_t>(e)] += s;
    }
    f.total += sums[static_cast<size_t>(e)];
  }
  if (f.total == 0) return f;
  bool idleSeen = false;
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const int64_t p =
        (sums[static_cast<size_t>(e)] * 100 + f.total / 2) / f.total;
    if (tables.Events[static_cast<size_t>(e)].graphChar != ' ') {
      f.percent[static_cast<size_t>(e)] = p;
      ++f.visible;
    } else if (!idleSeen) {
      idleSeen = true;
      f.busy = 100 - p;
    }
  }
  return f;
}

// The grid as the stacking rule gives it: the last event at the bottom,
// each band from R(below) to R(below + s) - 1.
ChartColumns ExpectedGrid(const EventTables& tables, uint8_t phone) {
  ChartColumns grid;
  for (int32_t c = 0; c < SlotCount; ++c) {
    auto& cells = grid[static_cast<size_t>(c)];
    int64_t total = 0;
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      total += (*tables.Events[static_cast<size_t>(e)]
                     .slots)[static_cast<size_t>(c)];
    }
    for (auto& cell : cells) cell = ChartCell{' ', phone};
    if (total == 0) continue;
    auto rows = [total](int64_t x) { return (20 * x + total / 2) / total; };
    int64_t below = 0;
    int32_t filled = 0;
    for (int32_t e = tables.EventCount - 1; e >= 0; --e) {
      const EventType& event = tables.Events[static_cast<size_t>(e)];
      const int64_t s = (*event.slots)[static_cast<size_t>(c)];
      FUZZ_CHECK(s >= 0, "negative counter");
      for (int64_t r = rows(below); r < rows(below + s); ++r) {
        cells[static_cast<size_t>(r)] = ChartCell{event.graphChar, event.color};
        ++filled;
      }
      below += s;
    }
    FUZZ_CHECK(filled == ChartRows, "column %d: bands fill %d rows", c, filled);
  }
  return grid;
}

ExpectedReport ExpectedChart(const Run& run, const Figures& f) {
  const Colors& colors = run.tables.colors;
  const uint8_t text = static_cast<uint8_t>(colors.text);
  const uint8_t coord = static_cast<uint8_t>(colors.coord);
  const uint8_t hour = static_cast<uint8_t>(colors.hour);
  const uint8_t tear = static_cast<uint8_t>(colors.tear);
  ExpectedReport out;

  auto stamp = [](const LogTime& t) {
    return fuzz::Format(
        "%2u %s %u %02u:%02u:%02u", static_cast<unsigned>(t.day),
        MonthNames[static_cast<size_t>(t.month)],
        static_cast<unsigned>(t.year + 1900), static_cast<unsigned>(t.hour),
        static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second));
  };
  out.Text("Start time: " + stamp(run.scan.FirstStamp) + "\n", text);
  out.Text("End time:   " + stamp(run.scan.LastStamp) + "\n", text);
  // In line mode, the number of lines and the most busy at once.
  if (const LineState& line = run.account.line; line.on) {
    out.Text(fuzz::Format("Lines:      %u, at most %u busy at once\n",
                          static_cast<unsigned>(line.lines),
                          static_cast<unsigned>(line.Peak)),
             text);
  }
  out.Text("\n", text);
  out.Text(" Quendrax\n", hour);

  const int32_t from = run.settings.WorkFrom;
  const int32_t to = run.settings.WorkTo > from ? run.settings.WorkTo
                                                : run.settings.WorkTo + 24;
  const int32_t hours = to - from;
  const int32_t width = 24 / hours;
  const int32_t shown = f.visible;
  // The legend's rows as written out for each count, not as computed.
  FUZZ_CHECK(shown >= 0 && shown <= MaxEvents, "%d drawn events", shown);
  const test::LegendRows& legend =
      test::LegendRowsFor[static_cast<size_t>(shown)];

  for (int32_t r = ChartRows - 1; r >= 0; --r) {
    const bool label = (r + 1) % 5 == 0;
    if (label) {
      out.Text(fuzz::Format("%3u%% ", static_cast<unsigned>((r + 1) * 5)),
               hour);
      out.Text("\xC5 ", coord);
    } else {
      out.Text("     \xB3 ", coord);
    }
    for (int32_t c = 2 * from; c < 2 * to; ++c) {
      const ChartCell& cell =
          run.stats.ChartGrid[static_cast<size_t>(c % SlotCount)]
                             [static_cast<size_t>(r)];
      for (int32_t i = 0; i < width; ++i) out.Cell(cell.ch, cell.attr);
    }
    out.Text(label ? " \xC5" : " \xB3", coord);
    if (r == legend.total) {
      out.Text(fuzz::Format(" Total time %" PRId64 "h", f.total / 3600), text);
    } else if (r == legend.busy) {
      out.Text(
          fuzz::Format("   %3u%% Total busy", static_cast<unsigned>(f.busy)),
          text);
    } else if (const int32_t k = test::LegendEventAt(shown, r); k >= 0) {
      int32_t seen = -1;
      for (int32_t e = 0; e < run.tables.EventCount; ++e) {
        const EventType& event = run.tables.Events[static_cast<size_t>(e)];
        if (event.graphChar == ' ' || ++seen != k) continue;
        out.Text(" ", coord);
        out.Cell(event.graphChar, event.color);
        out.Text(fuzz::Format(
                     " %3u%% %s",
                     static_cast<unsigned>(f.percent[static_cast<size_t>(e)]),
                     event.name.data()),
                 text);
        break;
      }
    }
    out.Text("\n", coord);
  }

  out.Text("  0% ", hour);
  std::string axis = "\xC5\xC4";
  for (int32_t h = 0; h < hours; ++h) {
    axis += "\xC5";
    axis += std::string(static_cast<size_t>(2 * width - 1), '\xC4');
  }
  axis += "\xC5\xC1 ";
  out.Text(axis, coord);
  out.Text("Time of day\n", hour);

  out.Text("     \xB3 ", coord);
  std::string numbers;
  for (int32_t h = from; h <= to; ++h) {
    numbers += fuzz::Format("%-2u", static_cast<unsigned>(h % 24));
    numbers += std::string(static_cast<size_t>(2 * width - 2), ' ');
  }
  out.Text(numbers + "\n", hour);
  out.Text("\nStatistic generated by Quendrax from Tov ver 0.6\n", tear);
  return out;
}

// ---------------------------------------------------------------------------
// ReportAns against the expected bytes and attributes.

// The attribute that the sequence at `ans[j]` changes `current` to, and its
// length, when it is exactly the sequence the colour model writes for that
// change; -1 otherwise.
int ParseColourChange(const std::string& ans, size_t j, uint8_t current,
                      size_t& length) {
  if (j + 1 >= ans.size() || ans[j] != '\x1b' || ans[j + 1] != '[') return -1;
  size_t k = j + 2;
  std::vector<int> params;
  int value = -1;
  for (; k < ans.size() && k < j + 24; ++k) {
    const char c = ans[k];
    if (c >= '0' && c <= '9') {
      if (value > 1000) return -1;  // no colour code has that many digits
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';' || c == 'm') {
      if (value < 0) return -1;
      params.push_back(value);
      value = -1;
      if (c == 'm') break;
    } else {
      return -1;
    }
  }
  if (k >= ans.size() || ans[k] != 'm' || params.size() < 2) return -1;
  const int bg = params[params.size() - 2] - 40;
  const int fg = params[params.size() - 1] - 30;
  if (bg < 0 || bg > 7 || fg < 0 || fg > 7) return -1;
  bool reset = false, blink = false, bright = false;
  for (size_t p = 0; p + 2 < params.size(); ++p) {
    reset |= params[p] == 0;
    blink |= params[p] == 5;
    bright |= params[p] == 1;
  }
  uint8_t to = static_cast<uint8_t>((AnsiColor[static_cast<size_t>(bg)] << 4) |
                                    AnsiColor[static_cast<size_t>(fg)]);
  if (blink || (!reset && (current & 0x80))) to |= 0x80;
  if (bright || (!reset && (current & 0x08))) to |= 0x08;
  length = k + 1 - j;
  if (to == current) return -1;  // a change to the colour in force
  if (ans.compare(j, length, ColourChange(current, to)) != 0) return -1;
  return to;
}

struct AnsWalk {
  const ExpectedReport& expected;
  const std::string& ans;
  size_t furthest = 0;  // for the message when nothing fits
  std::string why;
  // Places already known not to fit, as (i, j, colour), so that names and
  // graph characters made of escape bytes cannot make the walk exponential.
  std::unordered_set<uint64_t> failed;

  // True if ans[j...] is expected.asc[i...] with colour changes between
  // the bytes, starting in colour `current`. Where an escape byte of the
  // text itself could also begin a colour change, both readings are tried.
  bool Match(size_t i, size_t j, uint8_t current) {
    for (;;) {
      if (j > furthest) furthest = j;
      if (i == expected.asc.size()) {
        if (j == ans.size()) return true;
        why = "bytes after the end of the report";
        return false;
      }
      const char plain = expected.asc[i];
      const int attr = expected.attr[i];
      char shown = plain;
      int shownAttr = attr;
      if (expected.solid[i]) {
        shown = (attr & 0x08) ? '\xDB' : ' ';
        shownAttr = attr & 0x7F;
      }
      size_t length = 0;
      const int change = ParseColourChange(ans, j, current, length);
      if (change >= 0) {
        if (shown == '\x1b' &&
            (shownAttr == DontCare || shownAttr == current)) {
          const uint64_t key =
              ((uint64_t{i} * (ans.size() + 1) + j) << 8) | current;
          if (failed.count(key) == 0) {
            if (Match(i + 1, j + 1, current)) return true;
            failed.insert(key);
          }
        }
        current = static_cast<uint8_t>(change);
        j += length;
        continue;
      }
      if (j >= ans.size() || ans[j] != shown) {
        why = fuzz::Format(
            "byte %zu of ReportAsc (0x%02x) is 0x%02x in ReportAns", i,
            static_cast<unsigned char>(shown),
            j < ans.size() ? static_cast<unsigned char>(ans[j]) : 0u);
        return false;
      }
      if (shownAttr != DontCare && shownAttr != current) {
        why = fuzz::Format(
            "byte %zu of ReportAsc in colour 0x%02x, expected 0x%02x", i,
            current, shownAttr);
        return false;
      }
      ++i;
      ++j;
    }
  }
};

void CheckAns(const ExpectedReport& expected, const std::string& ans) {
  FUZZ_CHECK(ans.compare(0, 4, "\x1b[0m") == 0,
             "ReportAns does not begin with the reset sequence");
  AnsWalk walk{expected, ans, 0, {}, {}};
  FUZZ_CHECK(walk.Match(0, 4, 0), "ReportAns: %s (near byte %zu)",
             walk.why.c_str(), walk.furthest);
}

// ---------------------------------------------------------------------------

void CheckReport(const Run& run, const std::string& asc,
                 const std::string& ans) {
  const EventTables& tables = run.tables;
  const RunSettings& settings = run.settings;
  // The hours outside the window hold nothing.
  for (int32_t h = settings.WorkTo; h != settings.WorkFrom; h = (h + 1) % 24) {
    for (int32_t e = 0; e < tables.EventCount; ++e) {
      const Slots& slots = *tables.Events[static_cast<size_t>(e)].slots;
      FUZZ_CHECK(slots[static_cast<size_t>(2 * h)] == 0 &&
                     slots[static_cast<size_t>(2 * h + 1)] == 0,
                 "hour %d outside the window holds time", h);
    }
  }
  const ChartColumns grid =
      ExpectedGrid(tables, static_cast<uint8_t>(tables.colors.phone));
  for (int32_t c = 0; c < SlotCount; ++c) {
    for (int32_t r = 0; r < ChartRows; ++r) {
      const ChartCell& got =
          run.stats.ChartGrid[static_cast<size_t>(c)][static_cast<size_t>(r)];
      const ChartCell& want =
          grid[static_cast<size_t>(c)][static_cast<size_t>(r)];
      FUZZ_CHECK(got == want,
                 "grid column %d row %d: 0x%02x/0x%02x, "
                 "expected 0x%02x/0x%02x",
                 c, r, got.ch, got.attr, want.ch, want.attr);
    }
  }
  const Figures f = FiguresOf(tables);
  FUZZ_CHECK(f.total > 0, "a report without counted time");
  FUZZ_CHECK(run.stats.TotalSeconds == f.total,
             "TotalSeconds %" PRId64 ", expected %" PRId64,
             run.stats.TotalSeconds, f.total);
  FUZZ_CHECK(run.stats.VisibleEventCount == f.visible,
             "VisibleEventCount %d, expected %d", run.stats.VisibleEventCount,
             f.visible);
  FUZZ_CHECK(run.stats.BusyPercent == f.busy,
             "BusyPercent %" PRId64 ", expected %" PRId64,
             run.stats.BusyPercent, f.busy);
  FUZZ_CHECK(run.scan.FirstStamp.year != -1, "a report without a first event");

  const ExpectedReport expected = ExpectedChart(run, f);
  if (asc != expected.asc) {
    size_t i = 0;
    while (i < asc.size() && i < expected.asc.size() &&
           asc[i] == expected.asc[i]) {
      ++i;
    }
    FUZZ_CHECK(false,
               "ReportAsc differs from the chart at byte %zu of %zu "
               "(expected %zu bytes)",
               i, asc.size(), expected.asc.size());
  }
  CheckAns(expected, ans);
}

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace
}  // namespace quendrax

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quendrax;
  const Input input = SplitInput(data, size);
  const uint8_t obstacle = ControlByte(input, 0, 0) % 8;
  const int32_t month = 1 + ControlByte(input, 2, 8) % 12;  // default Sep
  const Date today{1 + ControlByte(input, 1, 19) %
                           DaysInMonth[static_cast<size_t>(month - 1)],
                   month, 1980 + ControlByte(input, 3, 16) % 120};
  const int32_t allocations = ControlByte(input, 4, 0) % (MaxEvents + 1);
  const ProgramName& name =
      ProgramNames[ControlByte(input, 5, 0) % ProgramNames.size()];

  fuzz::ClearScratchDir();
  const std::string dir = fuzz::ScratchDir();
  ::mkdir((dir + "/dir.d").c_str(), 0755);
  const std::string base = dir + "/" + name.base;
  const std::string cfg = base + ".cfg";
  const std::string asc = base + ".asc";
  const std::string ans = base + ".ans";
  // Log names as a sysop types them: relative, since a name that begins
  // with '/' is a switch.
  std::error_code error;
  const std::string here =
      std::filesystem::relative(dir, std::filesystem::current_path(), error)
          .string();
  FUZZ_CHECK(!error && !here.empty() && here[0] != '/' && here[0] != '-',
             "no relative path to %s", dir.c_str());
  const std::string log = dir + "/node.log";
  const std::string secondLog = dir + "/second.log";
  const std::string logName = here + "/node.log";
  const std::string secondLogName = here + "/second.log";
  if (obstacle == ConfigFolder) {
    ::mkdir(cfg.c_str(), 0755);
  } else if (obstacle != NoConfigFile) {
    fuzz::WriteBytes(cfg, input.config);
  }
  fuzz::WriteBytes(log, input.log);
  if (input.hasSecondLog) fuzz::WriteBytes(secondLog, input.secondLog);
  if (obstacle == AscFolder) ::mkdir(asc.c_str(), 0755);
  if (obstacle == AnsFolder) ::mkdir(ans.c_str(), 0755);
  if (obstacle == AscFull && ::symlink("/dev/full", asc.c_str()) != 0) return 0;
  if (obstacle == AnsFull && ::symlink("/dev/full", ans.c_str()) != 0) return 0;

  // The command line.
  std::vector<std::string> args = {dir + "/" + name.path};
  bool anyName = false;
  std::string_view words = input.switches;
  while (!words.empty() && args.size() <= MaxWords) {
    const size_t start = words.find_first_not_of(" \t\n");
    if (start == words.npos) break;
    words.remove_prefix(start);
    const size_t end = std::min(words.find_first_of(" \t\n"), words.size());
    const std::string word(words.substr(0, end));
    words.remove_prefix(end);
    // Long options and absolute paths name files outside the target's
    // folder (reports, a configuration, /dev/zero as a log); they are
    // tested end to end instead.
    if (word.starts_with("--") ||
        (word[0] == '/' && word.find('/', 1) != std::string::npos)) {
      continue;
    }
    if (word[0] == '-' || word[0] == '/') {
      args.push_back(word);
      continue;
    }
    anyName = true;
    switch (static_cast<uint8_t>(word[0]) % 4) {
      case 0:
        args.push_back(logName);
        break;
      case 1:
        args.push_back(secondLogName);
        break;
      case 2:
        args.push_back(here + "/missing.log");
        break;
      default:
        args.push_back(here);
        break;
    }
  }
  if (!anyName) {
    args.push_back(logName);
    if (input.hasSecondLog) args.push_back(secondLogName);
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  char* outText = nullptr;
  size_t outSize = 0;
  std::FILE* out = ::open_memstream(&outText, &outSize);
  FUZZ_CHECK(out != nullptr, "open_memstream failed");
  auto run = std::make_unique<Run>();
  run->programPath = args[0];
  run->out = out;
  run->clock.fixed = today;
  if (obstacle == AllocationLimit)
    run->tables.counterAllocationsLeft = allocations;
  const ExitCode exit =
      RunProgram(*run, static_cast<int>(argv.size()), argv.data());
  std::fclose(out);
  const std::string output(outText, outSize);
  std::free(outText);
  const int code = static_cast<int>(exit);
  if (std::getenv("QUENDRAX_FUZZ_VERBOSE") != nullptr) {
    std::fprintf(stderr, "exit %d, obstacle %d, output:\n%s\n", code, obstacle,
                 output.c_str());
  }

  FUZZ_CHECK(code == 0 || code == 2 || code == 3 || code == 5 || code == 7 ||
                 code == 9,
             "exit code %d", code);
  const bool logsNamed = run->settings.AnyFileExists;
  // What the obstacle calls for once a named file exists.
  if (logsNamed && obstacle == NoConfigFile) {
    FUZZ_CHECK(code == 2 && Contains(output, "Can't find " + cfg + "!\n"),
               "missing configuration gave %d", code);
  }
  if (logsNamed && obstacle == ConfigFolder) {
    FUZZ_CHECK(
        code == 3 && Contains(output, "Can't open " + cfg + ", reason: "),
        "configuration folder gave %d", code);
  }
  if (code == 2) FUZZ_CHECK(obstacle == NoConfigFile, "exit code 2");
  if (code == 3) {
    FUZZ_CHECK(obstacle == ConfigFolder ||
                   (fuzz::RefusedAsUtf16(input.config) &&
                    Contains(output, "Can't read " + cfg +
                                         ", reason: UTF-16 text, save it as "
                                         "ANSI or UTF-8!\n")),
               "exit code 3");
  }
  if (code == 5) {
    FUZZ_CHECK(obstacle == AllocationLimit &&
                   Contains(output, "Error! Not enough memory!\n"),
               "exit code 5");
  }
  if (code == 7) {
    FUZZ_CHECK(obstacle >= AscFolder && obstacle <= AnsFull &&
                   (Contains(output, "Can't open file ") ||
                    Contains(output, "Can't write file ")),
               "exit code 7 with obstacle %d", obstacle);
  }
  // Named logs of which none exists end with 9 before anything is read.
  const bool noLogFound = run->settings.AnyFileNamed && !logsNamed &&
                          !run->settings.ShowHelp && !run->settings.ShowVersion;
  if (noLogFound) {
    FUZZ_CHECK(code == 9 && Contains(output, "ERROR: No files found!\n"),
               "no named log exists, exit code %d", code);
  }
  if (code == 9 && !noLogFound) {
    FUZZ_CHECK(Contains(output, "Can't find any valid log-file!\n"),
               "exit code 9 without its message");
  }
  const bool reportBlocked = obstacle >= AscFolder && obstacle <= AnsFull;
  if (reportBlocked) {
    FUZZ_CHECK(code != 0 || !logsNamed,
               "a report that cannot be written ended with 0");
  }

  if (code != 0 || !logsNamed) {
    // Nothing is left of the reports: a folder in the way is not one, nor,
    // when the reports were never begun, the link this target put there.
    if (!logsNamed && (obstacle == AscFull || obstacle == AnsFull)) return 0;
    FUZZ_CHECK(!fuzz::FileOrLinkAt(asc), "ReportAsc left after exit %d:\n%s",
               code, output.c_str());
    FUZZ_CHECK(!fuzz::FileOrLinkAt(ans), "ReportAns left after exit %d:\n%s",
               code, output.c_str());
    if (code == 0) {
      FUZZ_CHECK(Contains(output, "Usage: quendrax"), "no usage text");
    }
    return 0;
  }

  std::string ascBytes, ansBytes;
  FUZZ_CHECK(fuzz::ReadBytes(asc, ascBytes), "no ReportAsc after exit 0");
  FUZZ_CHECK(fuzz::ReadBytes(ans, ansBytes), "no ReportAns after exit 0");
  CheckReport(*run, ascBytes, ansBytes);
  return 0;
}
