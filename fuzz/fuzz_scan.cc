// Fuzz target: the log scan, the event matching and the interval accounting
// on arbitrary log contents, with one fixed configuration that has a bit of
// everything (idle events, requirements, prefixes of each other, a fragment
// ending in a line feed, an empty fragment, a solid colour, 16 events).
//
// Input: one byte of settings (the /l limit, the cut-off, today's date), then
// any number of "layout=" lines (the key in any case), which are added to the
// configuration, then up to three logs separated by the byte 0x1E. Each log is
// written to a file and read through the real reader, line by line into
// ScanLogLine, and closed with CloseInterval, as the driver does; the second
// log keeps up to 255 characters a line, as a run with match= lines reads its
// logs, the others 127. Around every line the target checks:
//   - the reader, through ForEachLine as the driver reads, hands out exactly
//     the lines the bytes hold, whether in its block or in LineBuffer, and
//     none after the end; each 4096-byte block of the bytes is stripped and
//     scanned by every vector unit of the processor exactly as by the plain
//     scalar scan (the units it lacks are named on the first input);
//   - a layout line is kept exactly when the plain reading of formats in
//     layout_reference.h finds it well formed (the first eight of them);
//   - a line that one of them reads (the first in order, a time-only one
//     only once a date is known) gets the stamp that reading gives, and its
//     event is what the plain walk over the patterns chooses for the text
//     after the format, unless the line lies before the cut-off;
//   - any other line that is not a header is read by a plain reading of
//     the built-in layouts (namespace plain: every place walked to, every
//     number read in full, the event-text search from its start): the
//     scan's stamp is that reading's, and its event the one the plain walk
//     chooses for the text the plain search finds;
//   - on every line, ReadLayout and its piece-by-piece twin agree for each
//     configured layout; the built-in rows, read one by one, agree with the
//     plain reading of the built-in layouts (at most one of them reads the
//     line), ReadBuiltInStamp gives that row's reading, and ReadCommonStamp
//     reads exactly the lines of the common shapes (as the plain test of
//     their bytes finds them), giving the same reading;
//   - LastStamp is either unset (year -1, all else 0) or a complete stamp
//     with its month and time fields in range; FirstStamp is set once;
//   - at every place of the line where event text can begin, ChoosePattern
//     and ChoosePatternInLine choose what a plain walk over the patterns
//     chooses;
//   - a change of event comes from a line where that walk chooses a pattern
//     of the new event, and opens the new interval at LastStamp;
//   - the seconds credited for the interval that ended are those of an
//     independent reference, slot by slot, and at the end of each log every
//     counter holds what the reference credited, none negative.

#include <strings.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "account/interval.h"
#include "account/step_hour.h"
#include "built_in_reference.h"
#include "common/calendar.h"
#include "config/load_config.h"
#include "driver/driver.h"
#include "driver/run.h"
#include "fuzz_util.h"
#include "input/line_reader.h"
#include "layout_reference.h"
#include "zone_reference.h"
#include "platform/file.h"
#include "scan/match_event.h"
#include "scan/pattern_index.h"
#include "scan/read_built_in.h"
#include "scan/read_layout.h"
#include "scan/scan_line.h"

