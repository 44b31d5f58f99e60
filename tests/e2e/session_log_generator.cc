// The generator of session logs: a random stream of sessions, each turned
// into the lines binkd writes for it, sorted by their moments.

#include "session_log_generator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <utility>

namespace quendrax::test {

namespace {

// SplitMix64: a small generator of its own, so that a seed gives the same
// log with every compiler and library.
struct Random {
  uint64_t state;

  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in (0, 1].
  double Unit() { return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53; }
  // Uniform in lo..hi.
  int64_t Between(int64_t lo, int64_t hi) {
    return lo +
           static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
};

// A line to be written: its moment, then its rank among the lines of that
// second (0 ends a session, 1 starts one, 2 the rest), then the order in
// which it was made.
struct Line {
  int64_t at;
  int rank;
  size_t made;
  std::string text;
};

constexpr int32_t DaemonPid = 1001;
constexpr int32_t ClientManagerPid = 1002;
constexpr int32_t FirstSessionPid = 2000;

class Writer {
 public:
  explicit Writer(int64_t horizon) : horizon_(horizon) {}

  // A binkd line: level mark, day, month, time, [pid], text.
  void Add(int64_t at, int rank, char mark, int32_t pid,
           const std::string& text) {
    if (at >= horizon_) return;
    const int64_t day = SessionLogFirstDay + at / 86400;
    const int64_t second = at % 86400;
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%c %02d Dec %02d:%02d:%02d [%d] ", mark,
                  static_cast<int>(day), static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60),
                  static_cast<int>(second % 60), pid);
    lines_.push_back(Line{at, rank, lines_.size(), stamp + text + "\n"});
  }

  // The lines sorted by moment and rank; the moment of the last.
  std::string Text(int64_t& last) {
    std::sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
      if (a.at != b.at) return a.at < b.at;
      if (a.rank != b.rank) return a.rank < b.rank;
      return a.made < b.made;
    });
    std::string text;
    for (const Line& line : lines_) text += line.text;
    last = lines_.empty() ? 0 : lines_.back().at;
    return text;
  }

 private:
  int64_t horizon_;
  std::vector<Line> lines_;
};

std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// The lines of one session: `node` tells the other system.
void WriteSession(Writer& w, const GeneratedSession& s, int node) {
  const int host = node % 250 + 1;
  const int bytes = 4096 * (1 + node % 64);
  const int64_t middle = s.start + (s.end - s.start) / 2;
  const int cps =
      static_cast<int>(bytes / std::max<int64_t>(1, s.end - middle));
  if (s.incoming) {
    w.Add(
        s.start, 1, '-', s.pid,
        Format("incoming from 198.51.100.%d (%d)", host, 30000 + node % 30000));
    w.Add(s.start, 1, '+', s.pid,
          Format("incoming session with node%d.example.net [198.51.100.%d]",
                 node, host));
    w.Add(s.start + 1, 2, '+', s.pid, Format("addr: 2:2448/%d@fidonet", node));
    w.Add(middle, 2, '+', s.pid,
          Format("rcvd: %08x.pkt (%d, %d CPS, 2:2448/", node, bytes, cps) +
              Format("%d@fidonet)", node));
    w.Add(s.end, 0, '+', s.pid,
          Format("done (from 2:2448/%d@fidonet, OK, S/R: 0/1 (0/%d bytes))",
                 node, bytes));
  } else {
    w.Add(s.start, 1, '+', s.pid, Format("call to 2:2448/%d@fidonet", node));
    w.Add(s.start, 1, ' ', s.pid,
          Format("trying 192.0.2.%d [192.0.2.%d]...", host, host));
    w.Add(s.start + 1, 2, ' ', s.pid, "connected");
    w.Add(s.start + 1, 2, '+', s.pid,
          Format("outgoing session with hub%d.example.net:24554 [192.0.2.%d]",
                 node, host));
    w.Add(middle, 2, '+', s.pid,
          Format("sent: %08x.su0 (%d, %d CPS, 2:2448/", node, bytes, cps) +
              Format("%d@fidonet)", node));
    w.Add(s.end, 0, '+', s.pid,
          Format("done (to 2:2448/%d@fidonet, OK, S/R: 1/0 (%d/0 bytes))", node,
                 bytes));
    w.Add(s.end, 0, ' ', s.pid, "session closed, quitting...");
  }
  // The daemon notes the end of its child, a line that reports nothing.
  w.Add(s.end + 1, 0, ' ', DaemonPid, Format("rc(%d)=0", s.pid));
}

}  // namespace

SessionLog GenerateSessionLog(const SessionLogShape& shape) {
  assert(shape.days >= 1 && shape.days <= 28);
  assert(shape.load > 0 && shape.shortest >= 3 &&
         shape.longest >= shape.shortest);
  const int64_t horizon = int64_t{shape.days} * 86400;
  const double meanLength = (shape.shortest + shape.longest) / 2.0;
  const double meanGap = meanLength / shape.load;

  SessionLog log;
  Random random{shape.seed};
  Writer w(horizon);
  w.Add(0, 1, ' ', DaemonPid,
        "BEGIN, binkd/1.1a-112/Linux -C /etc/binkd/binkd.conf");
  w.Add(0, 2, ' ', DaemonPid, "servmgr started");
  w.Add(0, 2, ' ', ClientManagerPid, "clientmgr started");
  double arrival = 0;
  for (;;) {
    arrival += -std::log(random.Unit()) * meanGap;
    const int64_t start =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(arrival)));
    if (start >= horizon) break;
    GeneratedSession s;
    s.pid = FirstSessionPid + static_cast<int32_t>(log.sessions.size());
    s.incoming = (random.Next() & 1) != 0;
    s.start = start;
    s.end = start + random.Between(shape.shortest, shape.longest);
    WriteSession(w, s, static_cast<int>(random.Between(1, 999)));
    log.sessions.push_back(s);
  }
  int64_t last = 0;
  log.text = w.Text(last);
  log.observed = last;

  // The truth within the observed time: each session up to its end or to
  // the last line, and the most at once, ends before starts at one second.
  std::vector<std::pair<int64_t, int>> changes;
  for (const GeneratedSession& s : log.sessions) {
    const int64_t busy = std::min(s.end, last) - s.start;
    (s.incoming ? log.incomingBusy : log.outgoingBusy) += busy;
    changes.push_back({s.start, +1});
    if (s.end <= last) changes.push_back({s.end, -1});
  }
  std::sort(changes.begin(), changes.end());
  int32_t open = 0;
  for (const auto& [at, change] : changes) {
    open += change;
    log.peak = std::max(log.peak, open);
  }
  return log;
}

}  // namespace quendrax::test
