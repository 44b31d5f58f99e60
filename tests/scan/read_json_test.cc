// JSON log lines: the stamp forms, the decoded event text, the session
// key, the faults that leave a line without a stamp, and the place of the
// JSON reading among the layouts of a line's scan.

#include "scan/read_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/json_layout.h"
#include "driver/run.h"
#include "scan/scan_line.h"
#include "test_util.h"

namespace quendrax {
namespace {

// A reading's stamp as year since 1900, month 0..11, day, h, m, s, and its
// zone; what the tables compare.
struct Stamp {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool zoned = false;
  int32_t zoneMinutes = 0;
  bool operator==(const Stamp&) const = default;
};

void PrintTo(const Stamp& s, std::ostream* os) {
  *os << s.year + 1900 << '-' << s.month + 1 << '-' << s.day << ' ' << s.hour
      << ':' << s.minute << ':' << s.second
      << (s.zoned ? " zone " + std::to_string(s.zoneMinutes) : " local");
}

Stamp StampOf(const StampReading& r) {
  return {r.year,        r.month,       r.day,   r.time.hour,
          r.time.minute, r.time.second, r.zoned, r.zoneMinutes};
}

// A reading no parse writes, to see that a fault leaves it alone.
StampReading Untouched() {
  StampReading r;
  r.year = 77;
  r.day = 9;
  r.time = TimeOfDay{1, 2, 3};
  return r;
}

constexpr Stamp Dec15Utc{118, 11, 15, 16, 0, 0, true, 0};
constexpr Stamp Dec15Local{118, 11, 15, 16, 0, 0, false, 0};

TEST(ReadIsoStamp, ReadsTheExtendedFormWithItsZone) {
  struct Case {
    const char* text;
    JsonFault fault;
    Stamp stamp;  // when None
  };
  const Case cases[] = {
      {"2018-12-15T16:00:00.002Z", JsonFault::None, Dec15Utc},
      {"2018-12-15T16:00:00Z", JsonFault::None, Dec15Utc},
      {"2018-12-15t16:00:00z", JsonFault::None, Dec15Utc},
      {"2018-12-15T16:00:00,5Z", JsonFault::None, Dec15Utc},
      {"2018-12-15T16:00:00.123456789Z", JsonFault::None, Dec15Utc},
      // Offsets east of UTC, and west.
      {"2018-12-15T16:00:00+02:00", JsonFault::None,
       {118, 11, 15, 16, 0, 0, true, 120}},
      {"2018-12-15T16:00:00.5-05:30", JsonFault::None,
       {118, 11, 15, 16, 0, 0, true, -330}},
      {"2018-12-15T16:00:00-0530", JsonFault::None,
       {118, 11, 15, 16, 0, 0, true, -330}},
      {"2018-12-15T16:00:00+09", JsonFault::None,
       {118, 11, 15, 16, 0, 0, true, 540}},
      {"2018-12-15T16:00:00-00:00", JsonFault::None, Dec15Utc},
      {"2018-12-15T16:00:00+02:", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00+2", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00+15:00", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00+02:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00 UTC", JsonFault::TimeNotStamp, {}},
      // Without a zone the stamp is local; a blank may stand for the T.
      {"2018-12-15T16:00:00", JsonFault::None, Dec15Local},
      {"2018-12-15 16:00:00.250", JsonFault::None, Dec15Local},
      // The real calendar: leap days only in leap years.
      {"2020-02-29T23:59:59Z", JsonFault::None, {120, 1, 29, 23, 59, 59, true}},
      {"2000-02-29T00:00:00", JsonFault::None, {100, 1, 29, 0, 0, 0}},
      {"2019-02-29T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-04-31T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-32T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-00T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-13-01T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-00-01T00:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T24:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T23:60:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T23:59:60Z", JsonFault::TimeNotStamp, {}},
      // The years 1980..2099.
      {"1980-01-01T00:00:00Z", JsonFault::None, {80, 0, 1, 0, 0, 0, true}},
      {"2099-12-31T23:59:59", JsonFault::None, {199, 11, 31, 23, 59, 59}},
      {"1979-12-31T23:59:59Z", JsonFault::TimeOutOfRange, {}},
      {"2100-01-01T00:00:00Z", JsonFault::TimeOutOfRange, {}},
      // Other forms and other text.
      {"2018-12-15T16:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15", JsonFault::TimeNotStamp, {}},
      {"20181215T160000Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00.Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00Zx", JsonFault::TimeNotStamp, {}},
      {"2018-12-15T16:00:00 Z", JsonFault::TimeNotStamp, {}},
      {" 2018-12-15T16:00:00Z", JsonFault::TimeNotStamp, {}},
      {"2018-12-15_16:00:00", JsonFault::TimeNotStamp, {}},
      {"2018-1-5T1:02:03", JsonFault::TimeNotStamp, {}},
      {"Sat Dec 15 16:00:00 2018", JsonFault::TimeNotStamp, {}},
      {"", JsonFault::TimeNotStamp, {}},
  };
  for (const Case& c : cases) {
    StampReading r = Untouched();
    EXPECT_EQ(ReadIsoStamp(c.text, std::strlen(c.text), r), c.fault) << c.text;
    if (c.fault == JsonFault::None) {
      EXPECT_TRUE(r.dated) << c.text;
      EXPECT_EQ(StampOf(r), c.stamp) << c.text;
    } else {
      EXPECT_EQ(r, Untouched()) << c.text;
    }
  }
}

TEST(ReadIsoStamp, StopsAtItsLengthNotAtTheZero) {
  // A decoded \u0000 inside the string: the bytes after it count.
  const char text[] = "2018-12-15T16:00:00Z\0junk";
  StampReading r;
  EXPECT_EQ(ReadIsoStamp(text, sizeof text - 1, r), JsonFault::TimeNotStamp);
}

TEST(ReadMillisecondStamp, ReadsMillisecondsSince1970InUtc) {
  struct Case {
    const char* text;
    JsonFault fault;
    Stamp stamp;
  };
  const Case cases[] = {
      // 1544889600 s is 2018-12-15 16:00:00 UTC: 17880 days and 16 hours.
      {"1544889600002", JsonFault::None, Dec15Utc},
      {"1544889600999", JsonFault::None, Dec15Utc},
      {"951782400000", JsonFault::None, {100, 1, 29, 0, 0, 0, true}},
      {"1709251199000", JsonFault::None, {124, 1, 29, 23, 59, 59, true}},
      {"315532800000", JsonFault::None, {80, 0, 1, 0, 0, 0, true}},
      {"4102444799999", JsonFault::None, {199, 11, 31, 23, 59, 59, true}},
      {"315532799999", JsonFault::TimeOutOfRange, {}},
      {"4102444800000", JsonFault::TimeOutOfRange, {}},
      {"0", JsonFault::TimeOutOfRange, {}},
      {"-1544889600002", JsonFault::TimeOutOfRange, {}},
      {"1544889600", JsonFault::TimeOutOfRange, {}},  // seconds: 1970
      {"99999999999999999999999", JsonFault::TimeOutOfRange, {}},
      // Only an integer counts.
      {"1544889600002.5", JsonFault::TimeNotStamp, {}},
      {"1.5448896e12", JsonFault::TimeNotStamp, {}},
      {"-", JsonFault::TimeNotStamp, {}},
  };
  for (const Case& c : cases) {
    StampReading r = Untouched();
    EXPECT_EQ(ReadMillisecondStamp(c.text, std::strlen(c.text), r), c.fault)
        << c.text;
    if (c.fault == JsonFault::None) {
      EXPECT_TRUE(r.dated) << c.text;
      EXPECT_EQ(StampOf(r), c.stamp) << c.text;
    } else {
      EXPECT_EQ(r, Untouched()) << c.text;
    }
  }
}

JsonLayout LayoutOf(const char* names) {
  JsonLayout json;
  EXPECT_TRUE(CompileJsonLayout(names, json)) << names;
  return json;
}

// `line` in a buffer of exactly its size and the reader's spare bytes, so
// that a read past them is caught by the address sanitizer.
std::vector<char> AsReaderLine(const std::string& line) {
  std::vector<char> exact(line.begin(), line.end());
  exact.push_back('\0');
  exact.resize(exact.size() + LineSlack, '\x7f');
  return exact;
}

struct LineCase {
  std::string line;
  JsonFault fault;
  std::string text = "";  // the event text, with its line feed (on None)
  Stamp stamp = Dec15Utc;
  std::string key = "";  // for the keyed layout
};

void CheckLines(const JsonLayout& layout, const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    const std::string label = testing::PrintToString(c.line.substr(0, 200)) +
                              " of " + std::to_string(c.line.size()) + " bytes";
    auto json = std::make_unique<JsonLine>();
    StampReading r = Untouched();
    const std::vector<char> line = AsReaderLine(c.line);
    EXPECT_EQ(ReadJsonLine(layout, line.data(), *json, r), c.fault) << label;
    EXPECT_EQ(json->fault, c.fault) << label;
    if (c.fault != JsonFault::None) {
      EXPECT_EQ(r, Untouched()) << label;
      continue;
    }
    EXPECT_TRUE(r.dated) << label;
    EXPECT_EQ(StampOf(r), c.stamp) << label;
    ASSERT_EQ(r.text, json->text.data()) << label;
    EXPECT_EQ(std::string(r.text), c.text) << label;
    if (layout.keyed) {
      EXPECT_EQ(std::string(r.key, static_cast<size_t>(r.keyLength)), c.key)
          << label;
    } else {
      EXPECT_EQ(r.keyLength, 0) << label;
    }
  }
}

const char* const Time = R"("time":"2018-12-15T16:00:00.002Z")";

std::string Object(const std::string& members) { return "{" + members + "}\n"; }

TEST(ReadJsonLine, ReadsTheEnigmaLines) {
  CheckLines(
      LayoutOf("time msg"),
      {
          {"{\"name\":\"ENiGMA\xc2\xbd BBS\",\"hostname\":\"nu-dev\",\"pid\":"
           "25002,\"level\":30,\"eventName\":\"updateFileAreaStats\","
           "\"action\":{\"type\":\"method\",\"location\":\"core/"
           "file_base_area.js\",\"what\":\"updateAreaStatsScheduledEvent\","
           "\"args\":[]},\"reason\":\"Schedule\",\"msg\":\"Executing "
           "scheduled event action...\",\"time\":\"2018-12-15T16:00:00.001Z\","
           "\"v\":0}\n",
           JsonFault::None, "Executing scheduled event action...\n"},
          {"{\"name\":\"ENiGMA\xc2\xbd BBS\",\"hostname\":\"nu-dev\",\"pid\":"
           "25002,\"level\":30,\"module\":\"FTN BSO\",\"msg\":\"Performing "
           "scheduled message import/toss...\",\"time\":\"2018-12-15T16:30:00."
           "008Z\",\"v\":0}\n",
           JsonFault::None,
           "Performing scheduled message import/toss...\n",
           {118, 11, 15, 16, 30, 0, true, 0}},
      });
}

TEST(ReadJsonLine, DecodesTheEventText) {
  const std::string x200(200, 'x');
  CheckLines(
      LayoutOf("time msg"),
      {
          {Object(std::string(Time) + R"(,"msg":"a\nb \"q\" \\ \/ \t")"),
           JsonFault::None, "a\nb \"q\" \\ / \t\n"},
          // é and a character outside the first plane, as UTF-8 bytes.
          {Object(std::string(Time) + R"(,"msg":"caf\u00e9 \ud83d\ude00")"),
           JsonFault::None, "caf\xc3\xa9 \xf0\x9f\x98\x80\n"},
          // UTF-8 written as it is passes as it is.
          {Object(std::string(Time) + ",\"msg\":\"caf\xc3\xa9\""),
           JsonFault::None, "caf\xc3\xa9\n"},
          // A decoded zero ends the text.
          {Object(std::string(Time) + R"(,"msg":"ab\u0000cd")"),
           JsonFault::None, "ab\n"},
          {Object(std::string(Time) + R"(,"msg":"\u0000")"), JsonFault::None,
           "\n"},
          {Object(std::string(Time) + R"(,"msg":"")"), JsonFault::None, "\n"},
          // The first 127 bytes count.
          {Object(std::string(Time) + ",\"msg\":\"" + x200 + "\""),
           JsonFault::None, std::string(127, 'x') + "\n"},
          {Object(std::string(Time) + ",\"msg\":\"" + std::string(126, 'x') +
                  "\\u00e9\""),
           JsonFault::None, std::string(126, 'x') + "\xc3\n"},
          // Blanks before the object, around its tokens, and no line feed.
          {" \t{ \"msg\" : \"x\" , \"time\" : \"2018-12-15T16:00:00Z\" }\n",
           JsonFault::None, "x\n"},
          {"{\"msg\":\"x\",\"time\":\"2018-12-15T16:00:00Z\"}", JsonFault::None,
           "x\n"},
          // Keys are compared once decoded.
          {R"({"ti\u006de":"2018-12-15T16:00:00Z","msg":"x"})", JsonFault::None,
           "x\n"},
          // Stamps in milliseconds (pino) and without a zone.
          {R"({"level":30,"time":1544889600002,"msg":"m"})", JsonFault::None,
           "m\n"},
          {R"({"time":"2018-12-15T16:00:00","msg":"m"})", JsonFault::None,
           "m\n", Dec15Local},
      });
}

TEST(ReadJsonLine, TakesTheFirstOfDuplicateKeysAndOnlyTopLevelOnes) {
  CheckLines(
      LayoutOf("time msg"),
      {
          {R"({"time":"2018-12-15T16:00:00Z","msg":"first","msg":"second",)"
           R"("time":"2019-01-01T00:00:00Z"})",
           JsonFault::None, "first\n"},
          // A first value that is no stamp is not made good by a second.
          {R"({"time":"soon","time":"2018-12-15T16:00:00Z","msg":"x"})",
           JsonFault::TimeNotStamp},
          {R"({"msg":1,"msg":"x","time":"2018-12-15T16:00:00Z"})",
           JsonFault::TextNotString},
          // The names inside nested objects and arrays count for nothing.
          {R"({"a":{"time":"2019-01-01T00:00:00Z","msg":"inner"},)"
           R"("b":[{"msg":"in array"},"msg","time"],"msg":"outer",)"
           R"("time":"2018-12-15T16:00:00Z"})",
           JsonFault::None, "outer\n"},
          {R"({"a":{"time":"2018-12-15T16:00:00Z","msg":"inner"}})",
           JsonFault::NoTime},
          {R"({"a":{"msg":"inner"},"time":"2018-12-15T16:00:00Z"})",
           JsonFault::NoText},
          // A value named as a key is a value, not a key.
          {R"({"x":"time","y":"msg","time":"2018-12-15T16:00:00Z","msg":"m"})",
           JsonFault::None, "m\n"},
      });
}

TEST(ReadJsonLine, GivesNoStampForMissingKeysAndOtherValues) {
  CheckLines(
      LayoutOf("time msg"),
      {
          {R"({"msg":"x"})", JsonFault::NoTime},
          {R"({"time":"2018-12-15T16:00:00Z"})", JsonFault::NoText},
          {R"({})", JsonFault::NoTime},
          {R"({"Time":"2018-12-15T16:00:00Z","msg":"x"})", JsonFault::NoTime},
          {R"({"time":true,"msg":"x"})", JsonFault::TimeNotStamp},
          {R"({"time":null,"msg":"x"})", JsonFault::TimeNotStamp},
          {R"({"time":{"s":"2018-12-15T16:00:00Z"},"msg":"x"})",
           JsonFault::TimeNotStamp},
          {R"({"time":["2018-12-15T16:00:00Z"],"msg":"x"})",
           JsonFault::TimeNotStamp},
          {R"({"time":"1970-01-01T00:00:00Z","msg":"x"})",
           JsonFault::TimeOutOfRange},
          {R"({"time":0,"msg":"x"})", JsonFault::TimeOutOfRange},
          {R"({"time":"2018-12-15T16:00:00Z","msg":42})",
           JsonFault::TextNotString},
          {R"({"time":"2018-12-15T16:00:00Z","msg":{"text":"x"}})",
           JsonFault::TextNotString},
          {R"({"time":"2018-12-15T16:00:00Z","msg":null})",
           JsonFault::TextNotString},
          // The time is judged first.
          {R"({"time":"x","msg":42})", JsonFault::TimeNotStamp},
      });
}

TEST(ReadJsonLine, RefusesWhatIsNotOneValidObject) {
  const std::string good =
      R"({"time":"2018-12-15T16:00:00Z","msg":"x")";  // no closing brace
  CheckLines(
      LayoutOf("time msg"),
      {
          {good + "\n", JsonFault::Invalid},
          {good + "}}\n", JsonFault::Invalid},
          {good + "} x\n", JsonFault::Invalid},
          {good + "}{}\n", JsonFault::Invalid},
          {good + ",}\n", JsonFault::Invalid},
          {R"({'time':'2018-12-15T16:00:00Z','msg':'x'})", JsonFault::Invalid},
          {R"({time:"2018-12-15T16:00:00Z",msg:"x"})", JsonFault::Invalid},
          {good + R"(,"n":01})", JsonFault::Invalid},
          {good + R"(,"n":NaN})", JsonFault::Invalid},
          {good + R"(,"s":"\x41"})", JsonFault::Invalid},
          // A high surrogate without its low half.
          {R"({"time":"2018-12-15T16:00:00Z","msg":"\ud83d"})",
           JsonFault::Invalid},
          {"{\n", JsonFault::Invalid},
          {"{", JsonFault::Invalid},
      });
}

TEST(ReadJsonLine, SaysWhereTheLineStopsBeingJson) {
  struct Case {
    const char* line;
    size_t offset;  // of the first byte that cannot be
  };
  const Case cases[] = {
      {R"({"time"})", 7},      // a ':' is due
      {R"({"a":1,})", 7},      // a name is due
      {R"(  {"a":tru})", 10},  // the 'e' of "true" is due
  };
  for (const Case& c : cases) {
    JsonLine json;
    StampReading r;
    const std::vector<char> line = AsReaderLine(c.line);
    EXPECT_EQ(ReadJsonLine(LayoutOf("time msg"), line.data(), json, r),
              JsonFault::Invalid)
        << c.line;
    EXPECT_EQ(json.errorOffset, c.offset) << c.line;
  }
}

TEST(ReadJsonLine, StopsAtNestingDeeperThanItsLimit) {
  const auto nested = [](int32_t depth) {
    // The object itself is the first level.
    return "{\"time\":\"2018-12-15T16:00:00Z\",\"msg\":\"x\",\"a\":" +
           std::string(static_cast<size_t>(depth - 1), '[') +
           std::string(static_cast<size_t>(depth - 1), ']') + "}\n";
  };
  CheckLines(
      LayoutOf("time msg"),
      {
          {nested(MaxJsonDepth), JsonFault::None, "x\n"},
          {nested(MaxJsonDepth + 1), JsonFault::TooDeep},
          {"{\"a\":" + std::string(65000, '[') + "\n", JsonFault::TooDeep},
      });
}

TEST(ReadJsonLine, ReadsTheSessionKeyAsTextOrDigits) {
  const std::string head = std::string(Time) + R"(,"msg":"x")";
  CheckLines(LayoutOf("time msg nodeId"),
             {
                 {Object(head + R"(,"nodeId":1)"), JsonFault::None, "x\n",
                  Dec15Utc, "1"},
                 {Object(head + R"(,"nodeId":-12)"), JsonFault::None, "x\n",
                  Dec15Utc, "-12"},
                 {Object(head + R"(,"nodeId":2.50)"), JsonFault::None, "x\n",
                  Dec15Utc, "2.50"},
                 {Object(R"("nodeId":"node \"7\"",)" + head), JsonFault::None,
                  "x\n", Dec15Utc, "node \"7\""},
                 {Object(head + R"(,"nodeId":"")"), JsonFault::None, "x\n",
                  Dec15Utc, ""},
                 {Object(head + R"(,"nodeId":"a\u0000b")"), JsonFault::None,
                  "x\n", Dec15Utc, std::string("a\0b", 3)},
                 // The first 31 bytes count.
                 {Object(head + ",\"nodeId\":\"" + std::string(40, 'k') + "\""),
                  JsonFault::None, "x\n", Dec15Utc, std::string(31, 'k')},
                 {Object(head + R"(,"nodeId":3,"nodeId":4)"), JsonFault::None,
                  "x\n", Dec15Utc, "3"},
                 {Object(head), JsonFault::NoKey},
                 {Object(head + R"(,"nodeId":null)"), JsonFault::KeyNotText},
                 {Object(head + R"(,"nodeId":[1])"), JsonFault::KeyNotText},
                 {Object(head + R"(,"nodeId":false)"), JsonFault::KeyNotText},
             });
}

TEST(ReadJsonLine, ReadsALineOfTheReadersLongestLength) {
  // 65,536 bytes before the line feed, the stamp at the end.
  const std::string head = R"({"msg":"long","pad":")";
  const std::string tail = R"(","time":"2018-12-15T16:00:00Z"})";
  const std::string line =
      head + std::string(MaxObjectLineLength - head.size() - tail.size(), 'p') +
      tail;
  ASSERT_EQ(line.size(), size_t{MaxObjectLineLength});
  // Longer is more than the reader keeps: given anyway, it is taken as cut.
  CheckLines(LayoutOf("time msg"), {{line + "\n", JsonFault::None, "long\n"},
                                    {line, JsonFault::None, "long\n"},
                                    {line + " \n", JsonFault::Cut},
                                    {" " + line + "\n", JsonFault::Cut}});
}

