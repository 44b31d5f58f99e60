// Reading the configuration file: colour lines, event lines and their
// faults, the two table limits, the warnings, and the exit codes for a file
// that is missing, cannot be opened or needs memory that is not there.

#include "config/load_config.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/derive_path.h"
#include "config/layout.h"
#include "config/match_rule.h"
#include "test_util.h"

namespace quendrax {
namespace {

// What a test expects of one event: the bytes that the rest of the run reads.
struct Ev {
  uint8_t graph = 0;
  uint8_t color = 0;
  std::string name;
  bool operator==(const Ev&) const = default;
};

void PrintTo(const Ev& e, std::ostream* os) {
  *os << "{graph 0x" << std::hex << int{e.graph} << ", color 0x" << int{e.color}
      << std::dec << ", name " << testing::PrintToString(e.name) << "}";
}

// What a test expects of one pattern.
struct Pat {
  std::string fragment;
  uint8_t event = 0;
  uint8_t required = NoRequirement;
  bool operator==(const Pat&) const = default;
};

void PrintTo(const Pat& p, std::ostream* os) {
  *os << "{" << testing::PrintToString(p.fragment) << ", event " << int{p.event}
      << ", required 0x" << std::hex << int{p.required} << std::dec << "}";
}

std::vector<Ev> EventsOf(const EventTables& t) {
  std::vector<Ev> events;
  for (int32_t i = 0; i < t.EventCount && i < MaxEvents; ++i) {
    const EventType& e = t.Events[static_cast<size_t>(i)];
    events.push_back(
        {e.graphChar, e.color,
         std::string(e.name.data(), strnlen(e.name.data(), e.name.size()))});
  }
  return events;
}

std::vector<Pat> PatternsOf(const EventTables& t) {
  std::vector<Pat> patterns;
  for (int32_t i = 0; i < t.PatternCount && i < MaxPatterns; ++i) {
    const EventPattern& p = t.Patterns[static_cast<size_t>(i)];
    patterns.push_back(
        {std::string(p.fragment.data(),
                     strnlen(p.fragment.data(), p.fragment.size())),
         p.event, p.requiredGraph});
  }
  return patterns;
}

// The invariants that every later phase relies on, whatever the file held:
// names zero-filled, counters allocated and zero, fragments terminated and
// their length recorded, every pattern naming an existing event.
void ExpectWellFormed(const EventTables& t, const std::string& label) {
  ASSERT_GE(t.EventCount, 0) << label;
  ASSERT_LE(t.EventCount, MaxEvents) << label;
  ASSERT_GE(t.PatternCount, 0) << label;
  ASSERT_LE(t.PatternCount, MaxPatterns) << label;
  for (int32_t i = 0; i < t.EventCount; ++i) {
    const EventType& e = t.Events[static_cast<size_t>(i)];
    size_t len = strnlen(e.name.data(), e.name.size());
    EXPECT_LE(len, size_t{MaxNameLength}) << label << " event " << i;
    for (size_t k = len; k < e.name.size(); ++k) {
      EXPECT_EQ(e.name[k], 0) << label << " event " << i << " byte " << k;
    }
    ASSERT_NE(e.slots, nullptr) << label << " event " << i;
    EXPECT_EQ(*e.slots, Slots{}) << label << " event " << i;
  }
  for (int32_t i = 0; i < t.PatternCount; ++i) {
    const EventPattern& p = t.Patterns[static_cast<size_t>(i)];
    size_t len = strnlen(p.fragment.data(), p.fragment.size());
    EXPECT_LE(len, size_t{MaxFragmentLength}) << label << " pattern " << i;
    EXPECT_EQ(p.length, len) << label << " pattern " << i;
    EXPECT_LT(p.event, t.EventCount) << label << " pattern " << i;
  }
}

// The five colours in the order phone, text, coord, tear, hour.
using Five = std::array<uint32_t, 5>;

Five ColorsOf(const Colors& c) {
  return {c.phone, c.text, c.coord, c.tear, c.hour};
}

// The defaults, combined with the default phone of 1.
constexpr Five DefaultsCombined = {0x10, 0x1E, 0x17, 0x1F, 0x1B};

constexpr const char* Fault = "Incorrect line in config ignored:\n";

// One run of LoadConfig on a configuration file of its own, beside a
// program called quendrax in a fresh folder.
struct Loaded {
  test::TempDir dir;
  test::CapturedRun captured;
  ExitCode code = ExitCode::Ok;
  std::string out;
  const EventTables& tables() const { return captured.run.tables; }
};

std::unique_ptr<Loaded> Load(const std::string& config,
                             int32_t allocations = -1) {
  auto l = std::make_unique<Loaded>();
  l->dir.Write("quendrax.cfg", config);
  l->captured.run.programPath = l->dir.File("quendrax");
  l->captured.run.ConfigPath = DerivePath(l->captured.run.programPath, ".cfg");
  l->captured.run.tables.counterAllocationsLeft = allocations;
  l->code = LoadConfig(l->captured.run.ConfigPath, l->captured.run.reader,
                       l->captured.run.tables, l->captured.run.out);
  l->out = l->captured.Output();
  return l;
}

TEST(LoadConfig, FileWithoutEventsGivesCombinedDefaults) {
  const char* const files[] = {
      "", "\n",
      "\n\n\r\n\n",  // a carriage return never reaches the line
      "\x1a",        // Ctrl-Z ends the text at once
  };
  for (const char* file : files) {
    const std::string label = testing::PrintToString(std::string(file));
    auto l = Load(file);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, "") << label;
    EXPECT_EQ(l->tables().EventCount, 0) << label;
    EXPECT_EQ(l->tables().PatternCount, 0) << label;
    EXPECT_EQ(ColorsOf(l->tables().colors), DefaultsCombined) << label;
  }
}

TEST(LoadConfig, ColourLines) {
  struct Case {
    std::string file;
    Five colors;  // phone, text, coord, tear, hour, after combining
    std::string out = "";
  };
  const Case cases[] = {
      {"phone=4\ntext=0E\n", {0x40, 0x4E, 0x47, 0x4F, 0x4B}},
      {"text=1E\n", {0x10, 0x1E, 0x17, 0x1F, 0x1B}},           // 1E OR 10
      {"text=0E\nphone=4\n", {0x40, 0x4E, 0x47, 0x4F, 0x4B}},  // order
      {"coord=3\n", {0x10, 0x1E, 0x13, 0x1F, 0x1B}},
      {"tear=C\n", {0x10, 0x1E, 0x17, 0x1C, 0x1B}},
      {"hour=2\n", {0x10, 0x1E, 0x17, 0x1F, 0x12}},
      // The key in any case of its letters.
      {"PHONE=2\n", {0x20, 0x2E, 0x27, 0x2F, 0x2B}},
      {"Phone=2\n", {0x20, 0x2E, 0x27, 0x2F, 0x2B}},
      {"TEXT=1\nCoOrD=2\ntEAR=3\nHOUR=4\n", {0x10, 0x11, 0x12, 0x13, 0x14}},
      // Hexadecimal digits in either case, an optional 0x or 0X prefix.
      {"text=0x1a\n", {0x10, 0x1A, 0x17, 0x1F, 0x1B}},
      {"coord=0X0c\n", {0x10, 0x1E, 0x1C, 0x1F, 0x1B}},
      {"tear=aB\n", {0x10, 0x1E, 0x17, 0xBB, 0x1B}},
      // Leading blanks and tabs are skipped; the rest of the line is not read.
      {"hour=   c\n", {0x10, 0x1E, 0x17, 0x1F, 0x1C}},
      {"hour=\t 0xc\n", {0x10, 0x1E, 0x17, 0x1F, 0x1C}},
      {"coord=3 axes and frame\n", {0x10, 0x1E, 0x13, 0x1F, 0x1B}},
      {"coord=3zz\n", {0x10, 0x1E, 0x13, 0x1F, 0x1B}},
      {"phone=blue\n", {0xB0, 0xBE, 0xB7, 0xBF, 0xBB}},  // b, then no digit
      // A sign is read as by %x: minus one is all bits set.
      {"text=+5\n", {0x10, 0x15, 0x17, 0x1F, 0x1B}},
      {"text=-1\n", {0x10, 0xFFFFFFFF, 0x17, 0x1F, 0x1B}},
      // No number: the colour keeps its value, without a word.
      {"phone=\n", DefaultsCombined},
      {"text=zz\n", DefaultsCombined},
      {"tear=\t\n", DefaultsCombined},
      // A later line for the same key overrides an earlier one.
      {"text=1\ntext=2\n", {0x10, 0x12, 0x17, 0x1F, 0x1B}},
      {"phone=4\nphone=\nphone=3\n", {0x30, 0x3E, 0x37, 0x3F, 0x3B}},
      // phone is shifted as a whole number, not only its low byte.
      {"phone=123\n", {0x1230, 0x123E, 0x1237, 0x123F, 0x123B}},
      // Carriage returns are gone before the line is read; the last line
      // needs no line feed.
      {"text=1F\r\n", {0x10, 0x1F, 0x17, 0x1F, 0x1B}},
      {"hour=C", {0x10, 0x1E, 0x17, 0x1F, 0x1C}},
      // Not colour lines: a blank before the '=', or no '=' at all.
      {"phone = 4\n", DefaultsCombined, std::string(Fault) + "phone = 4\n"},
      {"phonex=4\n", DefaultsCombined, std::string(Fault) + "phonex=4\n"},
      {"texts=1\n", DefaultsCombined, std::string(Fault) + "texts=1\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(l->tables().EventCount, 0) << label;
    EXPECT_EQ(l->tables().PatternCount, 0) << label;
    EXPECT_EQ(ColorsOf(l->tables().colors), c.colors) << label;
  }
}

TEST(LoadConfig, FaultyEventLinesAreShownAndDropped) {
  // A good line after every faulty one that has its line feed shows that
  // reading goes on.
  const std::string good = "* 0E Call CONNECT\n";
  const std::string digits125(125, '1');
  const std::string name122(122, 'N');
  struct Case {
    std::string file;
    std::string out;
    int32_t events;  // events defined by the lines after the faulty one
  };
  const Case cases[] = {
      // Fault 1: no hexadecimal digit where the colour must begin.
      {"   \n" + good, std::string(Fault) + "   \n", 1},
      {"* zz Call CONNECT\n" + good, std::string(Fault) + "* zz Call CONNECT\n",
       1},
      {"* Remark: a caller\n" + good,
       std::string(Fault) + "* Remark: a caller\n", 1},
      {"* \t  \tGx Call CONNECT\n" + good,
       std::string(Fault) + "* \t  \tGx Call CONNECT\n", 1},
      {"* -1 Call CONNECT\n" + good, std::string(Fault) + "* -1 Call CONNECT\n",
       1},
      {"*_ \t \n" + good, std::string(Fault) + "*_ \t \n", 1},
      {"ab\n" + good, std::string(Fault) + "ab\n", 1},
      {"*\n" + good, std::string(Fault) + "*\n", 1},
      {" \n" + good, std::string(Fault) + " \n", 1},
      {"zz\r\n" + good, std::string(Fault) + "zz\n", 1},  // the line as read
      {good + "*", std::string(Fault) + "*", 1},
      {good + "* \t", std::string(Fault) + "* \t", 1},
      // Fault 2: the line ends inside the colour.
      {good + "* 0E", std::string(Fault) + "* 0E", 1},
      {good + "\t\t\t0E", std::string(Fault) + "\t\t\t0E", 1},
      {"* " + std::string(200, '1') + " Call CONNECT\n" + good,
       std::string(Fault) + "* " + digits125, 1},
      // Fault 3: the line ends inside the name, or before it begins.
      {good + "* 0E Call", std::string(Fault) + "* 0E Call", 1},
      {good + "* 0E \t ", std::string(Fault) + "* 0E \t ", 1},
      {"* 0E " + std::string(200, 'N') + " CONNECT\n" + good,
       std::string(Fault) + "* 0E " + name122, 1},
      // Several faults in a row, and nothing else.
      {"zz\n* 0E", std::string(Fault) + "zz\n" + Fault + "* 0E", 0},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(l->tables().EventCount, c.events) << label;
    EXPECT_EQ(l->tables().PatternCount, c.events) << label;
    ExpectWellFormed(l->tables(), label);
    EXPECT_EQ(ColorsOf(l->tables().colors), DefaultsCombined) << label;
  }
}

TEST(LoadConfig, EventLineColumns) {
  struct Case {
    std::string line;
    Ev event;
    Pat pattern;  // always of event 0
  };
  const Case cases[] = {
      {"* 0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      // Column 1 is the graph character, whatever byte it is.
      {"  07 Idle RING\n", {' ', 0x07, "Idle"}, {"RING"}},
      {"\xB1 0E Call CONNECT\n", {0xB1, 0x0E, "Call"}, {"CONNECT"}},
      {"\t 0E Call CONNECT\n", {'\t', 0x0E, "Call"}, {"CONNECT"}},
      {"_ 0E Call CONNECT\n", {'_', 0x0E, "Call"}, {"CONNECT"}},
      // Column 2: blank or tab for none, '_' for a blank, else itself.
      {"*\t0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      {"*_0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT", 0, ' '}},
      {"*_ 0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT", 0, ' '}},
      {"** 0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT", 0, '*'}},
      {"#A 0E Call CONNECT\n", {'#', 0x0E, "Call"}, {"CONNECT", 0, 'A'}},
      // The colour token: %x up to the first other character, low 8 bits.
      {"* 0x1E Call CONNECT\n", {'*', 0x1E, "Call"}, {"CONNECT"}},
      {"* 1E Call CONNECT\n", {'*', 0x1E, "Call"}, {"CONNECT"}},
      {"* 1Exyz Call CONNECT\n", {'*', 0x1E, "Call"}, {"CONNECT"}},
      {"* 0X1e Call CONNECT\n", {'*', 0x1E, "Call"}, {"CONNECT"}},
      {"* 11E Call CONNECT\n", {'*', 0x1E, "Call"}, {"CONNECT"}},
      {"* FFF Call CONNECT\n", {'*', 0xFF, "Call"}, {"CONNECT"}},
      {"*     0E Call CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      // Tabs separate as blanks do; tabs inside the text are kept.
      {"*\t\t0E\t\tCall\t\tCONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      {"* 0E Call\tCONNECT\t2400\n", {'*', 0x0E, "Call"}, {"CONNECT\t2400"}},
      {"* 0E Call \t  CONNECT\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      // The name is cut to 15 characters.
      {"* 0E ABCDEFGHIJKLMNO x\n", {'*', 0x0E, "ABCDEFGHIJKLMNO"}, {"x"}},
      {"* 0E ABCDEFGHIJKLMNOPQRST x\n", {'*', 0x0E, "ABCDEFGHIJKLMNO"}, {"x"}},
      // No colour, but a name that begins with a hexadecimal digit.
      {"* Fax CONNECT\n", {'*', 0xFA, "CONNECT"}, {""}},
      // A key that does not begin in column 1 makes an event line.
      {" text=1\n", {' ', 0x0E, ""}, {"", 0, 't'}},
      // Empty name, empty fragment.
      {"* 0E\n", {'*', 0x0E, ""}, {""}},
      {"* 0E Call\n", {'*', 0x0E, "Call"}, {""}},
      {"* 0E Call    \n", {'*', 0x0E, "Call"}, {""}},
      // The text runs to the line feed; blanks inside and after it stay.
      {"* 0E Call CONNECT 2400\n", {'*', 0x0E, "Call"}, {"CONNECT 2400"}},
      {"* 0E Call CONNECT  \n", {'*', 0x0E, "Call"}, {"CONNECT  "}},
      {"* 0E Call CONNECT\r\n", {'*', 0x0E, "Call"}, {"CONNECT"}},
      // The last line may end inside the text.
      {"* 0E Call CONN", {'*', 0x0E, "Call"}, {"CONN"}},
      {"* 0E Call ", {'*', 0x0E, "Call"}, {""}},
      // Escapes: \\ is one backslash, \n a line feed, any other stays.
      {"* 0E Call x\\\\y\\nz\n", {'*', 0x0E, "Call"}, {"x\\y\nz"}},
      {"* 0E Call a\\b\\t\n", {'*', 0x0E, "Call"}, {"a\\b\\t"}},
      {"* 0E Call \\\\n\n", {'*', 0x0E, "Call"}, {"\\n"}},  // not rescanned
      {"* 0E Call \\n\\n\n", {'*', 0x0E, "Call"}, {"\n\n"}},
      {"* 0E Call abc\\\n", {'*', 0x0E, "Call"}, {"abc\\"}},
      // The fragment holds the first 39 characters, cut before the escapes.
      {"* 0E Call " + std::string(50, 'b') + "\n",
       {'*', 0x0E, "Call"},
       {std::string(39, 'b')}},
      {"* 0E Call " + std::string(38, 'a') + "\\n\n",
       {'*', 0x0E, "Call"},
       {std::string(38, 'a') + "\\"}},
      {"* 0E Call " + std::string(37, 'a') + "\\nzz\n",
       {'*', 0x0E, "Call"},
       {std::string(37, 'a') + "\n"}},
      {"* 0E Call \\n" + std::string(40, 'x') + "\n",
       {'*', 0x0E, "Call"},
       {"\n" + std::string(37, 'x')}},
      {"* 0E Call " + std::string(40, '\\') + "\n",
       {'*', 0x0E, "Call"},
       {std::string(20, '\\')}},
      // A line cut by the reader keeps the text up to the cut.
      {"* 0E Call " + std::string(200, 'c') + "\n",
       {'*', 0x0E, "Call"},
       {std::string(39, 'c')}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.line);
    auto l = Load(c.line);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, "") << label;
    EXPECT_EQ(EventsOf(l->tables()), std::vector<Ev>{c.event}) << label;
    EXPECT_EQ(PatternsOf(l->tables()), std::vector<Pat>{c.pattern}) << label;
    ExpectWellFormed(l->tables(), label);
    EXPECT_EQ(ColorsOf(l->tables().colors), DefaultsCombined) << label;
  }
}

TEST(LoadConfig, EventsAreFoundByTheirExactName) {
  struct Case {
    std::string file;
    std::vector<Ev> events;
    std::vector<Pat> patterns;
  };
  const Case cases[] = {
      {"* 0E Call CONNECT\n* 0E Call CARRIER\n",
       {{'*', 0x0E, "Call"}},
       {{"CONNECT", 0}, {"CARRIER", 0}}},
      {"* 0E Call CONNECT\n* 0E call CARRIER\n",
       {{'*', 0x0E, "Call"}, {'*', 0x0E, "call"}},
       {{"CONNECT", 0}, {"CARRIER", 1}}},
      // Names are compared after the cut to 15 characters.
      {"* 0E ABCDEFGHIJKLMNOPQRST x\n* 0E ABCDEFGHIJKLMNOPQRST y\n"
       "* 0E ABCDEFGHIJKLMNO z\n",
       {{'*', 0x0E, "ABCDEFGHIJKLMNO"}},
       {{"x", 0}, {"y", 0}, {"z", 0}}},
      // Indexes follow the first appearance; patterns keep the line order.
      {"  07 Idle RING\n* 0E Call CONNECT\n  07 Idle NO CARRIER\n"
       "+_0F Mail EMSI\n",
       {{' ', 0x07, "Idle"}, {'*', 0x0E, "Call"}, {'+', 0x0F, "Mail"}},
       {{"RING", 0}, {"CONNECT", 1}, {"NO CARRIER", 0}, {"EMSI", 2, ' '}}},
      // A prefix of a name is another name.
      {"* 0E Call x\n* 0E Cal y\n",
       {{'*', 0x0E, "Call"}, {'*', 0x0E, "Cal"}},
       {{"x", 0}, {"y", 1}}},
      // The empty name is a name like any other.
      {"* 0E\n* 0E\n", {{'*', 0x0E, ""}}, {{"", 0}, {"", 0}}},
      // Dropped lines create nothing and take no index.
      {"zz\n* 0E Call x\nqq\n* 0E Fax y\n",
       {{'*', 0x0E, "Call"}, {'*', 0x0E, "Fax"}},
       {{"x", 0}, {"y", 1}}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(EventsOf(l->tables()), c.events) << label;
    EXPECT_EQ(PatternsOf(l->tables()), c.patterns) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

TEST(LoadConfig, KnownEventWithOtherLooksWarnsButAddsThePattern) {
  struct Case {
    std::string file;
    std::string out;
    Ev event;  // the first definition, unchanged
  };
  const Case cases[] = {
      {"* 0E Call CONNECT\n+ 0E Call CARRIER\n",
       "Warning! Event Call has different graphchars '*' and '+'\n",
       {'*', 0x0E, "Call"}},
      {"* 0E Call CONNECT\n* 0F Call CARRIER\n",
       "Warning! Event Call has different colors e and f\n",
       {'*', 0x0E, "Call"}},
      // Both differ: only the graph character is reported.
      {"* 0E Call CONNECT\n+ 0F Call CARRIER\n",
       "Warning! Event Call has different graphchars '*' and '+'\n",
       {'*', 0x0E, "Call"}},
      {"  07 Idle RING\n# 07 Idle CARRIER\n",
       "Warning! Event Idle has different graphchars ' ' and '#'\n",
       {' ', 0x07, "Idle"}},
      // The stored byte is compared with the whole number read.
      {"* 1E Call CONNECT\n* 11E Call CARRIER\n",
       "Warning! Event Call has different colors 1e and 11e\n",
       {'*', 0x1E, "Call"}},
      {"* 11E Call CONNECT\n* 11E Call CARRIER\n",
       "Warning! Event Call has different colors 1e and 11e\n",
       {'*', 0x1E, "Call"}},
      {"* 11E Call CONNECT\n* 1E Call CARRIER\n", "", {'*', 0x1E, "Call"}},
      {"* 0E Call CONNECT\n* FFFFFFFF Call CARRIER\n",
       "Warning! Event Call has different colors e and ffffffff\n",
       {'*', 0x0E, "Call"}},
      // The same number written otherwise is the same colour.
      {"* 1E Call CONNECT\n* 0x1E Call CARRIER\n", "", {'*', 0x1E, "Call"}},
      {"* 1E Call CONNECT\n* 1Exyz Call CARRIER\n", "", {'*', 0x1E, "Call"}},
      // Another requirement is no other look.
      {"* 0E Call CONNECT\n*_0E Call CARRIER\n", "", {'*', 0x0E, "Call"}},
      // The warning names the event as stored.
      {"* 0E ABCDEFGHIJKLMNOPQRST CONNECT\n+ 0E ABCDEFGHIJKLMNOxyz CARRIER\n",
       "Warning! Event ABCDEFGHIJKLMNO has different graphchars '*' and '+'\n",
       {'*', 0x0E, "ABCDEFGHIJKLMNO"}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(EventsOf(l->tables()), std::vector<Ev>{c.event}) << label;
    ASSERT_EQ(l->tables().PatternCount, 2) << label;
    EXPECT_EQ(l->tables().Patterns[1].event, 0) << label;
    EXPECT_STREQ(l->tables().Patterns[1].fragment.data(), "CARRIER") << label;
    ExpectWellFormed(l->tables(), label);
  }
}

// 64 event lines "* 0E Call P00" ... "* 0E Call P63": the pattern table full.
std::string FullPatternTable() {
  std::string lines;
  for (int i = 0; i < MaxPatterns; ++i) {
    lines += std::string("* 0E Call P").append(std::to_string(i / 10)) +
             std::to_string(i % 10) + "\n";
  }
  return lines;
}

TEST(LoadConfig, SixtyFifthPatternStopsReading) {
  const std::string full = "Too many substrings, rest ignored!\n";
  struct Case {
    std::string tail;  // after the 64 pattern lines
    std::string out;
    Five colors;
    int32_t events;
  };
  const Case cases[] = {
      // The colour line before the 65th is read, the one after is not.
      {"text=01\n* 0E Call P64\ntear=02\n",
       full,
       {0x10, 0x11, 0x17, 0x1F, 0x1B},
       1},
      // Nothing after it is read: no fault, no warning, no event.
      {"* 0E Call P64\nzz\n+ 0F Call P65\n", full, DefaultsCombined, 1},
      {"* 0E New P64\n* 0E Other P65\n", full, DefaultsCombined, 1},
      // The limit is met only by a line that would add a pattern: faults,
      // and a known event's other looks, come first or not at all.
      {"zz\n* 0E Call P64\n", std::string(Fault) + "zz\n" + full,
       DefaultsCombined, 1},
      {"+ 0F Call P64\n", full, DefaultsCombined, 1},
      {"* 0E", std::string(Fault) + "* 0E", DefaultsCombined, 1},
      // Exactly 64 is no fault.
      {"", "", DefaultsCombined, 1},
      {"\n\nhour=2\n", "", {0x10, 0x1E, 0x17, 0x1F, 0x12}, 1},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.tail);
    auto l = Load(FullPatternTable() + c.tail);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(ColorsOf(l->tables().colors), c.colors) << label;
    EXPECT_EQ(l->tables().EventCount, c.events) << label;
    ASSERT_EQ(l->tables().PatternCount, MaxPatterns) << label;
    EXPECT_STREQ(l->tables().Patterns[0].fragment.data(), "P00") << label;
    EXPECT_STREQ(l->tables().Patterns[63].fragment.data(), "P63") << label;
    ExpectWellFormed(l->tables(), label);
  }
}

// 16 event lines "* 0E E0 x0" ... "* 0E E15 x15": the event table full.
std::string FullEventTable() {
  std::string lines;
  for (int i = 0; i < MaxEvents; ++i) {
    lines += std::string("* 0E E").append(std::to_string(i)) +
             std::string(" x") + std::to_string(i) + "\n";
  }
  return lines;
}

TEST(LoadConfig, SeventeenthEventIsDroppedAndReadingGoesOn) {
  const std::string full = "Too many events, rest ignored!\n";
  struct Case {
    std::string tail;  // after the 16 event lines
    std::string out;
    std::vector<Pat> added;  // patterns after the first 16
    Five colors = DefaultsCombined;
  };
  const Case cases[] = {
      {"* 0E E16 y\n* 0E E3 z\n", full, {{"z", 3}}},
      {"+ 0F E16 y\n* 0E E16 y\n* 0E E0 z\ntext=01\n",
       full + full,
       {{"z", 0}},
       {0x10, 0x11, 0x17, 0x1F, 0x1B}},
      {"* 0E E16 y\n+ 0E E15 z\n",
       full + "Warning! Event E15 has different graphchars '*' and '+'\n",
       {{"z", 15}}},
      {"* 0E E1 y\n* 0E E16 y\n*_0E E2 z\n", full, {{"y", 1}, {"z", 2, ' '}}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.tail);
    auto l = Load(FullEventTable() + c.tail);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    ASSERT_EQ(l->tables().EventCount, MaxEvents) << label;
    EXPECT_STREQ(l->tables().Events[15].name.data(), "E15") << label;
    std::vector<Pat> patterns = PatternsOf(l->tables());
    ASSERT_EQ(patterns.size(), MaxEvents + c.added.size()) << label;
    EXPECT_EQ(std::vector<Pat>(patterns.begin() + MaxEvents, patterns.end()),
              c.added)
        << label;
    EXPECT_EQ(ColorsOf(l->tables().colors), c.colors) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

TEST(LoadConfig, NoMemoryForCountersEndsTheRun) {
  const std::string noMemory = "Error! Not enough memory!\n";
  struct Case {
    int32_t allocations;  // counter blocks that can still be had
    std::string file;
    ExitCode code;
    std::string out;  // nothing after the failure: the file is not read on
  };
  const Case cases[] = {
      {0, "* 0E Call CONNECT\nzz\n* 0E Fax x\n", ExitCode::OutOfMemory,
       noMemory},
      {1, "* 0E A x\n* 0E A y\n+ 0E A w\n* 0E B z\nzz\n", ExitCode::OutOfMemory,
       "Warning! Event A has different graphchars '*' and '+'\n" + noMemory},
      // Known events need no new counters.
      {1, "* 0E A x\n* 0E A y\n", ExitCode::Ok, ""},
      {0, "text=01\nzz\n", ExitCode::Ok, std::string(Fault) + "zz\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file, c.allocations);
    EXPECT_EQ(l->code, c.code) << label;
    EXPECT_EQ(l->out, c.out) << label;
  }
}

TEST(LoadConfig, FindsTheFileBesideTheProgram) {
  const char* const programs[] = {"quendrax", "quendrax.exe"};
  for (const char* program : programs) {
    test::TempDir dir;
    dir.Write("quendrax.cfg", "text=01\n* 0E Call CONNECT\n");
    test::CapturedRun captured;
    captured.run.programPath = dir.File(program);
    captured.run.ConfigPath = DerivePath(captured.run.programPath, ".cfg");
    EXPECT_EQ(LoadConfig(captured.run.ConfigPath, captured.run.reader,
                         captured.run.tables, captured.run.out),
              ExitCode::Ok)
        << program;
    EXPECT_EQ(captured.Output(), "") << program;
    EXPECT_EQ(captured.run.tables.colors.text, 0x11u) << program;
    EXPECT_EQ(captured.run.tables.EventCount, 1) << program;
  }
}

}  // namespace
}  // namespace quendrax

namespace quendrax {
namespace {

// The formats of the layouts that were kept, as the loader compiled them.
std::vector<Layout> LayoutsOf(const EventTables& t) {
  return std::vector<Layout>(t.Layouts.begin(),
                             t.Layouts.begin() + t.LayoutCount);
}

Layout Compiled(const char* format) {
  Layout layout;
  EXPECT_TRUE(CompileLayout(format, layout)) << format;
  return layout;
}

TEST(LoadConfig, LayoutLines) {
  struct Case {
    std::string config;
    std::string out;
    std::vector<const char*> formats;  // of the layouts kept, in order
    std::vector<Pat> patterns;
  };
  const Case cases[] = {
      // The key in any case; the format runs to the line feed, trailing
      // blanks included; no event and no pattern.
      {"layout=%^ %d %b %T [%^] \n", "", {"%^ %d %b %T [%^] "}, {}},
      {"LAYOUT=%R x\nLayout=%T\n", "", {"%R x", "%T"}, {}},
      // The last line without a line feed, and a line of 127 characters
      // cut by the reader, run to their end.
      {"layout=%R", "", {"%R"}, {}},
      {"layout=%R" + std::string(150, ' ') + "\n", "", {"%R "}, {}},
      // Faults: the whole line is shown, its line feed included.
      {"layout=%d %b %q\n", std::string(Fault) + "layout=%d %b %q\n", {}, {}},
      {"layout=\n", std::string(Fault) + "layout=\n", {}, {}},
      {"layout=", std::string(Fault) + "layout=", {}, {}},
      {"layout=%I:%M\nlayout=%y %R\n",
       std::string(Fault) + "layout=%I:%M\n" + Fault + "layout=%y %R\n",
       {},
       {}},
      // Not layout lines: the key must stand in column 1 and be whole.
      {"  layout=%R\n", std::string(Fault) + "  layout=%R\n", {}, {}},
      {"layouts=%R\n", std::string(Fault) + "layouts=%R\n", {}, {}},
      {"layout =%R\n", std::string(Fault) + "layout =%R\n", {}, {}},
      // Layout lines mix with the other kinds in any order.
      {"* 0E Call CONNECT\nlayout=%R \ntext=3\n* 0E Call RING\n",
       "",
       {"%R "},
       {{"CONNECT", 0}, {"RING", 0}}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.config);
    auto l = Load(c.config);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    std::vector<Layout> want;
    for (const char* f : c.formats) want.push_back(Compiled(f));
    EXPECT_EQ(LayoutsOf(l->tables()), want) << label;
    EXPECT_EQ(PatternsOf(l->tables()), c.patterns) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

TEST(LoadConfig, NinthLayoutIsRefusedAndReadingGoesOn) {
  std::string eight;
  for (int i = 0; i < MaxLayouts; ++i) {
    eight += "layout=" + std::string(static_cast<size_t>(i), '#') + "%R\n";
  }
  const std::string full = "Too many layouts, rest ignored!\n";
  struct Case {
    std::string tail;
    std::string out;
    int32_t patterns;
  };
  const Case cases[] = {
      {"", "", 0},
      {"layout=%T\n* 0E Call CONNECT\n", full, 1},
      {"layout=%T\nlayout=%H:%M\n", full + full, 0},
      // A faulty ninth line is a fault, not one too many.
      {"layout=%H\n", std::string(Fault) + "layout=%H\n", 0},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.tail);
    auto l = Load(eight + c.tail);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    ASSERT_EQ(l->tables().LayoutCount, MaxLayouts) << label;
    EXPECT_EQ(l->tables().Layouts[7], Compiled("#######%R")) << label;
    EXPECT_EQ(l->tables().PatternCount, c.patterns) << label;
  }
}

TEST(LoadConfig, LayoutLinesAfterTheSixtyFifthPatternAreNotRead) {
  auto l = Load("layout=%R\n" + FullPatternTable() +
                "layout=%T\n* 0E Call P64\nlayout=%H:%M\nlayout=%q\n");
  EXPECT_EQ(l->out, "Too many substrings, rest ignored!\n");
  EXPECT_EQ(LayoutsOf(l->tables()),
            (std::vector<Layout>{Compiled("%R"), Compiled("%T")}));
}

TEST(LoadConfig, WithoutLayoutLinesNothingChanges) {
  // The configuration of every other test holds no layout line; here the
  // usual kinds of line once more, with and without layouts added: the
  // same messages, events, patterns and colours.
  const std::string plain =
      "phone=4\n* 0E Call CONNECT\nzz\n# 1E Users Login\n+ 0F Call x\n";
  auto without = Load(plain);
  auto with = Load("layout=%R\n" + plain + "layout=%T\n");
  EXPECT_EQ(without->tables().LayoutCount, 0);
  EXPECT_EQ(with->tables().LayoutCount, 2);
  EXPECT_EQ(without->out, with->out);
  EXPECT_EQ(without->out,
            std::string(Fault) +
                "zz\nWarning! Event Call has different graphchars '*' and "
                "'+'\n");
  EXPECT_EQ(EventsOf(without->tables()), EventsOf(with->tables()));
  EXPECT_EQ(PatternsOf(without->tables()), PatternsOf(with->tables()));
  EXPECT_EQ(ColorsOf(without->tables().colors),
            ColorsOf(with->tables().colors));
}

}  // namespace
}  // namespace quendrax

namespace quendrax {
namespace {

TEST(LoadConfig, LinesLines) {
  const std::string fault = Fault;
  struct Case {
    std::string config;
    int32_t lines;  // 0: not line mode
    std::string out = "";
  };
  const Case cases[] = {
      {"lines=8\n", 8},
      {"lines=08\n", 8},
      {"lines= 8 \n", 8},
      {"lines=\t8\t\n", 8},
      {"lines= \t 12\t \n", 12},
      {"lines=1\n", 1},
      {"lines=255\n", 255},
      {"lines=" + std::string(100, '0') + "8\n", 8},
      // The key in any case; the last line needs no line feed; carriage
      // returns are gone before the line is read.
      {"LINES=4\n", 4},
      {"Lines=4\n", 4},
      {"lines=8", 8},
      {"lines=8\r\n", 8},
      // Blanks after the number run past the reader's cut.
      {"lines=8" + std::string(150, ' ') + "\n", 8},
      // Anything else is a fault, the line shown as read.
      {"lines=0\n", 0, fault + "lines=0\n"},
      {"lines=000\n", 0, fault + "lines=000\n"},
      {"lines=256\n", 0, fault + "lines=256\n"},
      {"lines=1000\n", 0, fault + "lines=1000\n"},
      {"lines=4294967304\n", 0, fault + "lines=4294967304\n"},  // 2^32 + 8
      {"lines=" + std::string(60, '9') + "\n", 0,
       fault + "lines=" + std::string(60, '9') + "\n"},
      {"lines=-1\n", 0, fault + "lines=-1\n"},
      {"lines=+1\n", 0, fault + "lines=+1\n"},
      {"lines=8x\n", 0, fault + "lines=8x\n"},
      {"lines=8 8\n", 0, fault + "lines=8 8\n"},
      {"lines=0x8\n", 0, fault + "lines=0x8\n"},
      {"lines=8.0\n", 0, fault + "lines=8.0\n"},
      {"lines=\v8\n", 0, fault + "lines=\v8\n"},
      {"lines=\n", 0, fault + "lines=\n"},
      {"lines= \t\n", 0, fault + "lines= \t\n"},
      {"lines=", 0, fault + "lines="},
      {"lines=x8\r\n", 0, fault + "lines=x8\n"},
      // Zeros up to the reader's cut leave no number of lines.
      {"lines=" + std::string(130, '0') + "8\n", 0,
       fault + "lines=" + std::string(121, '0')},
      // A later good line replaces an earlier one; a faulty one does not.
      {"lines=8\nlines=3\n", 3},
      {"lines=8\nlines=0\n", 8, fault + "lines=0\n"},
      {"lines=8\nlines=\n", 8, fault + "lines=\n"},
      {"lines=0\nlines=5\n", 5, fault + "lines=0\n"},
      // Not lines lines: the key must stand in column 1 and be whole. They
      // are event lines, whose column 3 is no hexadecimal digit.
      {" lines=4\n", 0, fault + " lines=4\n"},
      {"lines =4\n", 0, fault + "lines =4\n"},
      {"line=4\n", 0, fault + "line=4\n"},
      {"liness=4\n", 0, fault + "liness=4\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.config);
    auto l = Load(c.config);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(l->tables().Lines, c.lines) << label;
    EXPECT_EQ(l->tables().EventCount, 0) << label;
    EXPECT_EQ(l->tables().PatternCount, 0) << label;
    EXPECT_EQ(l->tables().MatchCount, 0) << label;
  }
}

TEST(LoadConfig, TitleLines) {
  const std::string fault = Fault;
  const std::string sixty =
      "Line usage of the Blue Wave BBS, node 2:2448/100, all lines.";
  ASSERT_EQ(sixty.size(), 60u);
  struct Case {
    std::string config;
    std::string title;  // "" for none
    std::string out = "";
  };
  const Case cases[] = {
      {"title=Lines of the Blue Wave\n", "Lines of the Blue Wave"},
      // The blanks and tabs around it go; inside it they stay.
      {"title= \t Blue  Wave \t \n", "Blue  Wave"},
      {"TITLE=Blue\n", "Blue"},
      {"Title=Blue", "Blue"},
      {"title=Blue\r\n", "Blue"},
      // Kept as bytes: the page escapes and converts them.
      {"title=<b>Mail & \"Files\"</b> \x84\n",
       "<b>Mail & \"Files\"</b> \x84"},
      // At most 60 bytes: the rest is cut, and blanks at the cut go too.
      {"title=" + sixty + "\n", sixty},
      {"title=" + sixty + "and more\n", sixty},
      {"title=" + sixty.substr(0, 59) + " " + "x\n", sixty.substr(0, 59)},
      // Empty: the default title; a later line replaces an earlier one.
      {"title=\n", ""},
      {"title= \t\n", ""},
      {"title=One\ntitle=Two\n", "Two"},
      {"title=One\ntitle=\n", ""},
      // Not title lines: event lines, whose column 3 is no hexadecimal
      // digit.
      {" title=Blue\n", "", fault + " title=Blue\n"},
      {"title =Blue\n", "", fault + "title =Blue\n"},
      {"titles=Blue\n", "", fault + "titles=Blue\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.config);
    auto l = Load(c.config);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    const auto& title = l->tables().Title;
    EXPECT_EQ(std::string(title.data(), strnlen(title.data(), title.size())),
              c.title)
        << label;
    EXPECT_EQ(title.back(), '\0') << label;
    EXPECT_EQ(l->tables().EventCount, 0) << label;
    EXPECT_EQ(l->tables().PatternCount, 0) << label;
  }
}

// What a test expects of one match rule: its text compiled, its event and
// requirement.
struct Mat {
  std::string text;
  uint8_t event = 0;
  uint8_t required = NoRequirement;
};

std::vector<MatchRule> Expected(const std::vector<Mat>& mats) {
  std::vector<MatchRule> rules;
  for (const Mat& m : mats) {
    MatchRule rule;
    EXPECT_TRUE(CompileMatch(m.text.c_str(), rule)) << m.text;
    rule.event = m.event;
    rule.requiredGraph = m.required;
    rules.push_back(rule);
  }
  return rules;
}

std::vector<MatchRule> MatchesOf(const EventTables& t) {
  return std::vector<MatchRule>(t.Matches.begin(),
                                t.Matches.begin() + t.MatchCount);
}

TEST(LoadConfig, MatchLines) {
  const std::string fault = Fault;
  struct Case {
    std::string config;
    std::vector<Ev> events;
    std::vector<Mat> matches;
    std::vector<Pat> patterns = {};
    std::string out = "";
  };
  const Case cases[] = {
      {"match=# 0E Users * on-line at\n",
       {{'#', 0x0E, "Users"}},
       {{"* on-line at"}}},
      // The key in any case.
      {"MATCH=# 0E Users x\nMatch=# 0E Users y\n",
       {{'#', 0x0E, "Users"}},
       {{"x"}, {"y"}}},
      // Columns as in an event line, counted from after the key.
      {"match=*_0E Call time=%t\n",
       {{'*', 0x0E, "Call"}},
       {{"time=%t", 0, ' '}}},
      {"match=** 0E Call x\n", {{'*', 0x0E, "Call"}}, {{"x", 0, '*'}}},
      {"match=*\t0E Call x\n", {{'*', 0x0E, "Call"}}, {{"x"}}},
      {"match=  07 Idle RING\n", {{' ', 0x07, "Idle"}}, {{"RING"}}},
      {"match=*\t\t1Exyz\t\tCall \t x\n", {{'*', 0x1E, "Call"}}, {{"x"}}},
      {"match=* 0E ABCDEFGHIJKLMNOPQRST x\n",
       {{'*', 0x0E, "ABCDEFGHIJKLMNO"}},
       {{"x"}}},
      // The whole text, trailing blanks included, with no cut at 39 and
      // none of the escapes of event lines.
      {"match=* 0E Call on-line at  \n",
       {{'*', 0x0E, "Call"}},
       {{"on-line at  "}}},
      {"match=* 0E Call " + std::string(60, 'y') + "\n",
       {{'*', 0x0E, "Call"}},
       {{std::string(60, 'y')}}},
      {"match=* 0E Call a\\nb\\\\c\\*\n",
       {{'*', 0x0E, "Call"}},
       {{"a\\nb\\\\c\\*"}}},
      // The last line may end inside the text; a line cut by the reader
      // keeps the text up to the cut.
      {"match=* 0E Call CONN", {{'*', 0x0E, "Call"}}, {{"CONN"}}},
      {"match=* 0E Call " + std::string(200, 'c') + "\n",
       {{'*', 0x0E, "Call"}},
       {{std::string(111, 'c')}}},
      // Events are shared with event lines, in the order of first mention;
      // match lines add no pattern.
      {"* 0E Call CONNECT\nmatch=# 0E Users * on-line at\nmatch=* 0E Call "
       "*CONNECT\n# 0E Users Login\n",
       {{'*', 0x0E, "Call"}, {'#', 0x0E, "Users"}},
       {{"* on-line at", 1}, {"*CONNECT", 0}},
       {{"CONNECT", 0}, {"Login", 1}}},
      // A known event with other looks: the warning, and the rule added.
      {"* 0E Call x\nmatch=+ 0E Call y\n",
       {{'*', 0x0E, "Call"}},
       {{"y"}},
       {{"x"}},
       "Warning! Event Call has different graphchars '*' and '+'\n"},
      {"* 0E Call x\nmatch=* 0F Call y\n",
       {{'*', 0x0E, "Call"}},
       {{"y"}},
       {{"x"}},
       "Warning! Event Call has different colors e and f\n"},
      {"match=* 0E Call y\nmatch=+ 0F Call z\n",
       {{'*', 0x0E, "Call"}},
       {{"y"}, {"z"}},
       {},
       "Warning! Event Call has different graphchars '*' and '+'\n"},
      // The three faults of an event line, measured after the key.
      {"match=\n", {}, {}, {}, fault + "match=\n"},
      {"match=", {}, {}, {}, fault + "match="},
      {"match=*\n", {}, {}, {}, fault + "match=*\n"},
      {"match=* zz Call x\n", {}, {}, {}, fault + "match=* zz Call x\n"},
      {"match=* 0E", {}, {}, {}, fault + "match=* 0E"},
      {"match=* 0E Call", {}, {}, {}, fault + "match=* 0E Call"},
      // Faults of the match text, an empty one among them.
      {"match=* 0E Call %x\n", {}, {}, {}, fault + "match=* 0E Call %x\n"},
      {"match=* 0E Call %t %m\n",
       {},
       {},
       {},
       fault + "match=* 0E Call %t %m\n"},
      {"match=* 0E Call abc%\n", {}, {}, {}, fault + "match=* 0E Call abc%\n"},
      {"match=* 0E Call abc\\\n",
       {},
       {},
       {},
       fault + "match=* 0E Call abc\\\n"},
      {"match=* 0E Call\n", {}, {}, {}, fault + "match=* 0E Call\n"},
      {"match=* 0E Call \t \n", {}, {}, {}, fault + "match=* 0E Call \t \n"},
      {"match=* 0E\n", {}, {}, {}, fault + "match=* 0E\n"},
      {"match=* 0E Call \r\n", {}, {}, {}, fault + "match=* 0E Call \n"},
      // A faulty match line creates no event and draws no warning.
      {"match=* 0E Call %q\n* 0E Other y\n",
       {{'*', 0x0E, "Other"}},
       {},
       {{"y"}},
       fault + "match=* 0E Call %q\n"},
      {"* 0E Call x\nmatch=+ 0F Call %q\n",
       {{'*', 0x0E, "Call"}},
       {},
       {{"x"}},
       fault + "match=+ 0F Call %q\n"},
      // Not match lines: the key must stand in column 1 and be whole.
      {"  match=* 0E Call x\n", {}, {}, {}, fault + "  match=* 0E Call x\n"},
      {" match=* 0E Call x\n", {{' ', 0x0A, "0E"}}, {}, {{"Call x", 0, 'm'}}},
      {"matches=* 0E Call x\n", {}, {}, {}, fault + "matches=* 0E Call x\n"},
      {"match =* 0E Call x\n", {}, {}, {}, fault + "match =* 0E Call x\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.config);
    auto l = Load(c.config);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(EventsOf(l->tables()), c.events) << label;
    EXPECT_EQ(MatchesOf(l->tables()), Expected(c.matches)) << label;
    EXPECT_EQ(PatternsOf(l->tables()), c.patterns) << label;
    EXPECT_EQ(l->tables().Lines, 0) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

// 16 match lines "match=* 0E Call m0" ... "match=* 0E Call m15".
std::string FullMatchTable() {
  std::string lines;
  for (int i = 0; i < MaxMatches; ++i) {
    lines += std::string("match=* 0E Call m").append(std::to_string(i)) + "\n";
  }
  return lines;
}

TEST(LoadConfig, SeventeenthMatchIsDroppedAndReadingGoesOn) {
  const std::string full = "Too many matches, rest ignored!\n";
  struct Case {
    std::string tail;  // after the 16 match lines
    std::string out;
    std::vector<Ev> events;
    std::vector<Pat> patterns = {};
    int32_t lines = 0;
  };
  const Case cases[] = {
      {"", "", {{'*', 0x0E, "Call"}}},
      {"match=* 0E Call m16\n* 0E Call x\nlines=2\n",
       full,
       {{'*', 0x0E, "Call"}},
       {{"x"}},
       2},
      {"match=* 0E Call m16\nmatch=* 0E Call m17\n",
       full + full,
       {{'*', 0x0E, "Call"}}},
      // Dropped before the event table: no new event, no warning.
      {"match=* 0E New x\n* 0E Other y\n",
       full,
       {{'*', 0x0E, "Call"}, {'*', 0x0E, "Other"}},
       {{"y", 1}}},
      {"match=+ 0F Call y\n", full, {{'*', 0x0E, "Call"}}},
      // A faulty one is a fault, not one too many.
      {"match=* 0E Call %x\n",
       std::string(Fault) + "match=* 0E Call %x\n",
       {{'*', 0x0E, "Call"}}},
      {"match=* 0E Call",
       std::string(Fault) + "match=* 0E Call",
       {{'*', 0x0E, "Call"}}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.tail);
    auto l = Load(FullMatchTable() + c.tail);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(EventsOf(l->tables()), c.events) << label;
    ASSERT_EQ(l->tables().MatchCount, MaxMatches) << label;
    EXPECT_EQ(l->tables().Matches[15], Expected({{"m15"}})[0]) << label;
    EXPECT_EQ(PatternsOf(l->tables()), c.patterns) << label;
    EXPECT_EQ(l->tables().Lines, c.lines) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

TEST(LoadConfig, MatchLinesAndTheSixtyFourPatterns) {
  const std::string full = "Too many substrings, rest ignored!\n";
  struct Case {
    std::string config;
    std::string out;
    int32_t matches;
    int32_t lines = 0;
  };
  const Case cases[] = {
      // Match lines are no patterns: 64 event lines after them all count.
      {FullMatchTable() + FullPatternTable(), "", 16},
      // A match line is read while 64 patterns are held.
      {FullPatternTable() + "match=* 0E Call m\nlines=3\n", "", 1, 3},
      {FullPatternTable() + "match=* 0E New m\n", "", 1},
      // The event line that would be the 65th stops reading, after a match
      // line too: nothing after it is read.
      {FullPatternTable() + "match=* 0E Call m\n* 0E Call P64\n"
                            "match=* 0E Call n\nlines=3\nzz\n",
       full, 1},
      {"lines=2\n" + FullPatternTable() + "* 0E Call P64\nlines=3\n", full, 0,
       2},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.config.substr(0, 40));
    auto l = Load(c.config);
    EXPECT_EQ(l->code, ExitCode::Ok) << label;
    EXPECT_EQ(l->out, c.out) << label;
    EXPECT_EQ(l->tables().PatternCount, MaxPatterns) << label;
    EXPECT_EQ(l->tables().MatchCount, c.matches) << label;
    EXPECT_EQ(l->tables().Lines, c.lines) << label;
    ExpectWellFormed(l->tables(), label);
  }
}

TEST(LoadConfig, MatchLineMeetsAFullEventTable) {
  auto l = Load(FullEventTable() +
                "match=* 0E E16 y\nmatch=* 0E E3 z\nmatch=+ 0E E15 w\n");
  EXPECT_EQ(l->code, ExitCode::Ok);
  EXPECT_EQ(l->out,
            "Too many events, rest ignored!\n"
            "Warning! Event E15 has different graphchars '*' and '+'\n");
  EXPECT_EQ(l->tables().EventCount, MaxEvents);
  EXPECT_EQ(MatchesOf(l->tables()), Expected({{"z", 3}, {"w", 15}}));
  ExpectWellFormed(l->tables(), "full event table");
}

TEST(LoadConfig, NoMemoryForAMatchLinesEventEndsTheRun) {
  struct Case {
    int32_t allocations;
    std::string file;
    ExitCode code;
    std::string out;
  };
  const Case cases[] = {
      {0, "match=* 0E Call x\nzz\n", ExitCode::OutOfMemory,
       "Error! Not enough memory!\n"},
      {1, "match=* 0E Call x\nmatch=* 0E Call y\n* 0E Call z\n", ExitCode::Ok,
       ""},
      {1, "* 0E Call z\nmatch=* 0E Fax x\nzz\n", ExitCode::OutOfMemory,
       "Error! Not enough memory!\n"},
      // A line dropped before the event table needs no memory.
      {0, "match=* 0E Call %x\n", ExitCode::Ok,
       std::string(Fault) + "match=* 0E Call %x\n"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.file);
    auto l = Load(c.file, c.allocations);
    EXPECT_EQ(l->code, c.code) << label;
    EXPECT_EQ(l->out, c.out) << label;
  }
}

TEST(LoadConfig, WithoutLinesAndMatchLinesNothingChanges) {
  // The usual kinds of line, with and without lines= and match= lines that
  // draw no message: the same messages, events, patterns and colours.
  const std::string plain =
      "phone=4\n* 0E Call CONNECT\nzz\n# 1E Users Login\n+ 0F Call x\n";
  auto without = Load(plain);
  auto with = Load("lines=8\nmatch=* 0E Call *CONNECT\n" + plain +
                   "match=# 1E Users * on-line at\nlines=4\n");
  EXPECT_EQ(without->tables().Lines, 0);
  EXPECT_EQ(without->tables().MatchCount, 0);
  EXPECT_EQ(with->tables().Lines, 4);
  EXPECT_EQ(with->tables().MatchCount, 2);
  EXPECT_EQ(without->out, with->out);
  EXPECT_EQ(EventsOf(without->tables()), EventsOf(with->tables()));
  EXPECT_EQ(PatternsOf(without->tables()), PatternsOf(with->tables()));
  EXPECT_EQ(ColorsOf(without->tables().colors),
            ColorsOf(with->tables().colors));
}

TEST(LoadConfig, StartsWithNoLinesAndNoMatches) {
  // Tables that held a configuration before are emptied of these too.
  test::TempDir dir;
  dir.Write("quendrax.cfg", "text=01\n");
  test::CapturedRun captured;
  captured.run.tables.Lines = 8;
  captured.run.tables.MatchCount = 3;
  ASSERT_EQ(LoadConfig(dir.File("quendrax.cfg"), captured.run.reader,
                       captured.run.tables, captured.run.out),
            ExitCode::Ok);
  EXPECT_EQ(captured.run.tables.Lines, 0);
  EXPECT_EQ(captured.run.tables.MatchCount, 0);
}

}  // namespace
}  // namespace quendrax
