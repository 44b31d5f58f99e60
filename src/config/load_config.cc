// The configuration file. Every line is judged by itself: empty lines are
// skipped, lines that begin with a colour key set that colour, lines that
// begin with "layout=" add a timestamp layout, "json=" names the keys of
// JSON log lines, "lines=" sets the number of lines, "match=" adds a match
// rule, "title=" names the web page, and every other line is an event line.
// A faulty line of the last six kinds is reported and dropped.
// Nothing here stops the run except a missing or unopenable file and a
// failed allocation.

#include "config/load_config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "common/numbers.h"
#include "config/json_layout.h"
#include "config/layout.h"
#include "config/match_rule.h"
#include "input/line_reader.h"
#include "platform/file.h"

namespace quendrax {

namespace {

bool EndsToken(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True if `line` begins with `key` (lower case), ignoring ASCII case.
bool StartsWithKey(const char* line, const char* key) {
  for (; *key != '\0'; ++line, ++key) {
    if (LowerAscii(*line) != *key) return false;
  }
  return true;
}

// The colour role that a colour line sets, or nullptr for other lines.
uint32_t* ColorKey(Colors& colors, const char* line, size_t& keyLength) {
  struct Key {
    const char* text;
    uint32_t Colors::*role;
  };
  static constexpr Key Keys[] = {
      {"phone=", &Colors::phone}, {"coord=", &Colors::coord},
      {"text=", &Colors::text},   {"tear=", &Colors::tear},
      {"hour=", &Colors::hour},
  };
  for (const Key& key : Keys) {
    if (StartsWithKey(line, key.text)) {
      keyLength = std::strlen(key.text);
      return &(colors.*key.role);
    }
  }
  return nullptr;
}

void ReportBadLine(std::FILE* out, const char* line) {
  std::fprintf(out, "Incorrect line in config ignored:\n%s", line);
}

// Copies at most 39 characters of the pattern text, which ends at the line
// feed or the end of the line, and resolves the escapes \\ and \n in them.
void StoreFragment(EventPattern& pattern, const char* text) {
  size_t length = 0;
  while (length < MaxFragmentLength && text[length] != '\0' &&
         text[length] != '\n') {
    ++length;
  }
  char* out = pattern.fragment.data();
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\\' && i + 1 < length &&
        (text[i + 1] == '\\' || text[i + 1] == 'n')) {
      *out++ = text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      *out++ = text[i];
    }
  }
  *out = '\0';
  pattern.length = static_cast<uint8_t>(out - pattern.fragment.data());
}

constexpr int32_t LineDropped = -1;  // the event table was full
constexpr int32_t NoMemory = -2;     // the counters could not be allocated

// What an event line holds from its column 1 on, as a "match=" line holds it
// after its key.
struct EventColumns {
  uint8_t graphChar = 0;                  // column 1
  uint8_t requiredGraph = NoRequirement;  // column 2, '_' made a blank
  uint32_t color = 0;                     // as read, all its bits
  const char* name = nullptr;
  size_t nameLength = 0;       // 0..15, cut
  const char* text = nullptr;  // the pattern text, to the line feed or end
};

// Reads the columns of the zero-terminated `columns` into `fields`. False
// for the three faults of an event line: no colour from column 3 on, a
// colour or a name that runs to the end of the line.
bool ReadEventColumns(const char* columns, EventColumns& fields) {
  // Fault 1: no colour from column 3 on.
  if (std::strlen(columns) < 3) return false;
  const char* p = columns + 2;
  while (IsBlankOrTab(*p)) ++p;
  if (!IsHexDigit(*p)) return false;
  uint32_t color = 0;
  ReadHex(p, color);

  // Fault 2: the colour token runs to the end of the line.
  const char* colorEnd = p;
  while (*colorEnd != '\0' && !EndsToken(*colorEnd)) ++colorEnd;
  if (*colorEnd == '\0') return false;
  // Fault 3: the name runs to the end of the line. A colour ended by the
  // line feed leaves an empty name there.
  const char* name = colorEnd;
  while (IsBlankOrTab(*name)) ++name;
  const char* nameEnd = name;
  while (*nameEnd != '\0' && !EndsToken(*nameEnd)) ++nameEnd;
  if (*nameEnd == '\0') return false;

  const char* text = nameEnd + 1;  // past the character that ended the name
  while (IsBlankOrTab(*text)) ++text;

  const char requirement = columns[1];
  fields.graphChar = static_cast<uint8_t>(columns[0]);
  fields.requiredGraph = IsBlankOrTab(requirement) ? NoRequirement
                         : requirement == '_'
                             ? uint8_t{' '}
                             : static_cast<uint8_t>(requirement);
  fields.color = color;
  fields.name = name;
  fields.nameLength = std::min(static_cast<size_t>(nameEnd - name),
                               static_cast<size_t>(MaxNameLength));
  fields.text = text;
  return true;
}

// The index of the event that `fields` name, creating it when it is new, or
// LineDropped or NoMemory.
int32_t FindOrCreateEvent(EventTables& tables, std::FILE* out,
                          const EventColumns& fields) {
  std::array<char, MaxNameLength + 1> key{};
  std::memcpy(key.data(), fields.name, fields.nameLength);
  const uint8_t graphChar = fields.graphChar;
  const uint32_t color = fields.color;

  for (int32_t i = 0; i < tables.EventCount; ++i) {
    EventType& event = tables.Events[static_cast<size_t>(i)];
    if (event.name != key) continue;
    if (event.graphChar != graphChar) {
      std::fprintf(out,
                   "Warning! Event %s has different graphchars '%c' and "
                   "'%c'\n",
                   event.name.data(), event.graphChar, graphChar);
    } else if (event.color != color) {
      std::fprintf(out, "Warning! Event %s has different colors %x and %x\n",
                   event.name.data(), static_cast<unsigned>(event.color),
                   static_cast<unsigned>(color));
    }
    return i;
  }

  if (tables.EventCount == MaxEvents) {
    std::fputs("Too many events, rest ignored!\n", out);
    return LineDropped;
  }
  std::unique_ptr<Slots> slots;
  if (tables.counterAllocationsLeft != 0) {
    slots.reset(new (std::nothrow) Slots{});
    if (tables.counterAllocationsLeft > 0) --tables.counterAllocationsLeft;
  }
  if (!slots) {
    std::fputs("Error! Not enough memory!\n", out);
    return NoMemory;
  }
  EventType& event = tables.Events[static_cast<size_t>(tables.EventCount)];
  event.graphChar = graphChar;
  event.color = static_cast<uint8_t>(color);
  event.name = key;
  event.slots = std::move(slots);
  return tables.EventCount++;
}

ConfigStep HandleEventLine(EventTables& tables, std::FILE* out,
                           const char* line) {
  EventColumns fields;
  if (!ReadEventColumns(line, fields)) {
    ReportBadLine(out, line);
    return ConfigStep::Continue;
  }
  if (tables.PatternCount == MaxPatterns) {
    std::fputs("Too many substrings, rest ignored!\n", out);
    return ConfigStep::Stop;
  }
  const int32_t event = FindOrCreateEvent(tables, out, fields);
  if (event == LineDropped) return ConfigStep::Continue;
  if (event == NoMemory) return ConfigStep::OutOfMemory;

  EventPattern& pattern =
      tables.Patterns[static_cast<size_t>(tables.PatternCount++)];
  StoreFragment(pattern, fields.text);
  pattern.event = static_cast<uint8_t>(event);
  pattern.requiredGraph = fields.requiredGraph;
  return ConfigStep::Continue;
}

static_assert(MaxLineLength <= MaxMatchPieces,
              "every match text a line can hold fits a rule");

// A "match=" line: an event line after the key, whose pattern text is a
// match text. The text and the limit are judged before the event table, so
// that a line dropped for them creates no event and draws no warning. The
// pattern limit does not apply: the rule is no pattern.
ConfigStep HandleMatchLine(EventTables& tables, std::FILE* out,
                           const char* line) {
  EventColumns fields;
  MatchRule rule;
  if (!ReadEventColumns(line + std::strlen("match="), fields) ||
      !CompileMatch(fields.text, rule)) {
    ReportBadLine(out, line);
    return ConfigStep::Continue;
  }
  if (tables.MatchCount == MaxMatches) {
    std::fputs("Too many matches, rest ignored!\n", out);
    return ConfigStep::Continue;
  }
  const int32_t event = FindOrCreateEvent(tables, out, fields);
  if (event == LineDropped) return ConfigStep::Continue;
  if (event == NoMemory) return ConfigStep::OutOfMemory;
  rule.event = static_cast<uint8_t>(event);
  rule.requiredGraph = fields.requiredGraph;
  tables.Matches[static_cast<size_t>(tables.MatchCount++)] = rule;
  return ConfigStep::Continue;
}

// A "lines=" line: a decimal number 1..255, leading zeros allowed, blanks
// and tabs before and after it, and nothing else. True with the number in
// `lines`.
bool ReadLineCount(const char* p, int32_t& lines) {
  while (IsBlankOrTab(*p)) ++p;
  if (!IsDigit(*p)) return false;
  int32_t value = 0;
  for (; IsDigit(*p); ++p) {
    // Past the largest count the value stops growing, but stays too large.
    value = std::min(value * 10 + (*p - '0'), MaxLines + 1);
  }
  while (IsBlankOrTab(*p)) ++p;
  if (*p != '\0' && *p != '\n') return false;
  if (value < 1 || value > MaxLines) return false;
  lines = value;
  return true;
}

// A "layout=" line: its format is the rest of the line, trailing blanks
// included. A format that breaks the rules is reported like a faulty event
// line; a good one beyond the eighth is refused on its own.
void HandleLayoutLine(EventTables& tables, std::FILE* out, const char* line) {
  Layout layout;
  if (!CompileLayout(line + std::strlen("layout="), layout)) {
    ReportBadLine(out, line);
    return;
  }
  if (tables.LayoutCount == MaxLayouts) {
    std::fputs("Too many layouts, rest ignored!\n", out);
    return;
  }
  tables.Layouts[static_cast<size_t>(tables.LayoutCount++)] = layout;
}

// A "title=" line: the rest of the line without the blanks and tabs around
// it, cut after 60 bytes, as names and patterns are cut. A later line
// replaces an earlier one; an empty one brings back the default.
void StoreTitle(EventTables& tables, const char* text) {
  while (IsBlankOrTab(*text)) ++text;
  size_t length = 0;
  while (length < MaxTitleLength && text[length] != '\0' &&
         text[length] != '\n') {
    ++length;
  }
  while (length > 0 && IsBlankOrTab(text[length - 1])) --length;
  tables.Title.fill('\0');
  std::memcpy(tables.Title.data(), text, length);
}

}  // namespace

