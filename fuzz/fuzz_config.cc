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
//
// Layout lines: a "layout=" line is kept exactly when the plain reading of
// formats (layout_reference.h) finds it well formed and fewer than eight are
// held; it adds no event and no pattern. Every kept layout then reads every
// line of the file as the plain reading does: accepted or not, and the same
// fields and event text start; and ReadLayout's piece-by-piece twin, on the
// line without its spare bytes, reads it as ReadLayout does.
// JSON lines: a "json=" line sets Json exactly when its names, as a plain
// split at blanks and tabs gives them, are two or three, none longer than
// 31 bytes and no two alike; it adds nothing else, and no other line
// touches Json.
// Lines and match lines (match_reference.h): "lines=" sets Lines exactly as
// the plain reading of its number says, and changes nothing else; a
// "match=" line adds no pattern, and a rule exactly when the plain reading
// finds its columns and text good and fewer than 16 are held (unless the
// event table is full), with the pieces that reading lists; a dropped one
// creates no event. Every kept rule then reads the lines of the file, and
// a text made from its own pieces, as the plain table-filling matcher
// does, and ChooseMatch chooses what a plain walk over the rules chooses.

#include <strings.h>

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
#include "layout_reference.h"
#include "match_reference.h"
#include "scan/pattern_index.h"
#include "scan/read_layout.h"
#include "scan/read_match.h"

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
  FUZZ_CHECK(tables.Lines >= 0 && tables.Lines <= MaxLines, "Lines %d",
             tables.Lines);
  FUZZ_CHECK(tables.MatchCount >= 0 && tables.MatchCount <= MaxMatches,
             "MatchCount %d", tables.MatchCount);
  for (int32_t m = 0; m < tables.MatchCount; ++m) {
    const MatchRule& rule = tables.Matches[static_cast<size_t>(m)];
    FUZZ_CHECK(rule.event < tables.EventCount, "match %d: event %d of %d", m,
               rule.event, tables.EventCount);
    FUZZ_CHECK(rule.requiredGraph != '_' && rule.requiredGraph != '\t',
               "match %d: requirement 0x%02x", m, rule.requiredGraph);
    FUZZ_CHECK(rule.pieceCount >= 1 && rule.pieceCount <= MaxMatchPieces,
               "match %d has %d pieces", m, rule.pieceCount);
    int stars = 0;
    MatchDuration duration = MatchDuration::None;
    for (size_t i = 0; i < rule.pieceCount; ++i) {
      const MatchPiece piece = rule.pieces[i];
      if (piece.kind == MatchPieceKind::Star) {
        FUZZ_CHECK(piece.value == stars, "match %d: star %zu numbered %d", m, i,
                   piece.value);
        ++stars;
      }
      if (piece.kind == MatchPieceKind::Clock) duration = MatchDuration::Clock;
      if (piece.kind == MatchPieceKind::Minutes) {
        duration = MatchDuration::Minutes;
      }
      if (piece.kind == MatchPieceKind::Seconds) {
        duration = MatchDuration::Seconds;
      }
    }
    FUZZ_CHECK(rule.starCount == stars && rule.duration == duration,
               "match %d: %d stars and duration %d recorded, %d and %d held", m,
               rule.starCount, static_cast<int>(rule.duration), stars,
               static_cast<int>(duration));
  }
}

