// Fuzz target: the configuration loader on arbitrary file contents.
//
// The bytes become the configuration file beside a program path in the
// scratch folder, and LoadConfig reads them through the line reader. Whatever
// the file holds, the tables must stay within their limits and hold what the
// rest of the run relies on: every pattern names an existing event, names and
// fragments are zero-terminated within their fields, counters are allocated
// and zero. The same lines, cut by hand and handed to HandleConfigLine one by
// one, must build the same tables, so that the loader loses no line and
// stops where the pattern table fills. And the pattern index built from
// them must make ChoosePattern and ChoosePatternInLine choose what a plain walk
// over the patterns chooses, for texts made from the fragments themselves.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/derive_path.h"
#include "config/load_config.h"
#include "driver/run.h"
#include "fuzz_util.h"
#include "scan/pattern_index.h"

namespace quendrax {
namespace {

void CheckTables(const EventTables& tables) {
  FUZZ_CHECK(tables.EventCount >= 0 && tables.EventCount <= MaxEvents,
             "EventCount %d", tables.EventCount);
  FUZZ_CHECK(tables.PatternCount >= 0 && tables.PatternCount <= MaxPatterns,
             "PatternCount %d", tables.PatternCount);
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const EventType& event = tables.Events[static_cast<size_t>(e)];
    const auto& name = event.name;
    const size_t length = strnlen(name.data(), name.size());
    FUZZ_CHECK(length <= static_cast<size_t>(MaxNameLength),
               "event %d: name not zero-terminated", e);
    for (size_t i = length; i < name.size(); ++i) {
      FUZZ_CHECK(name[i] == '\0', "event %d: byte %zu after the name", e, i);
    }
    // A name ends at a blank, a tab or a line feed, so none is inside it.
    FUZZ_CHECK(std::strpbrk(name.data(), " \t\n") == nullptr,
               "event %d: separator inside the name", e);
    for (int32_t other = 0; other < e; ++other) {
      FUZZ_CHECK(tables.Events[static_cast<size_t>(other)].name != name,
                 "events %d and %d share a name", other, e);
    }
    FUZZ_CHECK(event.slots != nullptr, "event %d has no counters", e);
    for (int64_t slot : *event.slots) {
      FUZZ_CHECK(slot == 0, "event %d: counter not zero", e);
    }
  }
  for (int32_t e = tables.EventCount; e < MaxEvents; ++e) {
    FUZZ_CHECK(tables.Events[static_cast<size_t>(e)].slots == nullptr,
               "unused event %d has counters", e);
  }
  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(p)];
    FUZZ_CHECK(pattern.event < tables.EventCount, "pattern %d: event %d of %d",
               p, pattern.event, tables.EventCount);
    const auto& fragment = pattern.fragment;
    const size_t length = strnlen(fragment.data(), fragment.size());
    FUZZ_CHECK(length <= static_cast<size_t>(MaxFragmentLength),
               "pattern %d: fragment not zero-terminated", p);
    FUZZ_CHECK(pattern.length == length, "pattern %d: length %u, text %zu", p,
               pattern.length, length);
    // '_' stands for a blank and a tab for no requirement; neither is kept.
    FUZZ_CHECK(pattern.requiredGraph != '_' && pattern.requiredGraph != '\t',
               "pattern %d: requirement 0x%02x", p, pattern.requiredGraph);
  }
}

