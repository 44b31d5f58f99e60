// Fuzz target: line mode and match= lines, the whole run through RunProgram,
// against a plain reference of the accounting rules written in this file.
//
// The input is read as a program for a small generator, so that nearly every
// input is a configuration and logs worth running; missing bytes read as 0.
//   byte 0   settings: bits 0-2 the /l limit, bits 3-4 the cut-off of /d,
//            bits 5-7 today's date (as in fuzz_scan);
//   byte 1   configuration: bits 0-1 "lines=N" (none, 1, 3, 255), bits 2-3
//            the layout lines (none; binkd's with [%k]; binkd's with [%^];
//            a dated and a time-only one with %k and binkd's with [%^]),
//            bits 4-5 the blank (idle) events (none: every line drawn with
//            a blank left out; in menu order; all lines in reverse order;
//            Nap's line first), bits 6-7 --quiet and --trace;
//   bytes 2-3, 4-5  which of the 16 pattern lines and of the 16 match= lines
//            of the menus below are written;
//   then operations, each a byte and its arguments, until the input ends:
//            lines that report events for keys of a small pool (binkd lines
//            with the process number, dated lines with a tty, time-only
//            ones, lines of the built-in layouts), with event texts that the
//            patterns and match= lines read, durations among them (short,
//            long, saturating, %t forms that do not match); date headers;
//            the clock set forwards, backwards and to just before midnight,
//            days a month does not have; junk; bursts of up to 1031 new
//            keys at once; the start of the second and third log, perhaps
//            over the same hours.
// The configuration and the logs are written to files and the program runs
// on them through RunProgram, as from the command line (/l, /d, --quiet,
// --trace, the logs after "--"), so that the driver's own order of calls is
// what runs: StartLineMode or TakeLinesOneByOne, each log read line by line
// with its first dated line noted, EndLogFile or CloseInterval at its end,
// AddIdleTime after the last.
//
// The reference reads the same lines (the layouts with layout_reference.h,
// the built-in ones with built_in_reference.h, the durations with
// match_reference.h) and applies the rules plainly: a map from each key of
// the log file to its open interval and a list of the keys in the order in
// which they entered, the oldest leaving when a 1025th comes; the observed
// time of each file as stretches between its lines that report an event;
// the capacity N (with a layout that has %k) or 1; the idle time of each
// half hour, capacity less busy time but never below 0, for the first blank
// event; a call's start stepped back day by day in the calendar; every
// interval credited by fuzz::ExpectedCredit, each second on the half hour in
// which it begins, within the /l limit. Without "lines=" the same
// reference keeps one open interval for all lines, as the program does.
// After the run it checks: the events the configuration holds; every
// event's 48 counters; the peak; FirstStamp and LastStamp; the exit code
// (9 exactly when nothing was counted); in a report written, the line of
// the header that gives N and the peak, only in line mode; the settings
// read from the switches.
//
// QUENDRAX_FUZZ_VERBOSE=1 prints the configuration, the logs, what the
// program printed and the reference's figures.

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "built_in_reference.h"
#include "common/calendar.h"
#include "driver/driver.h"
#include "driver/run.h"
#include "fuzz_util.h"
#include "layout_reference.h"
#include "match_reference.h"
#include "zone_reference.h"