void CombineColors(Colors& colors) {
  colors.phone <<= 4;
  colors.text |= colors.phone;
  colors.coord |= colors.phone;
  colors.tear |= colors.phone;
  colors.hour |= colors.phone;
}

ConfigStep HandleConfigLine(EventTables& tables, std::FILE* out,
                            const char* line) {
  if (line[0] == '\n') return ConfigStep::Continue;
  size_t keyLength = 0;
  if (uint32_t* role = ColorKey(tables.colors, line, keyLength)) {
    ReadHex(line + keyLength, *role);  // no number: the colour stays
    return ConfigStep::Continue;
  }
  if (StartsWithKey(line, "layout=")) {
    HandleLayoutLine(tables, out, line);
    return ConfigStep::Continue;
  }
  if (StartsWithKey(line, "json=")) {
    // A later good line replaces an earlier one; a faulty one changes
    // nothing.
    if (!CompileJsonLayout(line + std::strlen("json="), tables.Json)) {
      ReportBadLine(out, line);
    }
    return ConfigStep::Continue;
  }
  if (StartsWithKey(line, "lines=")) {
    // A later good line replaces an earlier one; a faulty one changes
    // nothing.
    if (!ReadLineCount(line + std::strlen("lines="), tables.Lines)) {
      ReportBadLine(out, line);
    }
    return ConfigStep::Continue;
  }
  if (StartsWithKey(line, "match=")) return HandleMatchLine(tables, out, line);
  if (StartsWithKey(line, "title=")) {
    StoreTitle(tables, line + std::strlen("title="));
    return ConfigStep::Continue;
  }
  return HandleEventLine(tables, out, line);
}

