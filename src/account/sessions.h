// The session table of line mode: the keys of one log file that hold an
// open interval, each with its own event and start, found by key in a few
// steps and kept in the order in which they entered, so that the oldest can
// make room when the table is full.
//
//   SessionTable table;
//   const SessionKey key = KeyOf("2751", 4);
//   int32_t s = FindSession(table, key);
//   if (s < 0) s = AddSession(table, key);   // the table must have room
//   table.sessions[s].event = 3;  table.sessions[s].start = at;
//   RemoveSession(table, s);
#pragma once

#include <array>
#include <cstdint>

#include "common/log_time.h"
#include "config/event_tables.h"

namespace quendrax {

inline constexpr int32_t MaxSessions = 1024;  // per log file
inline constexpr int32_t MaxKeyLength = 31;   // bytes of a key that count
inline constexpr int32_t NoSession = -1;

// A session key: its first 31 bytes, zero-filled behind them, as four
// words (byte i of the key is byte i % 8 of word i / 8, from the low end),
// and the hash of those words. Keys are compared word by word, as they were
// written, never as wider vectors: a vector read of words stored a moment
// before waits for the stores.
struct SessionKey {
  std::array<uint64_t, 4> words{};
  uint8_t length = 0;  // 0..31; 0 is the empty key, a key like any other
  uint32_t hash = 0;   // of length and words; equal keys, equal hashes
  // The hash follows from the rest, so it is not compared: the compare
  // need not wait for it to be computed.
  bool operator==(const SessionKey& other) const {
    return words[0] == other.words[0] && length == other.length &&
           words[1] == other.words[1] && words[2] == other.words[2] &&
           words[3] == other.words[3];
  }
};

// The key of the `length` bytes at `text` (cut to 31).
SessionKey KeyOf(const char* text, int32_t length);

// Sets `key` to the key of the `length` bytes at `text` inside a log line,
// which the reader follows with LineSlack spare bytes: the bytes are taken
// a word at a time, the last word masked (a key is looked up for every
// line in line mode). Reads up to 7 bytes past the key.
void SetKeyOfLine(SessionKey& key, const char* text, int32_t length);

// The key's bytes, written to `out` (32 bytes); returns their count.
int32_t KeyBytes(const SessionKey& key, char* out);

// A cache line of its own, the key and the event in its first 48 bytes: a
// line's lookup and the test of its requirement touch that line alone.
struct alignas(64) Session {
  SessionKey key;
  int32_t event = -1;  // the open interval's event; every session has one
  int32_t older = NoSession;  // the session that entered before this one
  LogTime start;              // the open interval's start
  int32_t newer = NoSession;  // the session that entered after this one
};

struct SessionTable {
  std::array<Session, MaxSessions> sessions{};
  // Open addressing over the keys' hashes, linear probing: each bucket
  // holds a session's place plus one, 0 for an empty bucket. Twice as many
  // buckets as sessions keep the probes short; deletion shifts the entries
  // that follow back, so no bucket is ever marked as deleted.
  std::array<int16_t, 2 * MaxSessions> buckets{};
  // The hash of each bucket's key, so that a probe looks at a session only
  // when the hashes agree (new keys hardly ever do), and a deletion finds
  // the home bucket of the entries it moves without looking at them.
  std::array<uint32_t, 2 * MaxSessions> hashes{};
  int32_t count = 0;           // sessions held, 0..1024
  int32_t oldest = NoSession;  // the order of entry, oldest first
  int32_t newest = NoSession;
  // The session found or added last, tried before the index: a log's
  // lines often come from one session several at a time. NoSession once
  // that session has gone.
  int32_t recent = NoSession;
  std::array<int16_t, MaxSessions> freePlaces{};  // places not in use
  int32_t freeCount = 0;                          // valid after ClearSessions
};

// What line mode keeps for the run and for the log file being read.
struct LineState {
  bool on = false;       // lines=N was given
  int32_t lines = 0;     // N, 1..255
  int32_t capacity = 1;  // lines per second observed: N for keyed logs
  Slots observed{};      // seconds observed per half hour, all files
  // The log file being read: its first moment (its first dated line, or an
  // earlier back-dated start) and the end of what has been observed.
  // A file in which no line reports an event is not observed: every
  // stretch of observed time has a line that reports one at an end.
  bool fileDated = false;
  bool fileReported = false;  // a line of the file reported an event
  LogTime fileFirst;
  LogTime observedTo;
  SessionTable table;
  int32_t busy = 0;  // sessions whose open event is a busy one
  int32_t Peak = 0;  // the most busy sessions after any line, whole run
};

// Empties the table; needed before the first use.
void ClearSessions(SessionTable& table);

// The place of the session with `key`, or NoSession; a session found
// becomes the recent one.
int32_t FindSession(SessionTable& table, const SessionKey& key);

// Adds a session for `key`, which the table must not hold, as the newest;
// needs count < MaxSessions. Its event and start are the caller's to set.
int32_t AddSession(SessionTable& table, const SessionKey& key);

// Takes the session at `place` out of the table.
void RemoveSession(SessionTable& table, int32_t place);

}  // namespace quendrax
