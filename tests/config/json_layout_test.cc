// The json= line: its names, its faults, and its place among the lines of
// a configuration (the key in any case, a later good line replacing an
// earlier one, a faulty one reported and changing nothing).

#include "config/json_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/load_config.h"
#include "test_util.h"

namespace quendrax {
namespace {

std::string NameOf(const JsonName& name) {
  return std::string(name.text.data(), name.length);
}

TEST(CompileJsonLayout, ReadsTwoOrThreeNames) {
  struct Case {
    const char* names;  // what follows "json="
    const char* time;
    const char* text;
    const char* key;  // nullptr: not keyed
  };
  const Case cases[] = {
      {"time msg\n", "time", "msg", nullptr},
      {"time msg", "time", "msg", nullptr},  // the last line, no line feed
      {" \ttime\t msg  \n", "time", "msg", nullptr},
      {"time msg nodeId\n", "time", "msg", "nodeId"},
      {"@timestamp message pid\n", "@timestamp", "message", "pid"},
      // Names are bytes: case counts, quotes and '=' are part of them.
      {"Time MSG \"id\"\n", "Time", "MSG", "\"id\""},
      {"ts=1 m\n", "ts=1", "m", nullptr},
      // 31 bytes is the longest name.
      {"time aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n", "time",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr},
  };
  for (const Case& c : cases) {
    JsonLayout json;
    ASSERT_TRUE(CompileJsonLayout(c.names, json)) << c.names;
    EXPECT_TRUE(json.on) << c.names;
    EXPECT_EQ(NameOf(json.time), c.time) << c.names;
    EXPECT_EQ(NameOf(json.text), c.text) << c.names;
    EXPECT_EQ(json.keyed, c.key != nullptr) << c.names;
    EXPECT_EQ(NameOf(json.key), c.key != nullptr ? c.key : "") << c.names;
  }
}

TEST(CompileJsonLayout, RefusesFaultyLinesAndKeepsWhatWasThere) {
  const char* const faulty[] = {
      "\n",                                    // no name
      "",                                      // nothing at all
      "   \t \n",                              // blanks only
      "time\n",                                // the text is missing
      "time msg key extra\n",                  // a fourth name
      "a b c d e\n",                           //
      "time time\n",                           // one name for two values
      "time msg time\n",                       //
      "t aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",  // a name of 32 bytes
  };
  for (const char* names : faulty) {
    JsonLayout json;
    ASSERT_TRUE(CompileJsonLayout("ts text\n", json));
    const JsonLayout before = json;
    EXPECT_FALSE(CompileJsonLayout(names, json)) << names;
    EXPECT_EQ(json, before) << names;
  }
}

// The configuration's messages and the json= line that counts, for the
// lines of `config` handed one by one.
struct Loaded {
  EventTables tables;
  std::string messages;
};

std::unique_ptr<Loaded> Load(const std::vector<std::string>& lines) {
  auto loaded = std::make_unique<Loaded>();
  std::FILE* out = test::TempStream();
  for (const std::string& line : lines) {
    HandleConfigLine(loaded->tables, out, line.c_str());
  }
  std::rewind(out);
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) {
    loaded->messages.append(buffer, n);
  }
  std::fclose(out);
  return loaded;
}

TEST(HandleConfigLine, JsonLineCountsOnceAndTheLastGoodOneWins) {
  struct Case {
    std::vector<std::string> lines;
    const char* time;  // "" when no json= line counts
    bool keyed;
    const char* messages;
    int32_t layouts = 0;
  };
  const Case cases[] = {
      {{"json=time msg\n"}, "time", false, ""},
      {{"JSON=time msg\n"}, "time", false, ""},
      {{"Json=time msg id\n"}, "time", true, ""},
      {{"json=time msg id\n", "json=ts text\n"}, "ts", false, ""},
      {{"json=time msg\n", "json=ts\n"},
       "time",
       false,
       "Incorrect line in config ignored:\njson=ts\n"},
      {{"json=\n"}, "", false, "Incorrect line in config ignored:\njson=\n"},
      // Not one of the layouts, and no event line.
      {{"json=time msg\n", "layout=%T \n"}, "time", false, "", 1},
  };
  for (const Case& c : cases) {
    const auto loaded = Load(c.lines);
    const std::string label = testing::PrintToString(c.lines);
    const JsonLayout& json = loaded->tables.Json;
    EXPECT_EQ(json.on, *c.time != '\0') << label;
    EXPECT_EQ(NameOf(json.time), c.time) << label;
    EXPECT_EQ(json.keyed, c.keyed) << label;
    EXPECT_EQ(loaded->messages, c.messages) << label;
    EXPECT_EQ(loaded->tables.EventCount, 0) << label;
    EXPECT_EQ(loaded->tables.LayoutCount, c.layouts) << label;
  }
}

}  // namespace
}  // namespace quendrax