ExitCode LoadConfig(const std::string& path, LineReader& reader,
                    EventTables& tables, std::FILE* out) {
  if (!PathExists(path)) {
    std::fprintf(out, "Can't find %s!\n", path.c_str());
    return ExitCode::NoConfig;
  }
  tables.EventCount = 0;
  tables.PatternCount = 0;
  tables.LayoutCount = 0;
  tables.MatchCount = 0;
  tables.Lines = 0;
  tables.Title.fill('\0');
  tables.Json = JsonLayout{};
  InputFile file;
  if (!OpenForReading(path, file)) {
    int error = errno;
    std::fprintf(out, "Can't open %s, reason: %s!\n", path.c_str(),
                 ErrorText(error));
    return ExitCode::ConfigUnreadable;
  }
  StartInput(reader, file, /*showProgress=*/false, out);
  SetInputKind(reader, InputKind::Configuration);  // UTF-16 refused
  ExitCode result = ExitCode::Ok;
  while (const char* line = ReadLine(reader)) {
    ConfigStep step = HandleConfigLine(tables, out, line);
    if (step == ConfigStep::Stop) break;
    if (step == ConfigStep::OutOfMemory) {
      result = ExitCode::OutOfMemory;
      break;
    }
  }
  EndInput(reader);
  CloseInput(file);
  const char* reason = InputFault(reader);
  if (result == ExitCode::Ok && reason != nullptr) {
    std::fprintf(out, "Can't read %s, reason: %s!\n", path.c_str(), reason);
    result = ExitCode::ConfigUnreadable;
  }
  if (result == ExitCode::Ok) CombineColors(tables.colors);
  return result;
}

}  // namespace quendrax
