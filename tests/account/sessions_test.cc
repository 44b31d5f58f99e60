// The session table: keys cut to 31 bytes, finding, adding and removing
// sessions in a full table whose keys share their hash buckets, and the
// order in which the sessions entered.

#include "account/sessions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quendrax {
namespace {

SessionKey Key(const std::string& text) {
  return KeyOf(text.data(), static_cast<int32_t>(text.size()));
}

std::unique_ptr<SessionTable> EmptyTable() {
  auto table = std::make_unique<SessionTable>();
  ClearSessions(*table);
  return table;
}

TEST(SessionKey, CountsTheFirst31Bytes) {
  const std::string forty = "0123456789abcdefghijABCDEFGHIJ#klmnopqrs";
  ASSERT_EQ(forty.size(), 40u);
  struct Case {
    const char* label;
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"40 bytes and their first 31", forty, forty.substr(0, 31), true},
      {"differing after byte 31", forty, forty.substr(0, 31) + "XYZ", true},
      {"differing in byte 31", forty, forty.substr(0, 30) + "$", false},
      {"31 and 30 bytes", forty.substr(0, 31), forty.substr(0, 30), false},
      {"case counts", "node1", "NODE1", false},
      {"a prefix", "27", "2751", false},
      {"empty and empty", "", "", true},
      {"empty and a blank", "", " ", false},
      // Zero bytes fill the key behind its length; they are not the key.
      {"empty and a zero byte", "", std::string(1, '\0'), false},
      {"a key and the key with a zero byte", "ttyS0",
       std::string("ttyS0") + '\0', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Key(c.a) == Key(c.b), c.same) << c.label;
    auto table = EmptyTable();
    const int32_t place = AddSession(*table, Key(c.a));
    EXPECT_EQ(FindSession(*table, Key(c.b)), c.same ? place : NoSession)
        << c.label;
  }
  EXPECT_EQ(Key(forty).length, 31);
  EXPECT_EQ(Key("").length, 0);
  EXPECT_EQ(KeyOf(nullptr, 0), Key(""));
}

// The sessions from the oldest to the newest, by their keys, walked both
// ways through the order of entry.
std::vector<std::string> InOrder(const SessionTable& table) {
  std::vector<std::string> keys;
  for (int32_t s = table.oldest; s != NoSession;
       s = table.sessions[static_cast<size_t>(s)].newer) {
    const SessionKey& key = table.sessions[static_cast<size_t>(s)].key;
    char bytes[MaxKeyLength + 1];
    keys.emplace_back(bytes, size_t(KeyBytes(key, bytes)));
    if (keys.size() > MaxSessions) break;
  }
  std::vector<std::string> backwards;
  for (int32_t s = table.newest; s != NoSession;
       s = table.sessions[static_cast<size_t>(s)].older) {
    const SessionKey& key = table.sessions[static_cast<size_t>(s)].key;
    char bytes[MaxKeyLength + 1];
    backwards.emplace_back(bytes, size_t(KeyBytes(key, bytes)));
    if (backwards.size() > MaxSessions) break;
  }
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(keys, backwards);
  return keys;
}

TEST(SessionTable, KeepsTheOrderOfEntry) {
  constexpr char Remove = '-';
  struct Step {
    char op;  // '+' adds the key, '-' removes it
    const char* key;
    std::vector<std::string> after;  // oldest first
  };
  const Step steps[] = {
      {'+', "a", {"a"}},
      {Remove, "a", {}},
      {'+', "a", {"a"}},
      {'+', "b", {"a", "b"}},
      {'+', "", {"a", "b", ""}},
      {'+', "d", {"a", "b", "", "d"}},
      {Remove, "a", {"b", "", "d"}},    // the oldest
      {Remove, "d", {"b", ""}},         // the newest
      {'+', "a", {"b", "", "a"}},       // back as the newest
      {'+', "e", {"b", "", "a", "e"}},  //
      {Remove, "a", {"b", "", "e"}},    // from the middle
      {Remove, "", {"b", "e"}},
      {Remove, "b", {"e"}},
      {Remove, "e", {}},
      {'+', "f", {"f"}},
  };
  auto table = EmptyTable();
  for (const Step& s : steps) {
    const std::string label = std::string(1, s.op) + '"' + s.key + '"';
    if (s.op == Remove) {
      const int32_t place = FindSession(*table, Key(s.key));
      ASSERT_NE(place, NoSession) << label;
      RemoveSession(*table, place);
      EXPECT_EQ(FindSession(*table, Key(s.key)), NoSession) << label;
    } else {
      const int32_t place = AddSession(*table, Key(s.key));
      EXPECT_EQ(FindSession(*table, Key(s.key)), place) << label;
      EXPECT_EQ(table->sessions[static_cast<size_t>(place)].key, Key(s.key))
          << label;
    }
    EXPECT_EQ(InOrder(*table), s.after) << label;
    EXPECT_EQ(table->count, static_cast<int32_t>(s.after.size())) << label;
    if (s.after.empty()) {
      EXPECT_EQ(table->oldest, NoSession) << label;
      EXPECT_EQ(table->newest, NoSession) << label;
    }
  }
}

// The bucket at which `key` sits when it is alone in the table: where its
// probe starts.
uint32_t HomeOf(SessionTable& table, const SessionKey& key) {
  const int32_t place = AddSession(table, key);
  const auto at = std::find(table.buckets.begin(), table.buckets.end(),
                            static_cast<int16_t>(place + 1));
  RemoveSession(table, place);
  return static_cast<uint32_t>(at - table.buckets.begin());
}