// A kept rule against the plain reading of its pieces, on `texts` (event
// texts); and the choice among all rules, while no event and while each
// event is open, against a plain walk over them.
void CheckMatchReading(
    const EventTables& tables,
    const std::vector<std::vector<fuzz::ReferencePiece>>& rules,
    const std::vector<std::string>& texts) {
  std::vector<std::vector<int64_t>> expected(rules.size());
  for (size_t m = 0; m < rules.size(); ++m) {
    for (const std::string& text : texts) {
      int64_t want = -1;
      const bool matches = fuzz::ReferenceMatch(rules[m], text, want);
      int64_t got = 0;
      const bool read = ReadMatch(tables.Matches[m], text.c_str(), got);
      FUZZ_CHECK(read == matches && got == want,
                 "match %zu: %s with %lld s, the reference %s with %lld s", m,
                 read ? "matches" : "fails", static_cast<long long>(got),
                 matches ? "matches" : "fails", static_cast<long long>(want));
      expected[m].push_back(matches ? want : -2);  // -2: no match
    }
  }
  for (int32_t open = NoEvent; open < tables.EventCount; ++open) {
    for (size_t t = 0; t < texts.size(); ++t) {
      int32_t want = -1;
      int64_t wantSeconds = -1;
      for (size_t m = 0; m < rules.size() && want < 0; ++m) {
        const uint8_t required = tables.Matches[m].requiredGraph;
        const bool eligible =
            required == NoRequirement ||
            (open >= 0 &&
             tables.Events[static_cast<size_t>(open)].graphChar == required);
        if (eligible && expected[m][t] != -2) {
          want = static_cast<int32_t>(m);
          wantSeconds = expected[m][t];
        }
      }
      int64_t seconds = 0;
      const int32_t chosen =
          ChooseMatch(tables, open, texts[t].c_str(), seconds);
      FUZZ_CHECK(chosen == want && seconds == wantSeconds,
                 "ChooseMatch chose %d (%lld s), expected %d (%lld s), open "
                 "event %d",
                 chosen, static_cast<long long>(seconds), want,
                 static_cast<long long>(wantSeconds), open);
    }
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
        const int32_t chosen = ChoosePattern(index, open, text.c_str());
        FUZZ_CHECK(chosen == expected,
                   "ChoosePattern chose %d, expected %d, open event %d, "
                   "pattern %d",
                   chosen, expected, open, p);
        // With the slack of a line from the reader after the text, which
        // ChoosePatternInLine may read but must not let count: junk, and
        // for a text cut short the fragment's rest first, which the
        // compare of whole words sees behind the zero.
        std::string slack;
        if (variant == 2) slack.assign(pattern.fragment.data() + text.size());
        slack.resize(LineSlack, 'x');
        const std::string padded = text + '\0' + slack;
        const int32_t inLine = ChoosePatternInLine(index, open, padded.c_str());
        FUZZ_CHECK(inLine == expected,
                   "ChoosePatternInLine chose %d, expected %d, open event "
                   "%d, pattern %d",
                   inLine, expected, open, p);
      }
    }
  }
}

