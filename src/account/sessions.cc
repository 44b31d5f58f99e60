// The session table: a hash index over a fixed array of sessions, and a
// list through them in the order of entry.

#include "account/sessions.h"

#include <cassert>
#include <cstring>

#include "common/byte_words.h"

namespace quendrax {

namespace {

constexpr uint32_t BucketMask = 2 * MaxSessions - 1;

// Each word is multiplied by a constant of its own, so that the products
// do not wait for each other; a product's high half depends on all of its
// word, and the final mix brings it down into the bits that pick the
// bucket.
uint32_t HashOf(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3,
                uint8_t length) {
  uint64_t h = length ^ w0 * 0x9E3779B97F4A7C15u ^ w1 * 0xC2B2AE3D27D4EB4Fu ^
               w2 * 0x165667B19E3779F9u ^ w3 * 0xD6E8FEB86659FD93u;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDu;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

// The word of the key's bytes from `from` on, the bytes past its end zero.
uint64_t KeyWord(const char* text, int32_t length, int32_t from) {
  const int32_t left = length - from;
  if (left <= 0) return 0;
  const uint64_t word = LoadWord(text + from);
  return left >= 8 ? word : word & ((uint64_t{1} << (8 * left)) - 1);
}

}  // namespace

SessionKey KeyOf(const char* text, int32_t length) {
  if (length > MaxKeyLength) length = MaxKeyLength;
  std::array<char, MaxKeyLength + 1 + 8> bytes{};
  if (length > 0) std::memcpy(bytes.data(), text, size_t(length));
  SessionKey key;
  SetKeyOfLine(key, bytes.data(), length);
  return key;
}

void SetKeyOfLine(SessionKey& key, const char* text, int32_t length) {
  if (length > MaxKeyLength) length = MaxKeyLength;
  const uint64_t w0 = KeyWord(text, length, 0);
  const uint64_t w1 = KeyWord(text, length, 8);
  const uint64_t w2 = KeyWord(text, length, 16);
  const uint64_t w3 = KeyWord(text, length, 24);
  key.words[0] = w0;
  key.words[1] = w1;
  key.words[2] = w2;
  key.words[3] = w3;
  key.length = static_cast<uint8_t>(length);
  key.hash = HashOf(w0, w1, w2, w3, key.length);
}

int32_t KeyBytes(const SessionKey& key, char* out) {
  for (size_t i = 0; i < key.words.size(); ++i) {
    StoreWord(out + 8 * i, key.words[i]);
  }
  return key.length;
}

void ClearSessions(SessionTable& table) {
  table.buckets.fill(0);
  table.count = 0;
  table.oldest = NoSession;
  table.newest = NoSession;
  table.recent = NoSession;
  // Places are handed out from the end of the list, lowest first.
  for (int32_t i = 0; i < MaxSessions; ++i) {
    table.freePlaces[static_cast<size_t>(i)] =
        static_cast<int16_t>(MaxSessions - 1 - i);
  }
  table.freeCount = MaxSessions;
}

int32_t FindSession(SessionTable& table, const SessionKey& key) {
  if (table.recent != NoSession &&
      table.sessions[static_cast<size_t>(table.recent)].key == key) {
    return table.recent;
  }
  for (uint32_t b = key.hash & BucketMask;; b = (b + 1) & BucketMask) {
    const int32_t entry = table.buckets[b];
    if (entry == 0) return NoSession;
    if (table.hashes[b] == key.hash &&
        table.sessions[static_cast<size_t>(entry - 1)].key == key) {
      table.recent = entry - 1;
      return entry - 1;
    }
  }
}

int32_t AddSession(SessionTable& table, const SessionKey& key) {
  assert(table.count < MaxSessions && FindSession(table, key) == NoSession);
  const int32_t place =
      table.freePlaces[static_cast<size_t>(--table.freeCount)];
  uint32_t b = key.hash & BucketMask;
  while (table.buckets[b] != 0) b = (b + 1) & BucketMask;
  table.buckets[b] = static_cast<int16_t>(place + 1);
  table.hashes[b] = key.hash;

  // Field by field, the key's words as words: copied as a whole, the key
  // was read as wider vectors just after its words were stored one by one,
  // and waited for the stores.
  Session& s = table.sessions[static_cast<size_t>(place)];
  for (size_t i = 0; i < key.words.size(); ++i) s.key.words[i] = key.words[i];
  s.key.length = key.length;
  s.key.hash = key.hash;
  s.event = NoEvent;
  s.start = LogTime{};
  s.newer = NoSession;
  s.older = table.newest;
  if (table.newest != NoSession) {
    table.sessions[static_cast<size_t>(table.newest)].newer = place;
  } else {
    table.oldest = place;
  }
  table.newest = place;
  ++table.count;
  table.recent = place;
  return place;
}

void RemoveSession(SessionTable& table, int32_t place) {
  Session& s = table.sessions[static_cast<size_t>(place)];
  // Out of the bucket run: the entries after it that hash at or before the
  // gap move back into it, so that every probe still finds its key.
  uint32_t gap = s.key.hash & BucketMask;
  while (table.buckets[gap] != place + 1) gap = (gap + 1) & BucketMask;
  for (uint32_t b = (gap + 1) & BucketMask; table.buckets[b] != 0;
       b = (b + 1) & BucketMask) {
    const int32_t entry = table.buckets[b];
    const uint32_t home = table.hashes[b] & BucketMask;
    // The entry may move to the gap unless its home lies after the gap and
    // at or before its own bucket, going round the ring.
    const bool homeBetween =
        gap <= b ? (home > gap && home <= b) : (home > gap || home <= b);
    if (!homeBetween) {
      table.buckets[gap] = static_cast<int16_t>(entry);
      table.hashes[gap] = table.hashes[b];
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
  if (table.recent == place) table.recent = NoSession;
}

}  // namespace quendrax