// A full table whose keys pile up on a few buckets around the end of the
// ring (where the probe runs wrap to bucket 0) and in its middle; sessions
// leave from the middle of their runs, then all others in a scattered
// order, each removal followed by a search for every key.
TEST(SessionTable, FindsEveryKeyAfterRemovalsInProbeRuns) {
  constexpr uint32_t Buckets = 2 * MaxSessions;
  auto table = EmptyTable();
  std::map<uint32_t, std::vector<std::string>> byHome;
  std::vector<std::string> candidates;
  for (int i = 0; i < 8 * static_cast<int>(Buckets); ++i) {
    const std::string key = std::string("pid").append(std::to_string(i));
    byHome[HomeOf(*table, Key(key))].push_back(key);
    candidates.push_back(key);
  }
  ASSERT_EQ(table->count, 0);

  // Four keys on each of the buckets Buckets-3 .. 2 and 700 .. 702: runs
  // far longer than their homes' spread, with keys displaced past others'
  // homes and round the ring.
  std::vector<std::string> crowded;
  const uint32_t homes[] = {Buckets - 3, Buckets - 2, Buckets - 1, 0,  1,
                            2,           700,         701,         702};
  for (int round = 0; round < 4; ++round) {
    for (uint32_t home : homes) {
      ASSERT_GT(byHome[home].size(), 4u) << "bucket " << home;
      crowded.push_back(byHome[home][static_cast<size_t>(round)]);
    }
  }
  std::vector<std::string> keys = crowded;
  for (const std::string& key : candidates) {
    if (keys.size() == MaxSessions) break;
    if (std::find(crowded.begin(), crowded.end(), key) == crowded.end()) {
      keys.push_back(key);
    }
  }
  std::map<std::string, int32_t> held;  // key to place
  for (const std::string& key : keys) {
    ASSERT_EQ(FindSession(*table, Key(key)), NoSession) << key;
    held[key] = AddSession(*table, Key(key));
  }
  ASSERT_EQ(table->count, MaxSessions);
  ASSERT_NE(table->buckets[Buckets - 1], 0);  // a run goes round the ring
  ASSERT_NE(table->buckets[0], 0);

  std::vector<std::string> gone;
  int fromMidRun = 0;
  auto check = [&](const std::string& label) {
    for (const auto& [key, place] : held) {
      ASSERT_EQ(FindSession(*table, Key(key)), place) << key << ", " << label;
    }
    for (const std::string& key : gone) {
      ASSERT_EQ(FindSession(*table, Key(key)), NoSession)
          << key << ", " << label;
    }
  };
  auto remove = [&](const std::string& key) {
    const int32_t place = held.at(key);
    const auto bucket = static_cast<uint32_t>(
        std::find(table->buckets.begin(), table->buckets.end(),
                  static_cast<int16_t>(place + 1)) -
        table->buckets.begin());
    if (table->buckets[(bucket + Buckets - 1) % Buckets] != 0 &&
        table->buckets[(bucket + 1) % Buckets] != 0) {
      ++fromMidRun;
    }
    RemoveSession(*table, place);
    held.erase(key);
    gone.push_back(key);
    check("after removing " + key);
  };
  check("full");

  // The crowded keys that entered in the second and third rounds stand
  // inside their runs.
  for (size_t i = crowded.size() / 4; i < 3 * crowded.size() / 4; ++i) {
    remove(crowded[i]);
  }
  EXPECT_GE(fromMidRun, 9);
  // The removed ones come back, then everything leaves in steps of 389
  // through the keys (prime to 1024, so every key is taken once).
  for (const std::string& key : gone) held[key] = AddSession(*table, Key(key));
  gone.clear();
  check("refilled");
  EXPECT_EQ(table->count, MaxSessions);
  for (size_t i = 0, k = 0; i < keys.size(); ++i, k = (k + 389) % keys.size()) {
    remove(keys[k]);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(table->count, 0);
  EXPECT_EQ(table->oldest, NoSession);
  EXPECT_EQ(table->newest, NoSession);
  EXPECT_TRUE(std::all_of(table->buckets.begin(), table->buckets.end(),
                          [](int16_t b) { return b == 0; }));
  EXPECT_GT(fromMidRun, 100);
}

// A table refilled many times over by keys that come and go hands out each
// place once, and its order of entry stays that of the keys held.
TEST(SessionTable, ReusesPlacesOfRemovedSessions) {
  auto table = EmptyTable();
  std::vector<std::string> order;  // held keys, oldest first
  std::vector<int32_t> places;
  uint32_t seed = 12345;
  for (int step = 0; step < 20000; ++step) {
    seed = seed * 1103515245u + 12345u;
    const bool add =
        order.empty() || (order.size() < MaxSessions && (seed >> 16) % 3 != 0);
    if (add) {
      const std::string key = std::string("k").append(std::to_string(step));
      const int32_t place = AddSession(*table, Key(key));
      ASSERT_GE(place, 0);
      ASSERT_LT(place, MaxSessions);
      ASSERT_EQ(std::count(places.begin(), places.end(), place), 0)
          << "place " << place << " handed out twice";
      order.push_back(key);
      places.push_back(place);
    } else {
      const size_t i = (seed >> 8) % order.size();
      ASSERT_EQ(FindSession(*table, Key(order[i])), places[i]);
      RemoveSession(*table, places[i]);
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
      places.erase(places.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ASSERT_EQ(table->count, static_cast<int32_t>(order.size()));
    if (step % 997 == 0) {
      ASSERT_EQ(InOrder(*table), order) << "step " << step;
    }
  }
  EXPECT_EQ(InOrder(*table), order);
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(FindSession(*table, Key(order[i])), places[i]) << order[i];
  }
}

}  // namespace
}  // namespace quendrax