// The matching on the tables just read, against the plain reference: for
// each fragment, the fragment itself, with a byte more, and with its last
// byte gone, while no event is open and while each event is open whose
// graph character some requirement names.
void CheckMatching(const EventTables& tables) {
  PatternIndex index;
  IndexPatterns(tables, index);
  std::vector<int32_t> openEvents = {NoEvent};
  for (int32_t e = 0; e < tables.EventCount; ++e) {
    const uint8_t graph = tables.Events[static_cast<size_t>(e)].graphChar;
    bool required = false;
    for (int32_t p = 0; p < tables.PatternCount; ++p) {
      required |=
          tables.Patterns[static_cast<size_t>(p)].requiredGraph == graph;
    }
    bool seen = false;
    for (int32_t other : openEvents) {
      seen |= other != NoEvent &&
              tables.Events[static_cast<size_t>(other)].graphChar == graph;
    }
    if (required && !seen) openEvents.push_back(e);
  }
  std::string text;
  for (int32_t p = 0; p < tables.PatternCount; ++p) {
    const EventPattern& pattern = tables.Patterns[static_cast<size_t>(p)];
    for (int variant = 0; variant < 3; ++variant) {
      text.assign(pattern.fragment.data());
      if (variant == 1) text += "x\n";
      if (variant == 2 && !text.empty()) text.pop_back();
      for (int32_t open : openEvents) {
        const int32_t expected =
            fuzz::ExpectedPattern(tables, open, text.c_str());
        const int32_t chosen = ChoosePattern(tables, index, open, text.c_str());
        FUZZ_CHECK(chosen == expected,
                   "ChoosePattern chose %d, expected %d, open event %d, "
                   "pattern %d",
                   chosen, expected, open, p);
        // With the slack of a line from the reader after the text, which
        // ChoosePatternInLine may read but must not let count.
        std::string padded = text;
        padded.append(LineSlack + 1, '\0');
        padded.replace(text.size() + 1, LineSlack, LineSlack, 'x');
        const int32_t inLine =
            ChoosePatternInLine(tables, index, open, padded.c_str());
        FUZZ_CHECK(inLine == expected,
                   "ChoosePatternInLine chose %d, expected %d, open event "
                   "%d, pattern %d",
                   inLine, expected, open, p);
      }
    }
  }
}

void CheckSameTables(const EventTables& a, const EventTables& b) {
  FUZZ_CHECK(a.EventCount == b.EventCount, "EventCount %d, by lines %d",
             a.EventCount, b.EventCount);
  FUZZ_CHECK(a.PatternCount == b.PatternCount, "PatternCount %d, by lines %d",
             a.PatternCount, b.PatternCount);
  for (int32_t e = 0; e < a.EventCount; ++e) {
    const EventType& x = a.Events[static_cast<size_t>(e)];
    const EventType& y = b.Events[static_cast<size_t>(e)];
    FUZZ_CHECK(
        x.graphChar == y.graphChar && x.color == y.color && x.name == y.name,
        "event %d differs from the one built by lines", e);
  }
  for (int32_t p = 0; p < a.PatternCount; ++p) {
    const EventPattern& x = a.Patterns[static_cast<size_t>(p)];
    const EventPattern& y = b.Patterns[static_cast<size_t>(p)];
    FUZZ_CHECK(x.fragment == y.fragment && x.length == y.length &&
                   x.event == y.event && x.requiredGraph == y.requiredGraph,
               "pattern %d differs from the one built by lines", p);
  }
  const Colors& c = a.colors;
  const Colors& d = b.colors;
  FUZZ_CHECK(c.phone == d.phone && c.coord == d.coord && c.text == d.text &&
                 c.tear == d.tear && c.hour == d.hour,
             "colours differ from the ones set by lines");
}

}  // namespace
}  // namespace quendrax

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quendrax;
  const std::string& dir = fuzz::ScratchDir();
  fuzz::WriteBytes(dir + "/quendrax.cfg", data, size);

  auto run = std::make_unique<Run>();
  run->programPath = dir + "/quendrax";
  run->ConfigPath = DerivePath(run->programPath, ".cfg");
  run->out = fuzz::NullOutput();
  const ExitCode code = LoadConfig(*run);
  FUZZ_CHECK(code == ExitCode::Ok, "LoadConfig gave %d on a readable file",
             static_cast<int>(code));
  CheckTables(run->tables);
  CheckMatching(run->tables);
  // The combined phone colour has only background bits, and each role
  // carries them.
  const Colors& colors = run->tables.colors;
  FUZZ_CHECK((colors.phone & 0xF) == 0, "phone 0x%x", colors.phone);
  for (uint32_t role : {colors.coord, colors.text, colors.tear, colors.hour}) {
    FUZZ_CHECK((role & colors.phone) == colors.phone,
               "role 0x%x lacks phone 0x%x", role, colors.phone);
  }

  auto byLines = std::make_unique<Run>();
  byLines->out = fuzz::NullOutput();
  for (const std::string& line : fuzz::ExpectedLinesOf(data, size)) {
    if (HandleConfigLine(*byLines, line.c_str()) != ConfigStep::Continue) {
      break;
    }
  }
  CombineColors(byLines->tables.colors);
  CheckSameTables(run->tables, byLines->tables);
  return 0;
}