namespace quendrax {
namespace {

// Column 1 the graph character, column 2 the requirement, then colour, name
// and fragment, as a sysop writes them.
constexpr const char* ConfigText =
    "phone=1\n"
    "text=0E\n"
    "  10 Idle waiting\n"
    "  10 Idle NO CARRIER\n"
    "  10 Idle Idle\n"
    "* 0E Call CONNECT\n"
    "* 0E Call CONNECT 2400\n"
    "R 0C Ring RING\n"
    "R 0C Ring RINGING\n"
    "#* 1E User User\n"
    "# 1E User logged in\n"
    "M 1A Mail EMSI\n"
    "M_ 1A Mail incoming session\n"
    "F 1C Fax FAX\n"
    "F 1C Fax +FCON\n"
    "X 4F Hangup BUSY\n"
    "X* 4F Hangup NO CARRIER\\n\n"
    "D 99 Solid DL\n"
    "D 99 Solid Upload\n"
    "O 2E Out Dialing\n"
    "O 2E Out call to\n"
    "P 5D Ppp pppd[\n"
    "! 0C Err ERROR\n"
    "? 3B Quest ?\n"
    "L 70 Long 0123456789012345678901234567890123456789XYZ\n"
    "? 3B Quest a\\\\b\n"
    "E 07 Empty\n"
    "+ 1E Plus +\n"
    "+ 1E Plus -\n"
    "  20 Nap zz\n"
    "TooMany 0F Seventeenth never\n";

constexpr int32_t ConfiguredEvents = 16;
constexpr int32_t ConfiguredPatterns = 28;

constexpr char LogSeparator = '\x1e';

// StepHour on a stamp the scan produced must agree with the reference step;
// the accounting does not use it, but it is part of the calendar's API.
void CheckStepHour(const LogTime& t) {
  if (t.year == -1) return;
  LogTime stepped = t;
  StepHour(stepped);
  fuzz::ClockHour expected = fuzz::HourOf(t);
  fuzz::StepOneHour(expected);
  FUZZ_CHECK(fuzz::HourOf(stepped) == expected && stepped.minute == t.minute &&
                 stepped.second == t.second,
             "StepHour from %d/%d/%d %d", t.year, t.month, t.day, t.hour);
}

void CheckStamp(const LogTime& t, const char* what) {
  if (t.year == -1) {
    FUZZ_CHECK(t.month == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 &&
                   t.second == 0,
               "%s unset but not cleared", what);
    return;
  }
  FUZZ_CHECK(t.year >= 0, "%s year %d", what, t.year);
  FUZZ_CHECK(t.month >= 0 && t.month <= 11, "%s month %d", what, t.month);
  FUZZ_CHECK(t.hour >= 0 && t.hour <= 23, "%s hour %d", what, t.hour);
  FUZZ_CHECK(t.minute >= 0 && t.minute <= 59, "%s minute %d", what, t.minute);
  FUZZ_CHECK(t.second >= 0 && t.second <= 59, "%s second %d", what, t.second);
  FUZZ_CHECK(t.day >= 0, "%s day %d", what, t.day);
}

// Compares the matching with the plain reference at every place of `line`
// where event text can begin (after a blank or a tab), while `openEvent` is
// open. Returns true if at one of them the reference chooses a pattern of
// `event`; any change of event to `event` needs such a place.
bool CheckMatching(const EventTables& tables, const PatternIndex& index,
                   int32_t openEvent, int32_t event, const char* line) {
  bool found = false;
  for (const char* p = line; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t') continue;
    const char* text = p + 1;
    if (*text == ' ' || *text == '\t') continue;
    const int32_t expected = fuzz::ExpectedPattern(tables, openEvent, text);
    const int32_t chosen = ChoosePattern(index, openEvent, text);
    FUZZ_CHECK(chosen == expected,
               "ChoosePattern chose %d, expected %d, open event %d, text "
               "\"%s\"",
               chosen, expected, openEvent, text);
    // The line came from the reader, so it has the slack that the walk
    // four places at a time and the word compare rely on.
    const int32_t inLine = ChoosePatternInLine(index, openEvent, text);
    FUZZ_CHECK(inLine == expected,
               "ChoosePatternInLine chose %d, expected %d, open event %d, "
               "text \"%s\"",
               inLine, expected, openEvent, text);
    if (expected >= 0 &&
        tables.Patterns[static_cast<size_t>(expected)].event == event) {
      found = true;
    }
  }
  return found;
}

// The counters of every event as the reference has them: each credit the
// reference computes is added here, and the program's counters must follow.
using AllSlots = std::array<Slots, MaxEvents>;

// Adds `credit` to the model of `event` and compares that event's counters;
// the others are compared at the end of each log (CheckAllSlots), which is
// enough to catch time credited to the wrong event.
void CheckCredit(const Run& run, AllSlots& model, int32_t event,
                 const Slots& credit, const char* when) {
  Slots& expected = model[static_cast<size_t>(event)];
  const Slots& now = *run.tables.Events[static_cast<size_t>(event)].slots;
  for (size_t i = 0; i < now.size(); ++i) {
    expected[i] += credit[i];
    FUZZ_CHECK(now[i] == expected[i],
               "%s: event %d slot %zu holds %lld, expected %lld", when, event,
               i, (long long)now[i], (long long)expected[i]);
  }
}

void CheckAllSlots(const Run& run, const AllSlots& model) {
  for (int32_t e = 0; e < run.tables.EventCount; ++e) {
    const Slots& now = *run.tables.Events[static_cast<size_t>(e)].slots;
    FUZZ_CHECK(now == model[static_cast<size_t>(e)],
               "event %d: counters differ from the reference", e);
    for (int64_t slot : now) FUZZ_CHECK(slot >= 0, "event %d: counter < 0", e);
  }
}

Run& ConfiguredRun() {
  static Run* run = [] {
    auto* r = new Run;
    r->out = fuzz::NullOutput();
    std::string_view text = ConfigText;
    while (!text.empty()) {
      const size_t end = text.find('\n');
      const std::string line(text.substr(0, end + 1));
      HandleConfigLine(r->tables, r->out, line.c_str());
      text.remove_prefix(end + 1);
    }
    CombineColors(r->tables.colors);
    IndexPatterns(r->tables, r->patternIndex);
    FUZZ_CHECK(r->tables.EventCount == ConfiguredEvents &&
                   r->tables.PatternCount == ConfiguredPatterns,
               "configuration gave %d events and %d patterns",
               r->tables.EventCount, r->tables.PatternCount);
    // The matching must see the patterns: a target that never changes
    // event would pass every check and test nothing.
    FUZZ_CHECK(ChoosePattern(r->patternIndex, NoEvent, "CONNECT 2400\n") == 4,
               "the configured patterns are not matched");
    return r;
  }();
  return *run;
}

// Every 4096-byte block of the log, stripped and scanned by each vector
// unit this processor has, must give what the plain scalar scan gives: the
// same kept bytes and the same line ends. The units it lacks are named
// once, so that a run never passes them over without a word.
void CheckBlockScans(const uint8_t* data, size_t size) {
  static const VectorUnit best = [] {
    const VectorUnit detected = DetectVectorUnit();
    const char* const labels[] = {"the plain scan", "SSE2", "AVX2", "AVX-512"};
    for (auto u = static_cast<size_t>(detected) + 1; u < std::size(labels);
         ++u) {
      std::fprintf(stderr,
                   "fuzz_scan: %s not available on this processor, its block "
                   "scan not checked\n",
                   labels[u]);
    }
    return detected;
  }();
  for (size_t from = 0; from < size; from += BlockSize) {
    const int32_t length =
        static_cast<int32_t>(std::min<size_t>(BlockSize, size - from));
    std::array<char, BlockSize + ReadPadding> plain{};
    std::memcpy(plain.data(), data + from, static_cast<size_t>(length));
    LineEnds plainEnds;
    plainEnds.fill(0xFFFF);
    const int32_t kept =
        PrepareBlock(VectorUnit::Scalar, plain.data(), length, plainEnds);
    for (VectorUnit unit :
         {VectorUnit::Sse2, VectorUnit::Avx2, VectorUnit::Avx512}) {
      if (unit > best) continue;
      std::array<char, BlockSize + ReadPadding> vector{};
      // Whatever follows the block must not matter.
      std::memset(vector.data(), '\n', vector.size());
      std::memcpy(vector.data(), data + from, static_cast<size_t>(length));
      LineEnds ends;
      ends.fill(0xFFFF);
      const int32_t vectorKept =
          PrepareBlock(unit, vector.data(), length, ends);
      FUZZ_CHECK(
          vectorKept == kept && std::memcmp(vector.data(), plain.data(),
                                            static_cast<size_t>(kept)) == 0,
          "unit %d keeps other bytes of the block at %zu", int(unit), from);
      // Up to and including the list's closing 0.
      const auto last = std::find(plainEnds.begin(), plainEnds.end(), 0);
      FUZZ_CHECK(last != plainEnds.end() &&
                     std::equal(plainEnds.begin(), last + 1, ends.begin()),
                 "unit %d finds other line feeds in the block at %zu",
                 int(unit), from);
    }
  }
}

using Formats = std::vector<fuzz::ReferenceFormat>;

// What the configured layouts must make of `line`, by the plain reading: the
// first format that reads it, with its year completed as the scan does.
// False when none does (or the line is a header), and then the built-in
// layouts decide.
bool ExpectedLayoutStamp(const Run& run, const Formats& formats,
                         const char* line, LogTime& stamp, size_t& text) {
  if (line[0] != '\0' && std::strncmp(line + 1, "-----", 5) == 0) {
    return false;
  }
  const LogTime& last = run.scan.LastStamp;
  for (const fuzz::ReferenceFormat& f : formats) {
    if (!f.dated && last.year == -1) continue;
    fuzz::ReferenceStamp r;
    if (!fuzz::MatchFormat(f.text, line, r)) continue;
    stamp = last;
    if (f.dated) {
      const Date today = *run.clock.fixed;
      stamp.year = r.year;
      if (r.year == -1) {
        stamp.year = today.year - 1900 - (r.month > today.month - 1 ? 1 : 0);
      }
      stamp.month = r.month;
      stamp.day = r.day;
    }
    stamp.hour = r.hour;
    stamp.minute = r.minute;
    stamp.second = r.second;
    if (r.zoned) stamp = fuzz::ZonedLocal(stamp, r.zoneMinutes);
    text = r.text;
    return true;
  }
  return false;
}

bool BeforeCutoff(const LogTime& t, const CutoffDay& c) {
  if (t.year != c.year) return t.year < c.year;
  if (t.month != c.month) return t.month < c.month;
  return t.day < c.day;
}

// The built-in layouts read the plain way.
namespace plain = fuzz::plain;

// The fast readers against their twins on `line`, which came from the
// reader: ReadLayout against ReadLayoutByPieces for every configured
// layout; the built-in rows one by one against the plain reading, and
// ReadBuiltInStamp and ReadCommonStamp against the row that reads the line.
void CheckReaderTwins(const Run& run, const LogTime& last, const char* line) {
  for (int32_t i = 0; i < run.tables.LayoutCount; ++i) {
    const Layout& layout = run.tables.Layouts[static_cast<size_t>(i)];
    StampReading fused;
    StampReading byPieces;
    const bool read = ReadLayout(layout, line, fused);
    FUZZ_CHECK(read == ReadLayoutByPieces(layout, line, byPieces) &&
                   (!read || fused == byPieces),
               "layout %d: ReadLayout and its piece-by-piece twin differ", i);
  }

  LogTime stamp;
  const char* text = nullptr;
  const bool stamped =
      plain::BuiltInStamp(last, *run.clock.fixed, line, stamp, text);
  int rowsReading = 0;
  StampReading row;
  for (DateField date :
       {DateField::None, DateField::MonthNumber, DateField::MonthName}) {
    StampReading r;
    if (!ReadBuiltInRow(date, last, line, r)) continue;
    ++rowsReading;
    row = r;
    FUZZ_CHECK(r.dated == (date != DateField::None) && r.year == -1 &&
                   r.time.hour == stamp.hour && r.time.minute == stamp.minute &&
                   r.time.second == stamp.second &&
                   (!r.dated || (r.month == stamp.month && r.day == stamp.day)),
               "row %d read %d/%d %d:%d:%d, the plain reading %d/%d "
               "%d:%d:%d",
               int(date), r.month, r.day, r.time.hour, r.time.minute,
               r.time.second, stamp.month, stamp.day, stamp.hour, stamp.minute,
               stamp.second);
    FUZZ_CHECK(r.text == text, "row %d: event text at %td, plain at %td",
               int(date), r.text != nullptr ? r.text - line : -1,
               text != nullptr ? text - line : -1);
  }
  FUZZ_CHECK(rowsReading == (stamped ? 1 : 0),
             "%d rows read a line that the plain reading %s", rowsReading,
             stamped ? "reads" : "refuses");

  StampReading fast;
  const bool read = ReadBuiltInStamp(last, line, fast);
  FUZZ_CHECK(read == stamped && (!read || fast == row),
             "ReadBuiltInStamp differs from its row");
  StampReading words;
  const bool common = ReadCommonStamp(last, line, words);
  FUZZ_CHECK(common == plain::CommonShape(last, line),
             "ReadCommonStamp %s a line %s the common shapes",
             common ? "reads" : "leaves", common ? "outside" : "of");
  FUZZ_CHECK(!common || words == row, "ReadCommonStamp differs from its row");
}

void ScanOneLog(Run& run, AllSlots& model, const Formats& formats,
                const std::string& path, const uint8_t* data, size_t size,
                int32_t lineLimit) {
  CheckBlockScans(data, size);
  fuzz::WriteBytes(path, data, size);
  InputFile file;
  FUZZ_CHECK(OpenForReading(path, file), "cannot open %s", path.c_str());
  StartInput(run.reader, file, /*showProgress=*/true, run.out);
  if (lineLimit != MaxLineLength) SetLineLimit(run.reader, lineLimit);
  const int32_t limit = run.settings.MaxIntervalHours;
  const std::vector<std::string> lines =
      fuzz::ExpectedLinesOf(data, size, static_cast<size_t>(lineLimit));
  FUZZ_CHECK(run.account.OpenInterval.event == NoEvent,
             "an interval is open at the start of a log");

  size_t index = 0;
  // As the driver reads: a line in the reader's block or in LineBuffer.
  ForEachLine(run.reader, [&](const char* line) {
    FUZZ_CHECK(index < lines.size(), "the reader gave an extra line");
    const std::string& expected = lines[index++];
    FUZZ_CHECK(std::memcmp(line, expected.data(), expected.size()) == 0 &&
                   line[expected.size()] == '\0',
               "line %zu differs from the file's", index);

    const Interval open = run.account.OpenInterval;
    const LogTime first = run.scan.FirstStamp;
    const LogTime before = run.scan.LastStamp;
    LogTime layoutStamp;
    size_t textAt = 0;
    const bool byLayout =
        ExpectedLayoutStamp(run, formats, line, layoutStamp, textAt);
    CheckReaderTwins(run, before, line);
    ScanLogLine(run.scan, run.account, ScanRulesOf(run), line);
    const LogTime& last = run.scan.LastStamp;
    const Interval& now = run.account.OpenInterval;
    bool reported = CheckMatching(run.tables, run.patternIndex, open.event,
                                  now.event, line);
    if (byLayout) {
      FUZZ_CHECK(last == layoutStamp,
                 "layout line %zu read as %d/%d/%d %d:%d:%d, expected "
                 "%d/%d/%d %d:%d:%d",
                 index, last.year, last.month, last.day, last.hour, last.minute,
                 last.second, layoutStamp.year, layoutStamp.month,
                 layoutStamp.day, layoutStamp.hour, layoutStamp.minute,
                 layoutStamp.second);
      int32_t want = open.event;
      if (!BeforeCutoff(last, run.settings.CutoffDate)) {
        const int32_t pattern =
            fuzz::ExpectedPattern(run.tables, open.event, line + textAt);
        if (pattern >= 0) {
          want = run.tables.Patterns[static_cast<size_t>(pattern)].event;
        }
      }
      FUZZ_CHECK(now.event == want,
                 "layout line %zu: event %d, expected %d (text at %zu)", index,
                 now.event, want, textAt);
      reported = true;
    } else if (line[0] == '\0' || std::strncmp(line + 1, "-----", 5) != 0) {
      // Not a header, and no configured layout reads it: the built-in
      // layouts decide, and where the event text begins with them.
      LogTime stamp;
      const char* text = nullptr;
      const bool stamped =
          plain::BuiltInStamp(before, *run.clock.fixed, line, stamp, text);
      FUZZ_CHECK(last == (stamped ? stamp : before),
                 "line %zu read as %d/%d/%d %d:%d:%d, expected %d/%d/%d "
                 "%d:%d:%d",
                 index, last.year, last.month, last.day, last.hour, last.minute,
                 last.second, stamp.year, stamp.month, stamp.day, stamp.hour,
                 stamp.minute, stamp.second);
      int32_t want = open.event;
      if (stamped && text != nullptr &&
          !BeforeCutoff(last, run.settings.CutoffDate)) {
        const int32_t pattern =
            fuzz::ExpectedPattern(run.tables, open.event, text);
        if (pattern >= 0) {
          want = run.tables.Patterns[static_cast<size_t>(pattern)].event;
        }
      }
      FUZZ_CHECK(now.event == want,
                 "line %zu: event %d, expected %d (text at %td)", index,
                 now.event, want, text != nullptr ? text - line : -1);
      reported = true;
    }
    CheckStamp(last, "LastStamp");
    CheckStamp(run.scan.FirstStamp, "FirstStamp");
    CheckStepHour(last);
    if (first.year != -1) {
      FUZZ_CHECK(run.scan.FirstStamp == first, "FirstStamp moved");
    }

    if (now.event == open.event) {
      // The same event goes on, or nothing was reported.
      if (open.event != NoEvent) {
        FUZZ_CHECK(now.start == open.start, "interval start moved");
      }
      return;
    }
    FUZZ_CHECK(now.event >= 0 && now.event < run.tables.EventCount,
               "open event %d", now.event);
    FUZZ_CHECK(now.start == last, "new interval not opened at LastStamp");
    FUZZ_CHECK(last.year != -1, "an event without a date");
    FUZZ_CHECK(reported, "event %d chosen for a line without its fragment",
               now.event);
    if (first.year == -1) {
      FUZZ_CHECK(run.scan.FirstStamp == last, "FirstStamp not the first event");
    }
    if (open.event != NoEvent) {
      CheckCredit(run, model, open.event,
                  fuzz::ExpectedCredit(open.start, last, limit),
                  "change of event");
    }
  });
  FUZZ_CHECK(index == lines.size(), "the reader lost lines: %zu of %zu", index,
             lines.size());
  FUZZ_CHECK(NextLine(run.reader) == nullptr && ReadLine(run.reader) == nullptr,
             "a line after the end");

  const Interval open = run.account.OpenInterval;
  if (open.event != NoEvent) CloseInterval(run.account, run.scan.LastStamp);
  FUZZ_CHECK(run.account.OpenInterval.event == NoEvent,
             "an interval is open after the end of a log");
  if (open.event != NoEvent) {
    CheckCredit(run, model, open.event,
                fuzz::ExpectedCredit(open.start, run.scan.LastStamp, limit),
                "end of log");
  }
  CheckAllSlots(run, model);
  CloseInput(file);
  EndInput(run.reader);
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
  if (size == 0) return 0;
  Run& run = ConfiguredRun();
  // Fresh scan state and counters; the tables stay.
  const uint8_t settings = data[0];
  run.settings = RunSettings{};
  run.settings.MaxIntervalHours = fuzz::Limits[settings & 7];
  run.clock.fixed = fuzz::Todays[(settings >> 5) & 7];
  if (const int32_t days = fuzz::CutoffDays[(settings >> 3) & 3]; days != 0) {
    run.settings.CutoffDate = CutoffForDays(*run.clock.fixed, days);
  }
  run.scan = ScanState{};
  StartAccounting(run.account, run.tables, run.settings.MaxIntervalHours);
  for (int32_t e = 0; e < run.tables.EventCount; ++e) {
    run.tables.Events[static_cast<size_t>(e)].slots->fill(0);
  }

  static AllSlots model;
  model = AllSlots{};
  const std::string path = fuzz::ScratchDir() + "/node.log";
  const uint8_t* log = data + 1;
  const uint8_t* end = data + size;

  // The layout lines at the front, as the loader reads them.
  run.tables.LayoutCount = 0;
  Formats formats;
  while (end - log >= 7 &&
         strncasecmp(reinterpret_cast<const char*>(log), "layout=", 7) == 0) {
    const uint8_t* stop = static_cast<const uint8_t*>(
        std::memchr(log, '\n', static_cast<size_t>(end - log)));
    stop = stop == nullptr ? end : stop + 1;
    std::string line(reinterpret_cast<const char*>(log),
                     static_cast<size_t>(stop - log));
    line = line.substr(0, std::min(line.size(), std::strlen(line.c_str())));
    if (line.size() > static_cast<size_t>(MaxLineLength)) {
      line.resize(static_cast<size_t>(MaxLineLength));
    }
    HandleConfigLine(run.tables, run.out, line.c_str());
    fuzz::ReferenceFormat format;
    if (fuzz::CheckFormat(line.substr(7), format) &&
        formats.size() < static_cast<size_t>(MaxLayouts)) {
      formats.push_back(format);
    }
    FUZZ_CHECK(run.tables.LayoutCount == static_cast<int32_t>(formats.size()),
               "%d layouts kept, %zu well formed", run.tables.LayoutCount,
               formats.size());
    FUZZ_CHECK(run.tables.PatternCount == ConfiguredPatterns,
               "a layout line added a pattern");
    log = stop;
  }
  for (int logs = 0; logs < 3; ++logs) {
    const uint8_t* stop =
        logs < 2 ? static_cast<const uint8_t*>(std::memchr(
                       log, LogSeparator, static_cast<size_t>(end - log)))
                 : nullptr;
    if (stop == nullptr) stop = end;
    ScanOneLog(run, model, formats, path, log, static_cast<size_t>(stop - log),
               logs == 1 ? MaxLongLineLength : MaxLineLength);
    if (stop == end) break;
    log = stop + 1;
  }
  return 0;
}
