// Logs of known sessions, for testing the chart of several lines against
// the truth: a binkd log of one or more December days in which sessions
// arrive at random (a Poisson stream) and last a few minutes to an hour,
// each under a process number of its own, written interleaved as binkd
// writes them, with the daemon's start and lines that report nothing
// between. Beside the text, the truth the chart should come to: how long
// sessions were open within the log's observed time (its first dated line
// to its last), and the most open at once.
//
//   SessionLogShape shape;
//   shape.load = 2;  // one day, seed 1
//   const SessionLog log = GenerateSessionLog(shape);
//   // log.text: "  01 Dec 00:00:00 [1001] BEGIN, binkd/..."
//   // log.MeanAtOnce(): about 2; log.peak: the most at once
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quendrax::test {

// The log's first line stands at 00:00:00 on this day of December.
inline constexpr int32_t SessionLogFirstDay = 1;

struct SessionLogShape {
  double load = 1;         // sessions open at once on average (rate x length)
  int32_t days = 1;        // the log runs up to the end of the last day: 1..28
  uint64_t seed = 1;       // the same seed gives the same log
  int32_t shortest = 180;  // seconds; lengths are uniform in shortest..longest
  int32_t longest = 3600;
};

// One session as generated: in the log from the line that starts it
// ("incoming session with" or "call to") to its "done (" line.
struct GeneratedSession {
  int32_t pid;    // its process number, the session key
  bool incoming;  // incoming, or an outgoing call
  int64_t start;  // seconds after the log's first line
  int64_t end;    // the same; past the log's last line when still open there
};

struct SessionLog {
  std::string text;  // the log, lines in the order of their moments
  std::vector<GeneratedSession> sessions;  // in the order they start
  int64_t observed = 0;      // seconds from the first line to the last
  int64_t incomingBusy = 0;  // seconds of incoming sessions within them
  int64_t outgoingBusy = 0;  // the same for outgoing calls
  int32_t peak = 0;          // the most sessions open at once

  // The mean number of sessions open at once over the observed time.
  double MeanAtOnce() const {
    return static_cast<double>(incomingBusy + outgoingBusy) /
           static_cast<double>(observed);
  }
};

// Generates the log that `shape` describes, and its truth. Sessions arrive
// until the end of the last day; a line that would fall after it is not
// written, so a session may still be open at the end of the log. At one
// second, lines that end sessions come before lines that start them, so
// that a session ending as another starts is never open with it.
SessionLog GenerateSessionLog(const SessionLogShape& shape);

}  // namespace quendrax::test
