// The session table: a hash index over a fixed array of sessions, and a
// list through them in the order of entry.

#include "account/sessions.h"

#include <cassert>
#include <cstring>

namespace quendrax {

namespace {

constexpr uint32_t BucketMask = 2 * MaxSessions - 1;

uint32_t HashOf(const SessionKey& key) {
  uint64_t h = key.length;
  for (size_t i = 0; i < key.bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, key.bytes.data() + i, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15u;
    h ^= h >> 29;
  }
  return static_cast<uint32_t>(h >> 32) & BucketMask;
}

}  // namespace

SessionKey KeyOf(const char* text, int32_t length) {
  SessionKey key;
  if (length > MaxKeyLength) length = MaxKeyLength;
  if (length > 0) std::memcpy(key.bytes.data(), text, size_t(length));
  key.length = static_cast<uint8_t>(length);
  return key;
}

void ClearSessions(SessionTable& table) {
  table.buckets.fill(0);
  table.count = 0;
  table.oldest = NoSession;
  table.newest = NoSession;
  // Places are handed out from the end of the list, lowest first.
  for (int32_t i = 0; i < MaxSessions; ++i) {
    table.freePlaces[static_cast<size_t>(i)] =
        static_cast<int16_t>(MaxSessions - 1 - i);
  }
  table.freeCount = MaxSessions;
}

int32_t FindSession(const SessionTable& table, const SessionKey& key) {
  for (uint32_t b = HashOf(key);; b = (b + 1) & BucketMask) {
    const int32_t entry = table.buckets[b];
    if (entry == 0) return NoSession;
    if (table.sessions[static_cast<size_t>(entry - 1)].key == key) {
      return entry - 1;
    }
  }
}

int32_t AddSession(SessionTable& table, const SessionKey& key) {
  assert(table.count < MaxSessions && FindSession(table, key) == NoSession);
  const int32_t place =
      table.freePlaces[static_cast<size_t>(--table.freeCount)];
  uint32_t b = HashOf(key);
  while (table.buckets[b] != 0) b = (b + 1) & BucketMask;
  table.buckets[b] = static_cast<int16_t>(place + 1);

  Session& s = table.sessions[static_cast<size_t>(place)];
  s = Session{};
  s.key = key;
  s.older = table.newest;
  if (table.newest != NoSession) {
    table.sessions[static_cast<size_t>(table.newest)].newer = place;
  } else {
    table.oldest = place;
  }
  table.newest = place;
  ++table.count;
  return place;
}

void RemoveSession(SessionTable& table, int32_t place) {
  Session& s = table.sessions[static_cast<size_t>(place)];
  // Out of the bucket run: the entries after it that hash at or before the
  // gap move back into it, so that every probe still finds its key.
  uint32_t gap = HashOf(s.key);
  while (table.buckets[gap] != place + 1) gap = (gap + 1) & BucketMask;
  for (uint32_t b = (gap + 1) & BucketMask; table.buckets[b] != 0;
       b = (b + 1) & BucketMask) {
    const int32_t entry = table.buckets[b];
    const uint32_t home =
        HashOf(table.sessions[static_cast<size_t>(entry - 1)].key);
    // The entry may move to the gap unless its home lies after the gap and
    // at or before its own bucket, going round the ring.
    const bool homeBetween =
        gap <= b ? (home > gap && home <= b) : (home > gap || home <= b);
    if (!homeBetween) {
      table.buckets[gap] = static_cast<int16_t>(entry);
      gap = b;
    }
  }
  table.buckets[gap] = 0;

  if (s.older != NoSession) {
    table.sessions[static_cast<size_t>(s.older)].newer = s.newer;
  } else {
    table.oldest = s.newer;
  }
  if (s.newer != NoSession) {
    table.sessions[static_cast<size_t>(s.newer)].older = s.older;
  } else {
    table.newest = s.older;
  }
  table.freePlaces[static_cast<size_t>(table.freeCount++)] =
      static_cast<int16_t>(place);
  --table.count;
}

}  // namespace quendrax