// The compiled layouts against the plain reading, on `line` as a log line.
void CheckLayoutsRead(const EventTables& tables,
                      const std::vector<fuzz::ReferenceFormat>& formats,
                      const std::string& line) {
  for (int32_t i = 0; i < tables.LayoutCount; ++i) {
    const Layout& layout = tables.Layouts[static_cast<size_t>(i)];
    const fuzz::ReferenceFormat& format = formats[static_cast<size_t>(i)];
    StampReading r;
    fuzz::ReferenceStamp want;
    // The reader's spare bytes after the line, which a clock's word may
    // reach into; they hold the start of another clock.
    std::string padded = line;
    padded.push_back('\0');
    constexpr std::string_view Clock = "12:34:56";
    for (size_t k = 0; k < static_cast<size_t>(LineSlack); ++k) {
      padded.push_back(Clock[k % Clock.size()]);
    }
    const bool got = ReadLayout(layout, padded.c_str(), r);
    const bool expected = fuzz::MatchFormat(format.text, line.c_str(), want);
    FUZZ_CHECK(got == expected, "layout %d %s a line the reference %s", i,
               got ? "reads" : "refuses", expected ? "reads" : "refuses");
    // The piece-by-piece twin, from the line without its spare bytes.
    StampReading byPieces;
    FUZZ_CHECK(ReadLayoutByPieces(layout, line.c_str(), byPieces) == got,
               "layout %d: the piece-by-piece twin %s the line", i,
               got ? "refuses" : "reads");
    if (got) {
      // The twin read the line without its spare bytes: its text and key
      // lie in that copy.
      byPieces.text = padded.c_str() + (byPieces.text - line.c_str());
      if (byPieces.key != nullptr) {
        byPieces.key = padded.c_str() + (byPieces.key - line.c_str());
      }
      FUZZ_CHECK(byPieces == r, "layout %d: the twin reads another stamp", i);
      // The key, by the reference's offsets.
      FUZZ_CHECK(r.key == nullptr
                     ? want.keyLength == 0
                     : size_t(r.key - padded.c_str()) == want.keyStart &&
                           size_t(r.keyLength) == want.keyLength,
                 "layout %d read another session key", i);
    }
    if (!got) continue;
    FUZZ_CHECK(r.dated == format.dated && r.year == want.year &&
                   (!r.dated || (r.month == want.month && r.day == want.day)) &&
                   r.time.hour == want.hour && r.time.minute == want.minute &&
                   r.time.second == want.second && r.zoned == want.zoned &&
                   r.zoneMinutes == want.zoneMinutes,
               "layout %d read %d/%d/%d %d:%d:%d zone %d, the reference "
               "%d/%d/%d %d:%d:%d zone %d",
               i, r.year, r.month, r.day, r.time.hour, r.time.minute,
               r.time.second, r.zoned ? r.zoneMinutes : -9999, want.year,
               want.month, want.day, want.hour, want.minute, want.second,
               want.zoned ? want.zoneMinutes : -9999);
    FUZZ_CHECK(r.text == padded.c_str() + want.text,
               "layout %d: event text at %td, the reference at %zu", i,
               r.text - padded.c_str(), want.text);
    fuzz::reference::Walk walk;  // the directives, %k among them or not
    walk.Format(format.text);
    if (walk.Has('k')) {
      FUZZ_CHECK(r.key == padded.c_str() + want.keyStart &&
                     r.keyLength == static_cast<int32_t>(want.keyLength),
                 "layout %d: key of %d bytes at %td, the reference %zu at %zu",
                 i, r.keyLength, r.key - padded.c_str(), want.keyLength,
                 want.keyStart);
    } else {
      FUZZ_CHECK(r.key == nullptr && r.keyLength == 0,
                 "layout %d without %%k read a key", i);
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
  FUZZ_CHECK(a.LayoutCount == b.LayoutCount, "LayoutCount %d, by lines %d",
             a.LayoutCount, b.LayoutCount);
  for (int32_t i = 0; i < a.LayoutCount; ++i) {
    FUZZ_CHECK(
        a.Layouts[static_cast<size_t>(i)] == b.Layouts[static_cast<size_t>(i)],
        "layout %d differs from the one built by lines", i);
  }
  FUZZ_CHECK(a.Lines == b.Lines, "Lines %d, by lines %d", a.Lines, b.Lines);
  FUZZ_CHECK(a.Title == b.Title, "Title differs from the one set by lines");
  FUZZ_CHECK(a.MatchCount == b.MatchCount, "MatchCount %d, by lines %d",
             a.MatchCount, b.MatchCount);
  for (int32_t i = 0; i < a.MatchCount; ++i) {
    FUZZ_CHECK(
        a.Matches[static_cast<size_t>(i)] == b.Matches[static_cast<size_t>(i)],
        "match %d differs from the one built by lines", i);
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
  const ExitCode code =
      LoadConfig(run->ConfigPath, run->reader, run->tables, run->out);
  // UTF-16 is refused before any line.
  if (fuzz::RefusedAsUtf16(
          std::string_view(reinterpret_cast<const char*>(data), size))) {
    FUZZ_CHECK(code == ExitCode::ConfigUnreadable,
               "LoadConfig gave %d on UTF-16", static_cast<int>(code));
    return 0;
  }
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
  std::vector<fuzz::ReferenceFormat> formats;
  std::vector<std::vector<fuzz::ReferencePiece>> rules;
  const std::vector<std::string> lines = fuzz::ExpectedLinesOf(data, size);
  for (const std::string& line : lines) {
    const EventTables& t = byLines->tables;
    const int32_t patternsBefore = t.PatternCount;
    const int32_t eventsBefore = t.EventCount;
    const int32_t layoutsBefore = t.LayoutCount;
    const int32_t matchesBefore = t.MatchCount;
    const int32_t linesBefore = t.Lines;
    const JsonLayout jsonBefore = t.Json;
    const ConfigStep step =
        HandleConfigLine(byLines->tables, byLines->out, line.c_str());
    // The reader's line as a C string: a zero byte ends it.
    const std::string text = line.c_str();
    if (strncasecmp(text.c_str(), "layout=", 7) == 0) {
      fuzz::ReferenceFormat format;
      const bool kept = fuzz::CheckFormat(text.substr(7), format) &&
                        layoutsBefore < MaxLayouts;
      if (kept) formats.push_back(format);
      FUZZ_CHECK(t.LayoutCount == layoutsBefore + (kept ? 1 : 0),
                 "layout line %s, the reference %s it",
                 t.LayoutCount > layoutsBefore ? "kept" : "dropped",
                 kept ? "keeps" : "drops");
      FUZZ_CHECK(
          t.PatternCount == patternsBefore && t.EventCount == eventsBefore,
          "a layout line added an event or a pattern");
    } else {
      FUZZ_CHECK(t.LayoutCount == layoutsBefore,
                 "a line of another kind added a layout");
    }
    if (strncasecmp(text.c_str(), "lines=", 6) == 0) {
      int32_t count = 0;
      const bool good = fuzz::ReferenceLineCount(text.substr(6), count);
      FUZZ_CHECK(t.Lines == (good ? count : linesBefore),
                 "lines line gave %d, the reference %d", t.Lines,
                 good ? count : linesBefore);
      FUZZ_CHECK(t.PatternCount == patternsBefore &&
                     t.EventCount == eventsBefore &&
                     t.MatchCount == matchesBefore,
                 "a lines line added an event, a pattern or a match");
    } else {
      FUZZ_CHECK(t.Lines == linesBefore, "a line of another kind set Lines");
    }
    if (strncasecmp(text.c_str(), "json=", 5) == 0) {
      // The plain reading: the words between blanks and tabs up to the
      // line feed; two or three of them, none longer than 31 bytes, no two
      // alike.
      std::vector<std::string> names;
      std::string word;
      for (size_t i = 5; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == ' ' || c == '\t' || c == '\n') {
          if (!word.empty()) names.push_back(word);
          word.clear();
          if (c == '\n') break;
        } else {
          word += c;
        }
      }
      bool good = names.size() == 2 || names.size() == 3;
      for (size_t i = 0; good && i < names.size(); ++i) {
        good = names[i].size() <= MaxJsonNameLength;
        for (size_t j = i + 1; good && j < names.size(); ++j) {
          good = names[i] != names[j];
        }
      }
      const auto named = [](const JsonName& name) {
        return std::string(name.text.data(), name.length);
      };
      if (good) {
        FUZZ_CHECK(t.Json.on && t.Json.keyed == (names.size() == 3) &&
                       named(t.Json.time) == names[0] &&
                       named(t.Json.text) == names[1] &&
                       named(t.Json.key) == (names.size() == 3 ? names[2] : ""),
                   "json line: other names than the reference's");
      } else {
        FUZZ_CHECK(t.Json == jsonBefore, "a faulty json line changed Json");
      }
      FUZZ_CHECK(t.PatternCount == patternsBefore &&
                     t.EventCount == eventsBefore &&
                     t.MatchCount == matchesBefore,
                 "a json line added an event, a pattern or a match");
    } else {
      FUZZ_CHECK(t.Json == jsonBefore, "a line of another kind changed Json");
    }
    if (strncasecmp(text.c_str(), "match=", 6) == 0) {
      char graph = 0;
      char requirement = 0;
      std::string matchText;
      std::vector<fuzz::ReferencePiece> pieces;
      const bool good = fuzz::ReferenceMatchColumns(text.substr(6), graph,
                                                    requirement, matchText) &&
                        fuzz::ReferenceMatchText(matchText, pieces);
      FUZZ_CHECK(t.PatternCount == patternsBefore,
                 "a match line added a pattern");
      if (!good || matchesBefore == MaxMatches) {
        FUZZ_CHECK(
            t.MatchCount == matchesBefore && t.EventCount == eventsBefore,
            "a dropped match line added a rule or an event");
      } else {
        // Only a full event table drops a good one now.
        FUZZ_CHECK(
            t.MatchCount == matchesBefore + 1 ||
                (eventsBefore == MaxEvents && t.MatchCount == matchesBefore),
            "a good match line was dropped");
      }
      if (t.MatchCount > matchesBefore) {
        const MatchRule& rule = t.Matches[static_cast<size_t>(matchesBefore)];
        bool same = rule.pieceCount == pieces.size();
        for (size_t i = 0; same && i < pieces.size(); ++i) {
          const MatchPiece piece = rule.pieces[i];
          const char kind = "b*tms"[static_cast<int>(piece.kind)];
          same = kind == pieces[i].kind &&
                 (kind != 'b' ||
                  piece.value == static_cast<uint8_t>(pieces[i].byte));
        }
        FUZZ_CHECK(same, "match %d: pieces other than the reference's",
                   matchesBefore);
        const uint8_t required =
            requirement == ' ' || requirement == '\t' ? NoRequirement
            : requirement == '_'                      ? uint8_t{' '}
                                 : static_cast<uint8_t>(requirement);
        FUZZ_CHECK(rule.requiredGraph == required,
                   "match %d: requirement 0x%02x, the reference 0x%02x",
                   matchesBefore, rule.requiredGraph, required);
        rules.push_back(pieces);
      }
    } else {
      FUZZ_CHECK(t.MatchCount == matchesBefore,
                 "a line of another kind added a match");
    }
    if (step != ConfigStep::Continue) break;
  }
  for (int32_t i = 0; i < byLines->tables.LayoutCount; ++i) {
    const Layout& layout = byLines->tables.Layouts[static_cast<size_t>(i)];
    FUZZ_CHECK(layout.pieceCount >= 1 && layout.pieceCount <= MaxLayoutPieces,
               "layout %d has %d pieces", i, layout.pieceCount);
    FUZZ_CHECK(layout.dated == formats[static_cast<size_t>(i)].dated,
               "layout %d dated %d, the reference %d", i, layout.dated,
               formats[static_cast<size_t>(i)].dated);
  }
  for (const std::string& line : lines) {
    CheckLayoutsRead(byLines->tables, formats, line.c_str());
  }
  // Event texts: each line from its start and from after its first blanks
  // (where a stamp would end), and a text made of each rule's own pieces.
  std::vector<std::string> texts;
  for (size_t i = 0; i < lines.size() && i < 32; ++i) {
    const std::string text = lines[i].c_str();
    texts.push_back(text);
    const size_t blank = text.find_first_of(" \t");
    if (blank == std::string::npos) continue;
    const size_t start = text.find_first_not_of(" \t", blank);
    texts.push_back(start == std::string::npos ? "" : text.substr(start));
  }
  for (const std::vector<fuzz::ReferencePiece>& pieces : rules) {
    std::string text;
    for (const fuzz::ReferencePiece& piece : pieces) {
      if (piece.kind == 'b') text += piece.byte;
      if (piece.kind == 't') text += "1:23:45";
      if (piece.kind == 'm') text += "0.0166666666666666666667";
      if (piece.kind == 's') text += "12.5";
    }
    texts.push_back(text + "\n");
  }
  CheckMatchReading(byLines->tables, rules, texts);
  CombineColors(byLines->tables.colors);
  CheckSameTables(run->tables, byLines->tables);
  return 0;
}