namespace quendrax {
namespace {

// ---------------------------------------------------------------------------
// The configuration: menus of lines, each a row the reference reads as
// written, without the loader.

// An event line (or, after "match=", a match line): column 1 the graph
// character, column 2 the requirement (' ' none, '_' a blank), then the
// colour, the name and the text.
struct MenuLine {
  char graph;
  char requirement;
  const char* colour;
  const char* name;
  const char* text;
};

constexpr std::array<MenuLine, 16> PatternMenu = {{
    {' ', ' ', "10", "Idle", "BEGIN"},
    {' ', ' ', "10", "Idle", "done"},
    {'<', ' ', "1E", "In", "incoming session"},
    {'>', ' ', "1C", "Out", "call to"},
    {'M', '<', "1A", "Mail", "EMSI"},
    {'M', '>', "1A", "Mail", "EMSI"},
    {'*', ' ', "0E", "Call", "CONNECT"},
    {'*', '_', "0E", "Call", "RING"},
    {'!', ' ', "0C", "Err", "ERROR"},
    {' ', ' ', "20", "Nap", "zz"},
    {'<', ' ', "1E", "In", "incoming"},
    {'!', '*', "0C", "Err", "NO CARRIER"},
    {' ', ' ', "10", "Idle", "line hangup"},
    {'>', ' ', "1C", "Out", "done (to"},
    {'M', ' ', "1A", "Mail", "EMSI: "},
    {' ', ' ', "10", "Idle", "call"},
}};
constexpr size_t NapLine = 9;

constexpr std::array<MenuLine, 16> MatchMenu = {{
    {'*', ' ', "0E", "Call", "* on-line at"},
    {'>', ' ', "1C", "Out", "Connect time %m minutes."},
    {'<', ' ', "1E", "In", "*time=%t"},
    {'M', ' ', "1A", "Mail", "total: %t online"},
    {'*', ' ', "0E", "Call", "T: %s"},
    {'!', '_', "0C", "Err", "* failed after %s s"},
    {' ', ' ', "10", "Idle", "*hangup"},
    {'F', ' ', "1C", "Fax", "fax *%% done in %s"},
    {' ', ' ', "10", "Idle", "ends after %s"},
    {'M', '<', "1A", "Mail", "* %t"},
    {'<', ' ', "1E", "In", "*incoming*"},
    {'*', ' ', "0E", "Call", "\\*%s"},
    {'>', '*', "1C", "Out", "* %m"},
    {'*', ' ', "0E", "Call", "%t*"},
    {'!', ' ', "0C", "Err", "\\\\ %s"},
    {'F', ' ', "1C", "Fax", "%s"},
}};

constexpr std::array<int32_t, 4> LineCounts = {0, 1, 3, 255};

// The layout lines of each choice of byte 1, bits 2-3.
const std::array<std::vector<std::string>, 4> LayoutChoices = {{
    {},
    {"%^ %d %b %T [%k] "},
    {"%^ %d %b %T [%^] "},
    {"%d.%m.%Y %T %k ", "%T %k: ", "%^ %d %b %T [%^] "},
}};

enum class IdleChoice { None, MenuOrder, Reversed, NapFirst };

constexpr size_t MaxLogs = 3;
constexpr size_t MaxLines = 5000;  // per input, bursts included
constexpr int MaxBursts = 2;
constexpr size_t LongestLine = 126;  // the reader keeps every byte of these

// ---------------------------------------------------------------------------
// The logs, generated from the input.

// A log line as written, and for a date header the date it gives.
struct LogLine {
  std::string text;
  bool header = false;
  bool headerValid = false;  // a date the program accepts
  LogTime headerDate;        // 00:00:00 of that date
};

struct Log {
  std::vector<LogLine> lines;
  bool crlf = false;
  bool lastWithoutFeed = false;
};

class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t Next() { return p_ < end_ ? *p_++ : 0; }
  bool Done() const { return p_ >= end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The generator's clock: only what the lines are written with. The
// reference reads the stamps from the lines, as the program does.
struct GeneratorClock {
  int32_t year = 1996;  // full year
  int32_t month = 9;    // 1..12
  int32_t day = 20;     // 0..48, perhaps outside the month
  int64_t second = 0;   // of the day
};

void NextGeneratorDay(GeneratorClock& c) {
  if (++c.day <= DaysInMonth[static_cast<size_t>(c.month - 1)]) return;
  c.day = 1;
  if (++c.month > 12) {
    c.month = 1;
    c.year = std::min(c.year + 1, 2099);
  }
}

void PreviousGeneratorDay(GeneratorClock& c) {
  if (--c.day >= 1) return;
  if (--c.month < 1) {
    c.month = 12;
    c.year = std::max(c.year - 1, 1980);
  }
  c.day = DaysInMonth[static_cast<size_t>(c.month - 1)];
}

void Advance(GeneratorClock& c, int64_t seconds) {
  c.second += seconds;
  while (c.second >= 86400) {
    c.second -= 86400;
    NextGeneratorDay(c);
  }
  while (c.second < 0) {
    c.second += 86400;
    PreviousGeneratorDay(c);
  }
}

// How far the clock moves before a line: seconds, minutes, hours (past the
// /l limits), or backwards.
int64_t AdvanceOf(uint8_t t) {
  if (t < 128) return t;
  if (t < 192) return 60 * (t - 128);
  if (t < 240) return 600 * (t - 192);
  if (t < 250) return 6 * 3600 * (t - 239);
  return -7 * 60 * (t - 249);
}

enum Form : uint8_t {
  Binkd,      // "+ 20 Sep 14:23:45 [2751] text"
  Dotted,     // "20.09.1996 14:23:45 tty2751 text"
  TimeKeyed,  // "14:23:45 tty2751: text"
  MonthName,  // "20 Sep 14:23:45 text", built in
  Numeric,    // "20/09 14:23:45 text", built in
  TimeOnly,   // "14:23:45 text", built in
  FormCount,
};

// The keys of the pool: the last two share their first 31 bytes, so they
// are one key.
constexpr std::array<const char*, 9> KeyPool = {
    "1001",
    "2001",
    "2002",
    "2003",
    "31337",
    "7",
    "",
    "abcdefghijklmnopqrstuvwxyz01234ABCD",
    "abcdefghijklmnopqrstuvwxyz01234WXYZ",
};

// Event texts: `before`, a duration of `kind` ('s', 't', 'm'; 0 for none;
// 'r' for bytes of the input), `after`.
struct TextRow {
  const char* before;
  char kind;
  const char* after;
};

constexpr std::array<TextRow, 32> Texts = {{
    {"BEGIN, binkd/1.1a-112/Linux", 0, ""},
    {"done (to 2:5020/1@fidonet, OK)", 0, ""},
    {"incoming session with 192.0.2.7", 0, ""},
    {"call to 2:5020/1@fidonet", 0, ""},
    {"EMSI: done", 0, ""},
    {"CONNECT 33600", 0, ""},
    {"RING", 0, ""},
    {"ERROR reading", 0, ""},
    {"zz", 0, ""},
    {"incoming", 0, ""},
    {"NO CARRIER", 0, ""},
    {"line hangup", 0, ""},
    {"John Doe on-line at 2400 BPS", 0, ""},
    {"Connect time ", 'm', " minutes."},
    {"done, time=", 't', ""},
    {"total: ", 't', " online"},
    {"T: ", 's', ""},
    {"session failed after ", 's', " s"},
    {"fax 3 pages % done in ", 's', ""},
    {"ends after ", 's', ""},
    {"EMSI ", 't', ""},
    {"*", 's', ""},
    {"", 't', " elapsed"},
    {"\\ ", 's', ""},
    {"", 's', ""},
    {"something else", 0, ""},
    {"servmgr listen on *:24554", 0, ""},
    {"calling", 0, ""},
    {"", 0, ""},
    {"Connect time ", 's', " minutes."},
    {"hangup after ", 't', " on-line at"},
    {"", 'r', ""},
}};
constexpr std::array<uint8_t, 14> DurationTexts = {13, 14, 15, 16, 17, 18, 19,
                                                   20, 21, 22, 23, 24, 29, 30};
constexpr std::array<uint8_t, 4> BurstTexts = {2, 0, 16, 12};

// Bytes of the input as text of a line: no line end, Ctrl-Z or zero, which
// the reader would take out or end the line at.
std::string RawBytes(Cursor& in, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) {
    char c = static_cast<char>(in.Next());
    if (c == '\n' || c == '\r' || c == '\x1a' || c == '\0') c = '?';
    s += c;
  }
  return s;
}

// A duration as a log writes it, or a near miss.
std::string DurationText(char kind, uint8_t uByte, uint8_t vByte) {
  const unsigned u = uByte;
  const unsigned v = vByte;
  switch (kind) {
    case 's':
      switch (u % 8) {
        case 0:
          return fuzz::Format("%u", v);
        case 1:
          return fuzz::Format("%u", u * v);
        case 2:
          return fuzz::Format("%u", v * 60u + u);
        case 3:
          return fuzz::Format("%u", v * 3600u + u);
        case 4:
          return "2147483647";
        case 5:
          return v & 1 ? "2147483648" : "99999999999";
        case 6:
          return fuzz::Format("%u.%u", v, u);
        default:
          return fuzz::Format("%u", v * v * v);
      }
    case 't':
      switch (u % 6) {
        case 0:
          return fuzz::Format("%u:%02u:%02u", v % 4u, u % 60u, v % 60u);
        case 1:
          return fuzz::Format("%u:%02u:%02u", v * 4u % 1000u, u % 100u,
                              v % 100u);
        case 2:
          return fuzz::Format("%u:%02u", v % 10u, u % 100u);
        case 3:
          return fuzz::Format("%02u:%02u", v % 100u, 60u + u % 40u);
        case 4:
          return v & 1 ? "1234:00:00" : "1:2";
        default:
          return fuzz::Format("%u:%02u:%02u", v % 24u, u % 60u, 99u);
      }
    case 'm':
      switch (u % 5) {
        case 0:
          return fuzz::Format("%u", v);
        case 1:
          return fuzz::Format("%u.%u", v, u);
        case 2:
          return fuzz::Format("%u.", v);
        case 3:
          return fuzz::Format("%u.%02u%u", v % 8u, u % 100u, v % 10u);
        default:
          return "35791395.9";
      }
  }
  return "";
}

std::string EventText(Cursor& in, uint8_t index) {
  const TextRow& row = Texts[index % Texts.size()];
  std::string text = row.before;
  if (row.kind == 'r') {
    text += RawBytes(in, in.Next() % 24);
  } else if (row.kind != 0) {
    const uint8_t u = in.Next();
    text += DurationText(row.kind, u, in.Next());
  }
  return text + row.after;
}

std::string StampedLine(Form form, const GeneratorClock& c, char prefix,
                        const std::string& key, const std::string& text) {
  const auto h = static_cast<unsigned>(c.second / 3600);
  const auto m = static_cast<unsigned>(c.second / 60 % 60);
  const auto s = static_cast<unsigned>(c.second % 60);
  const char* month = MonthNames[static_cast<size_t>(c.month - 1)];
  std::string line;
  switch (form) {
    case Binkd:
      line = fuzz::Format("%c %02d %s %02u:%02u:%02u [", prefix, c.day, month,
                          h, m, s) +
             key + "] ";
      break;
    case Dotted:
      line = fuzz::Format("%02d.%02d.%04d %02u:%02u:%02u tty", c.day, c.month,
                          c.year, h, m, s) +
             key + " ";
      break;
    case TimeKeyed:
      line = fuzz::Format("%02u:%02u:%02u tty", h, m, s) + key + ": ";
      break;
    case MonthName:
      line = fuzz::Format("%02d %s %02u:%02u:%02u ", c.day, month, h, m, s);
      break;
    case Numeric:
      line = fuzz::Format("%02d/%02d %02u:%02u:%02u ", c.day, c.month, h, m, s);
      break;
    default:
      line = fuzz::Format("%02u:%02u:%02u ", h, m, s);
      break;
  }
  return line + text;
}

LogLine HeaderLine(const GeneratorClock& c) {
  LogLine line;
  line.text =
      fuzz::Format("----------  Mon %d %s %d, begin", c.day,
                   MonthNames[static_cast<size_t>(c.month - 1)], c.year);
  line.header = true;
  line.headerValid =
      c.day >= 1 && c.day <= DaysInMonth[static_cast<size_t>(c.month - 1)];
  line.headerDate = LogTime{c.year - 1900, c.month - 1, c.day, 0, 0, 0};
  return line;
}

// Junk must never pass for a date header, which only the generator writes.
std::string Junk(Cursor& in) {
  std::string s = RawBytes(in, in.Next() % 64);
  if (s.size() >= 6 && s.compare(1, 5, "-----") == 0) s[1] = '=';
  return s;
}

std::vector<Log> GenerateLogs(Cursor& in, const Date& today) {
  std::vector<Log> logs;
  GeneratorClock clock;
  clock.year = today.year;
  clock.month = today.month;
  clock.day = today.day;
  Form form = Binkd;
  auto startLog = [&](uint8_t a) {
    logs.emplace_back();
    form = static_cast<Form>(a % FormCount);
    logs.back().crlf = (a >> 3) & 1;
    logs.back().lastWithoutFeed = (a >> 4) & 1;
  };
  startLog(in.Next());
  clock.second = 8 * 3600 + 97 * in.Next();
  size_t lines = 0;
  int bursts = 0;
  int burstKeys = 0;
  auto add = [&](LogLine line) {
    if (line.text.size() > LongestLine) line.text.resize(LongestLine);
    logs.back().lines.push_back(std::move(line));
    ++lines;
  };
  auto addStamped = [&](Form f, const std::string& key, const std::string& text,
                        char prefix) {
    LogLine line;
    line.text = StampedLine(f, clock, prefix, key, text);
    add(std::move(line));
  };
  while (!in.Done() && lines < MaxLines) {
    const uint8_t op = in.Next();
    const uint8_t modifier = op >> 4;
    const Form lineForm =
        modifier < 10 ? form : static_cast<Form>(modifier - 10);
    switch (op & 15) {
      case 7: {  // a date header: the same date, a later one, the day before
        const uint8_t a = in.Next();
        switch (a % 4) {
          case 1:
            NextGeneratorDay(clock);
            break;
          case 2:
            for (int d = (a >> 2) % 40; d > 0; --d) NextGeneratorDay(clock);
            break;
          case 3:
            PreviousGeneratorDay(clock);
            break;
        }
        if (a % 4 != 0) clock.second = 0;
        add(HeaderLine(clock));
        break;
      }
      case 8: {  // the clock set forwards or backwards
        const uint8_t a = in.Next();
        const uint8_t b = in.Next();
        constexpr std::array<int64_t, 4> Units = {1, 60, 600, 3600};
        Advance(clock, (a & 1 ? -1 : 1) * b * Units[(a >> 1) & 3]);
        break;
      }
      case 9: {
        LogLine line;
        line.text = Junk(in);
        add(std::move(line));
        break;
      }
      case 10: {  // many new keys at once
        const uint8_t a = in.Next();
        const uint8_t b = in.Next();
        const uint8_t c = in.Next();
        if (bursts == MaxBursts) break;
        ++bursts;
        const int count = (a & 3) == 0 ? 1020 + b % 12 : 2 + b % 40;
        for (int i = 0; i < count && lines < MaxLines; ++i) {
          const TextRow& row = Texts[BurstTexts[c % BurstTexts.size()]];
          std::string text = row.before;
          if (row.kind != 0) text += DurationText(row.kind, a, b);
          addStamped(lineForm, "b" + std::to_string(burstKeys++),
                     text + row.after, '+');
          Advance(clock, (a >> 4) % 3);
        }
        break;
      }
      case 11: {  // the next log, perhaps over the same hours again
        const uint8_t a = in.Next();
        const uint8_t back = in.Next();
        if (logs.size() == MaxLogs) break;
        startLog(a);
        if ((a >> 5) & 1) Advance(clock, -600 * int64_t{back});
        break;
      }
      case 12: {  // just before midnight, or a day the month may not have
        const uint8_t a = in.Next();
        switch (a % 4) {
          case 0:
            clock.second = 86399 - (a >> 2) % 90;
            break;
          case 1:
            clock.day = 31;
            break;
          case 2:
            clock.day = 0;
            break;
          default:
            clock.day = 29 + (a >> 2) % 20;
            break;
        }
        break;
      }
      case 14: {
        LogLine line;
        line.text = std::array<const char*, 3>{"", "   ", "\t"}[op % 3];
        add(std::move(line));
        break;
      }
      default: {  // a line of a key, perhaps with a call's length
        const uint8_t k = in.Next();
        Advance(clock, AdvanceOf(in.Next()));
        uint8_t t = in.Next();
        if ((op & 15) == 13) t = DurationTexts[t % DurationTexts.size()];
        if ((op & 15) == 15) t = static_cast<uint8_t>(Texts.size() - 1);
        const std::string text = EventText(in, t);
        addStamped(lineForm, KeyPool[k % KeyPool.size()], text,
                   "+- ?!"[(k >> 4) & 3]);
        break;
      }
    }
  }
  return logs;
}

std::string BytesOf(const Log& log) {
  std::string bytes;
  for (size_t i = 0; i < log.lines.size(); ++i) {
    bytes += log.lines[i].text;
    const bool last = i + 1 == log.lines.size();
    if (last && log.lastWithoutFeed && !log.lines[i].text.empty()) break;
    bytes += log.crlf ? "\r\n" : "\n";
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// The reference.

struct Settings {
  int32_t limit = 23;
  int32_t cutoffDays = 0;  // 0: none
  Date today;
  bool quiet = false;
  bool trace = false;
};

struct RefEvent {
  std::string name;
  char graph = 0;
};

constexpr int NoneRequired = -1;

struct RefPattern {
  int event = 0;
  int required = NoneRequired;  // or the graph character the open event needs
  std::string fragment;
};

struct RefMatch {
  int event = 0;
  int required = NoneRequired;
  std::vector<fuzz::ReferencePiece> pieces;
};

struct RefConfig {
  std::vector<RefEvent> events;  // in the order of first mention
  std::vector<RefPattern> patterns;
  std::vector<RefMatch> matches;
  std::vector<fuzz::ReferenceFormat> layouts;
  bool keyed = false;  // a layout holds %k
  int32_t lines = 0;   // N, 0 without "lines="
  int idle = NoEvent;  // the first event drawn with a blank

  int EventNamed(const MenuLine& row) {
    for (size_t e = 0; e < events.size(); ++e) {
      if (events[e].name == row.name) return static_cast<int>(e);
    }
    events.push_back({row.name, row.graph});
    if (row.graph == ' ' && idle == NoEvent) {
      idle = static_cast<int>(events.size() - 1);
    }
    return static_cast<int>(events.size() - 1);
  }
};

int RequirementOf(char column) {
  if (column == ' ') return NoneRequired;
  return column == '_' ? ' ' : column;
}

std::string ConfigLineText(const MenuLine& row) {
  return std::string{row.graph, row.requirement} + " " + row.colour + " " +
         row.name + " " + row.text + "\n";
}

// The configuration file the input asks for, and the reference's reading of
// it from the same rows.
std::string BuildConfig(Cursor& in, uint8_t choice, RefConfig& config) {
  const unsigned patternLow = in.Next();
  const unsigned patternBits = patternLow | unsigned{in.Next()} << 8;
  const unsigned matchLow = in.Next();
  const unsigned matchBits = matchLow | unsigned{in.Next()} << 8;
  const auto idle = static_cast<IdleChoice>((choice >> 4) & 3);

  std::string text = "phone=1\n";
  config.lines = LineCounts[choice & 3];
  if (config.lines > 0) text += "lines=" + std::to_string(config.lines) + "\n";
  for (const std::string& format : LayoutChoices[(choice >> 2) & 3]) {
    text += "layout=" + format + "\n";
    fuzz::ReferenceFormat f;
    FUZZ_CHECK(fuzz::CheckFormat(format, f), "layout %s", format.c_str());
    config.layouts.push_back(f);
    if (format.find("%k") != std::string::npos) config.keyed = true;
  }

  struct Row {
    const MenuLine* line;
    bool match;
  };
  std::vector<Row> rows;
  for (size_t i = 0; i < PatternMenu.size(); ++i) {
    const bool nap = idle == IdleChoice::NapFirst && i == NapLine;
    if (((patternBits >> i) & 1) && !nap) {
      rows.push_back({&PatternMenu[i], false});
    }
  }
  for (size_t i = 0; i < MatchMenu.size(); ++i) {
    if ((matchBits >> i) & 1) rows.push_back({&MatchMenu[i], true});
  }
  if (idle == IdleChoice::None) {
    std::erase_if(rows, [](const Row& r) { return r.line->graph == ' '; });
  } else if (idle == IdleChoice::Reversed) {
    std::reverse(rows.begin(), rows.end());
  } else if (idle == IdleChoice::NapFirst) {
    rows.insert(rows.begin(), {&PatternMenu[NapLine], false});
  }
  for (const Row& r : rows) {
    const int event = config.EventNamed(*r.line);
    const int required = RequirementOf(r.line->requirement);
    if (r.match) {
      text += "match=" + ConfigLineText(*r.line);
      RefMatch m{event, required, {}};
      FUZZ_CHECK(fuzz::ReferenceMatchText(r.line->text, m.pieces),
                 "match text %s", r.line->text);
      config.matches.push_back(std::move(m));
    } else {
      text += ConfigLineText(*r.line);
      config.patterns.push_back({event, required, r.line->text});
    }
  }
  return text;
}

// The plain calendar of the cut-off: the first day counted lies N - 1 days
// before today.
CutoffDay PlainCutoff(const Date& today, int32_t days) {
  CutoffDay c{today.year - 1900, today.month - 1, today.day};
  for (int32_t i = 1; i < days; ++i) {
    if (--c.day >= 1) continue;
    if (--c.month < 0) {
      c.month = 11;
      --c.year;
    }
    c.day = DaysInMonth[static_cast<size_t>(c.month)];
  }
  return c;
}

bool BeforeCutoff(const LogTime& t, const CutoffDay& c) {
  if (c.year == -1) return false;
  if (t.year != c.year) return t.year < c.year;
  if (t.month != c.month) return t.month < c.month;
  return t.day < c.day;
}

// `t` moved back by `seconds`, a day at a time over midnight: the day
// before a month's first (or a day 0) is the last day of the month before;
// a day past its month's end goes back by one; 1 January 1900, 00:00:00, is
// as far back as the calendar goes.
LogTime PlainStepBack(LogTime t, int64_t seconds) {
  int64_t clock = 3600 * int64_t{t.hour} + 60 * t.minute + t.second - seconds;
  while (clock < 0) {
    if (t.year <= 0 && t.month == 0 && t.day <= 1) {
      clock = 0;
      break;
    }
    if (t.day > 1) {
      --t.day;
    } else {
      if (--t.month < 0) {
        t.month = 11;
        --t.year;
      }
      t.day = DaysInMonth[static_cast<size_t>(t.month)];
    }
    clock += 86400;
  }
  t.hour = static_cast<int32_t>(clock / 3600);
  t.minute = static_cast<int32_t>(clock / 60 % 60);
  t.second = static_cast<int32_t>(clock % 60);
  return t;
}

struct Open {
  int event = NoEvent;
  LogTime start;
};

class Reference {
 public:
  Reference(const RefConfig& config, const Settings& settings)
      : config_(config),
        settings_(settings),
        lineMode_(config.lines > 0),
        counters_(config.events.size()) {
    if (settings.cutoffDays != 0) {
      cutoff_ = PlainCutoff(settings.today, settings.cutoffDays);
    }
  }

  void ReadLog(const Log& log) {
    // A new file: no key of it has a session, nothing of it is observed.
    sessions_.clear();
    order_.clear();
    fileDated_ = false;
    fileReported_ = false;
    for (const LogLine& line : log.lines) ReadLine(line);
    if (lineMode_) {
      // Every stretch of observed time ends at a line that reports an
      // event: a file without one is not observed.
      if (fileReported_) {
        Credit(observed_, observedTo_, last_);
        for (const auto& [key, open] : sessions_) {
          Count(open.event, open.start, last_);
        }
      }
      sessions_.clear();
      order_.clear();
    } else if (one_.event != NoEvent) {
      Count(one_.event, one_.start, last_);
      one_.event = NoEvent;
    }
  }

  // After the last log: the capacity the busy events left of each half
  // hour is the idle event's.
  void AddIdleTime() {
    if (!lineMode_ || config_.idle == NoEvent) return;
    const int64_t capacity = config_.keyed ? config_.lines : 1;
    for (size_t h = 0; h < SlotCount; ++h) {
      int64_t free = capacity * observed_[h];
      for (size_t e = 0; e < counters_.size(); ++e) {
        if (config_.events[e].graph != ' ') free -= counters_[e][h];
      }
      if (free > 0) counters_[static_cast<size_t>(config_.idle)][h] += free;
    }
  }

  const std::vector<Slots>& counters() const { return counters_; }
  int32_t peak() const { return peak_; }
  const LogTime& first() const { return first_; }
  const LogTime& last() const { return last_; }
  CutoffDay cutoff() const { return cutoff_; }
  int64_t total() const {
    int64_t sum = 0;
    for (const Slots& s : counters_) {
      for (int64_t v : s) sum += v;
    }
    return sum;
  }

 private:
  bool Busy(int event) const {
    return event != NoEvent &&
           config_.events[static_cast<size_t>(event)].graph != ' ';
  }

  void Credit(Slots& slots, const LogTime& from, const LogTime& to) const {
    const Slots credit = fuzz::ExpectedCredit(from, to, settings_.limit);
    for (size_t h = 0; h < SlotCount; ++h) slots[h] += credit[h];
  }

  // An interval of `event` from `from` to `to` ends: in line mode only a
  // busy event's counts.
  void Count(int event, const LogTime& from, const LogTime& to) {
    if (event == NoEvent || (lineMode_ && !Busy(event))) return;
    Credit(counters_[static_cast<size_t>(event)], from, to);
  }

  // What the line reads: its stamp, the text after it and its key.
  void ReadLine(const LogLine& line) {
    if (line.header) {
      if (!line.headerValid) return;
      const LogTime& d = line.headerDate;
      if (last_.year != d.year || last_.month != d.month ||
          last_.day != d.day) {
        last_ = d;
      }
      NoteDated();
      return;
    }
    const char* bytes = line.text.c_str();
    LogTime stamp;
    const char* text = nullptr;
    std::string key;
    bool stamped = false;
    for (size_t i = 0; i < config_.layouts.size() && !stamped; ++i) {
      const fuzz::ReferenceFormat& f = config_.layouts[i];
      fuzz::ReferenceStamp r;
      if ((!f.dated && last_.year == -1) ||
          !fuzz::MatchFormat(f.text, bytes, r)) {
        continue;
      }
      stamped = true;
      stamp = last_;
      if (f.dated) {
        stamp.year = r.year;
        if (r.year == -1) {
          stamp.year = settings_.today.year - 1900 -
                       (r.month > settings_.today.month - 1 ? 1 : 0);
        }
        stamp.month = r.month;
        stamp.day = r.day;
      }
      stamp.hour = r.hour;
      stamp.minute = r.minute;
      stamp.second = r.second;
      if (r.zoned) stamp = fuzz::ZonedLocal(stamp, r.zoneMinutes);
      text = bytes + r.text;
      if (f.text.find("%k") != std::string::npos) {
        key = line.text.substr(r.keyStart, std::min<size_t>(r.keyLength, 31));
      }
    }
    if (!stamped) {
      stamped =
          fuzz::plain::BuiltInStamp(last_, settings_.today, bytes, stamp, text);
    }
    if (!stamped) return;
    last_ = stamp;
    NoteDated();
    if (BeforeCutoff(last_, cutoff_) || text == nullptr) return;
    if (!lineMode_) key.clear();
    Choose(key, text);
  }

  // In line mode the file's first dated line is its first moment.
  void NoteDated() {
    if (!lineMode_ || fileDated_) return;
    fileDated_ = true;
    fileFirst_ = last_;
    observedTo_ = last_;
  }

  // The open interval of `key`, or nullptr while it has none.
  Open* OpenOf(const std::string& key) {
    if (!lineMode_) return one_.event == NoEvent ? nullptr : &one_;
    const auto s = sessions_.find(key);
    return s == sessions_.end() ? nullptr : &s->second;
  }

  bool Eligible(int required, const Open* open) const {
    return required == NoneRequired ||
           (open != nullptr &&
            config_.events[static_cast<size_t>(open->event)].graph == required);
  }

  // The event the text reports while the key's interval is open: the
  // longest fragment the text begins with among the patterns that may be
  // chosen, the first of equally long ones; else the first match= line
  // that may be chosen and matches, with the duration it read.
  void Choose(const std::string& key, const char* text) {
    Open* open = OpenOf(key);
    const RefPattern* best = nullptr;
    for (const RefPattern& p : config_.patterns) {
      if (best != nullptr && p.fragment.size() <= best->fragment.size()) {
        continue;
      }
      if (Eligible(p.required, open) &&
          std::string_view(text).starts_with(p.fragment)) {
        best = &p;
      }
    }
    if (best != nullptr) {
      Report(key, best->event);
      return;
    }
    for (const RefMatch& m : config_.matches) {
      int64_t seconds = -1;
      if (Eligible(m.required, open) &&
          fuzz::ReferenceMatch(m.pieces, text, seconds)) {
        if (seconds < 0) {
          Report(key, m.event);
        } else {
          Call(key, m.event, seconds);
        }
        return;
      }
    }
  }

  // The file's observed time runs on to this line, which reports an event.
  void Observe() {
    Credit(observed_, observedTo_, last_);
    observedTo_ = last_;
    fileReported_ = true;
  }

  // A key without a session gets one, opened for `event` at `start`; when
  // 1024 are held, the one that entered first is counted up to this line
  // and leaves.
  void Enter(const std::string& key, int event, const LogTime& start) {
    if (sessions_.size() == 1024) {
      const std::string oldest = order_.front();
      const Open& o = sessions_.at(oldest);
      Count(o.event, o.start, last_);
      sessions_.erase(oldest);
      order_.erase(order_.begin());
    }
    sessions_[key] = Open{event, start};
    order_.push_back(key);
  }

  void Leave(const std::string& key) {
    sessions_.erase(key);
    order_.erase(std::find(order_.begin(), order_.end(), key));
  }

  void NotePeak() {
    int32_t busy = 0;
    for (const auto& [key, open] : sessions_) busy += Busy(open.event);
    peak_ = std::max(peak_, busy);
  }

  void Report(const std::string& key, int event) {
    if (first_.year == -1) first_ = last_;
    if (!lineMode_) {
      if (one_.event == event) return;
      Count(one_.event, one_.start, last_);
      one_ = Open{event, last_};
      return;
    }
    Observe();
    if (Open* open = OpenOf(key); open == nullptr) {
      Enter(key, event, last_);
    } else if (open->event != event) {
      Count(open->event, open->start, last_);
      *open = Open{event, last_};
    }
    NotePeak();
  }

  // A call of `event` that lasted `seconds` and ended at this line.
  void Call(const std::string& key, int event, int64_t seconds) {
    const LogTime from = PlainStepBack(last_, seconds);
    if (lineMode_) Observe();
    LogTime start = from;
    bool opened = true;
    Open* open = OpenOf(key);
    if (open == nullptr) {
      if (lineMode_) {
        Enter(key, event, from);
      } else {
        one_ = Open{event, from};
      }
    } else if (open->event == event) {
      start = open->start;
      opened = false;
    } else {
      // An interval open since after the call's start counts nothing and
      // keeps its start for the call.
      if (open->start > from) {
        start = open->start;
      } else {
        Count(open->event, open->start, from);
      }
      *open = Open{event, start};
    }
    if (first_.year == -1) first_ = start;
    if (lineMode_ && opened && start == from && from < fileFirst_) {
      Credit(observed_, from, fileFirst_);
      fileFirst_ = from;
    }
    if (lineMode_) NotePeak();
    // The call is over: the idle event from here on, or nothing open.
    open = OpenOf(key);
    if (config_.idle != NoEvent) {
      if (open->event != config_.idle) {
        Count(open->event, open->start, last_);
        *open = Open{config_.idle, last_};
      }
    } else {
      Count(open->event, open->start, last_);
      if (lineMode_) {
        Leave(key);
      } else {
        one_.event = NoEvent;
      }
    }
  }

  const RefConfig& config_;
  const Settings& settings_;
  const bool lineMode_;
  CutoffDay cutoff_;
  std::vector<Slots> counters_;  // by event
  Slots observed_{};
  LogTime last_;
  LogTime first_;
  int32_t peak_ = 0;
  Open one_;  // without line mode: the one open interval
  // Line mode, the file being read.
  std::map<std::string, Open> sessions_;
  std::vector<std::string> order_;  // the keys with a session, oldest first
  bool fileDated_ = false;
  LogTime fileFirst_;
  LogTime observedTo_;
  bool fileReported_ = false;  // a line of the file reported an event
};

std::string StampText(const LogTime& t) {
  return fuzz::Format("%d/%d/%d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
}

void CheckCounters(const Run& run, const RefConfig& config,
                   const Reference& reference) {
  FUZZ_CHECK(
      run.tables.EventCount == static_cast<int32_t>(config.events.size()),
      "%d events, the configuration has %zu", run.tables.EventCount,
      config.events.size());
  for (size_t e = 0; e < config.events.size(); ++e) {
    const EventType& event = run.tables.Events[e];
    FUZZ_CHECK(config.events[e].name == event.name.data() &&
                   config.events[e].graph == static_cast<char>(event.graphChar),
               "event %zu is %s, expected %s", e, event.name.data(),
               config.events[e].name.c_str());
    const Slots& now = *event.slots;
    const Slots& want = reference.counters()[e];
    for (size_t h = 0; h < SlotCount; ++h) {
      FUZZ_CHECK(now[h] == want[h],
                 "event %zu (%s) slot %zu holds %lld, the reference %lld", e,
                 event.name.data(), h, static_cast<long long>(now[h]),
                 static_cast<long long>(want[h]));
    }
  }
  FUZZ_CHECK(
      run.tables.PatternCount == static_cast<int32_t>(config.patterns.size()) &&
          run.tables.MatchCount ==
              static_cast<int32_t>(config.matches.size()) &&
          run.tables.LayoutCount ==
              static_cast<int32_t>(config.layouts.size()) &&
          run.tables.Lines == config.lines,
      "the configuration was read otherwise");
}

}  // namespace
}  // namespace quendrax

// Zoned stamps are charted in the one zone the reference knows.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quendrax::fuzz::UseFuzzZone();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quendrax;
  Cursor in(data, size);
  const uint8_t settingsByte = in.Next();
  Settings settings;
  settings.limit = fuzz::Limits[settingsByte & 7];
  settings.cutoffDays = fuzz::CutoffDays[(settingsByte >> 3) & 3];
  settings.today = fuzz::Todays[(settingsByte >> 5) & 7];
  const uint8_t configByte = in.Next();
  settings.quiet = (configByte >> 6) & 1;
  settings.trace = (configByte >> 7) & 1;
  RefConfig config;
  const std::string configText = BuildConfig(in, configByte, config);
  const std::vector<Log> logs = GenerateLogs(in, settings.today);

  fuzz::ClearScratchDir();
  const std::string dir = fuzz::ScratchDir();
  const std::string program = dir + "/quendrax";
  fuzz::WriteBytes(program + ".cfg", configText);
  std::vector<std::string> args = {program,
                                   "/l" + std::to_string(settings.limit)};
  if (settings.cutoffDays != 0) {
    args.push_back("/d" + std::to_string(settings.cutoffDays));
  }
  if (settings.quiet) args.push_back("--quiet");
  if (settings.trace) args.push_back("--trace");
  args.push_back("--");
  const bool verbose = std::getenv("QUENDRAX_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "== configuration\n%s", configText.c_str());
  for (size_t i = 0; i < logs.size(); ++i) {
    const std::string path = dir + "/node" + std::to_string(i + 1) + ".log";
    const std::string bytes = BytesOf(logs[i]);
    fuzz::WriteBytes(path, bytes);
    args.push_back(path);
    if (verbose) std::fprintf(stderr, "== log %zu\n%s\n", i + 1, bytes.c_str());
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  auto run = std::make_unique<Run>();
  run->programPath = program;
  run->out = verbose ? stderr : fuzz::NullOutput();
  run->clock.fixed = settings.today;
  const ExitCode exit =
      RunProgram(*run, static_cast<int>(argv.size()), argv.data());

  Reference reference(config, settings);
  for (const Log& log : logs) reference.ReadLog(log);
  reference.AddIdleTime();
  if (verbose) {
    std::fprintf(stderr,
                 "== exit %d; the reference: peak %d, first %s, last %s\n",
                 static_cast<int>(exit), reference.peak(),
                 StampText(reference.first()).c_str(),
                 StampText(reference.last()).c_str());
    for (size_t e = 0; e < config.events.size(); ++e) {
      int64_t sum = 0;
      for (int64_t v : reference.counters()[e]) sum += v;
      std::fprintf(stderr, "%s: %lld s\n", config.events[e].name.c_str(),
                   static_cast<long long>(sum));
    }
  }

  FUZZ_CHECK(run->settings.MaxIntervalHours == settings.limit &&
                 run->settings.CutoffDate == reference.cutoff(),
             "the switches were read otherwise");
  CheckCounters(*run, config, reference);
  const LineState& line = run->account.line;
  FUZZ_CHECK(line.on == (config.lines > 0), "line mode %d", int{line.on});
  FUZZ_CHECK(line.Peak == reference.peak(), "peak %d, the reference %d",
             line.Peak, reference.peak());
  FUZZ_CHECK(run->scan.FirstStamp == reference.first(),
             "FirstStamp %s, the reference %s",
             StampText(run->scan.FirstStamp).c_str(),
             StampText(reference.first()).c_str());
  FUZZ_CHECK(run->scan.LastStamp == reference.last(),
             "LastStamp %s, the reference %s",
             StampText(run->scan.LastStamp).c_str(),
             StampText(reference.last()).c_str());

  const bool counted = reference.total() > 0;
  FUZZ_CHECK(exit == (counted ? ExitCode::Ok : ExitCode::NothingCounted),
             "exit code %d with %lld seconds counted", static_cast<int>(exit),
             static_cast<long long>(reference.total()));
  if (counted) {
    std::string asc;
    FUZZ_CHECK(fuzz::ReadBytes(program + ".asc", asc), "no ReportAsc");
    const std::string lines =
        fuzz::Format("\r\nLines:      %d, at most %d busy at once\r\n\r\n",
                     config.lines, reference.peak());
    const size_t end = asc.find("End time:");
    FUZZ_CHECK(end != std::string::npos, "no end time in ReportAsc");
    const size_t after = asc.find("\r\n", end);
    if (config.lines > 0) {
      FUZZ_CHECK(asc.compare(after, lines.size(), lines) == 0,
                 "no line of N and the peak after the end time");
    } else {
      FUZZ_CHECK(asc.compare(after, 4, "\r\n\r\n") == 0,
                 "more than the end time in the header");
    }
  }
  return 0;
}