// The JSON reading within a line's scan: which lines it takes, and that
// its text reaches the matcher as a layout's does.
TEST(ScanLogLine, ReadsObjectLinesAsJsonAndEveryOtherLineAsBefore) {
  constexpr LogTime Sep20{96, 8, 20, 0, 0, 0};
  constexpr LogTime Dec15{118, 11, 15, 16, 0, 0};
  struct Case {
    std::string line;
    bool json;          // a run with "json=time msg"
    LogTime after;      // LastStamp, from Sep20
    bool opensConnect;  // the pattern "Connect" opened its event
  };
  const Case cases[] = {
      {R"({"time":"2018-12-15T16:00:00Z","msg":"Connect 1"})"
       "\n",
       true, Dec15, true},
      {" \t{\"time\":\"2018-12-15T16:00:00Z\",\"msg\":\"Connect 1\"}\n", true,
       Dec15, true},
      // A line that begins otherwise is read as before, even with JSON in it.
      {"14:00:00 Connect {\"time\":\"2018-12-15T16:00:00Z\"}\n",
       true,
       {96, 8, 20, 14, 0, 0},
       true},
      {"! 14:00:00 Connect\n", true, {96, 8, 20, 14, 0, 0}, true},
      // A line that begins with '{' is JSON and nothing else: one that is
      // not valid gives no stamp, though a built-in layout reads it.
      {"{ 14:00:00 Connect\n", true, Sep20, false},
      {"{ 14:00:00 Connect\n", false, {96, 8, 20, 14, 0, 0}, true},
      // Without a json= line an object line is a line like any other.
      {R"({"time":"2018-12-15T16:00:00Z","msg":"Connect 1"})"
       "\n",
       false, Sep20, false},
      // The text goes to the matcher: another text opens nothing.
      {R"({"time":"2018-12-15T16:00:00Z","msg":"Disconnect"})"
       "\n",
       true, Dec15, false},
  };
  for (const Case& c : cases) {
    auto run = std::make_unique<quendrax::Run>();
    run->clock.fixed = Date{20, 9, 1996};
    run->scan.LastStamp = Sep20;
    if (c.json) {
      ASSERT_TRUE(CompileJsonLayout("time msg", run->tables.Json));
    }
    test::AddEvent(run->tables, '*', "Connect");
    test::AddPattern(run->tables, "Connect", 0);
    test::ReadyToScan(*run);
    const std::vector<char> line = AsReaderLine(c.line);
    ScanLogLine(run->scan, run->account, ScanRulesOf(*run), line.data());
    const std::string label =
        testing::PrintToString(c.line) + (c.json ? " with json=" : " without");
    EXPECT_EQ(run->scan.LastStamp, c.after) << label;
    EXPECT_EQ(run->account.OpenInterval.event, c.opensConnect ? 0 : NoEvent)
        << label;
  }
}

}  // namespace
}  // namespace quendrax
