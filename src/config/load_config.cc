// The configuration file. Every line is judged by itself: empty lines are
// skipped, lines that begin with a colour key set that colour, and every
// other line is an event line, whose faults are reported and the line
// dropped. Nothing here stops the run except a missing or unopenable file
// and a failed allocation.

#include "config/load_config.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "common/numbers.h"
#include "config/layout.h"
#include "driver/run.h"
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

void ReportBadLine(Run& run, const char* line) {
  std::fprintf(run.out, "Incorrect line in config ignored:\n%s", line);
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

// The index of the event named `name`, creating it when it is new, or
// LineDropped or NoMemory.
int32_t FindOrCreateEvent(Run& run, const char* line, const char* name,
                          size_t nameLength, uint32_t color) {
  EventTables& tables = run.tables;
  std::array<char, MaxNameLength + 1> key{};
  std::memcpy(key.data(), name, nameLength);
  const uint8_t graphChar = static_cast<uint8_t>(line[0]);

  for (int32_t i = 0; i < tables.EventCount; ++i) {
    EventType& event = tables.Events[static_cast<size_t>(i)];
    if (event.name != key) continue;
    if (event.graphChar != graphChar) {
      std::fprintf(run.out,
                   "Warning! Event %s has different graphchars '%c' and "
                   "'%c'\n",
                   event.name.data(), event.graphChar, graphChar);
    } else if (event.color != color) {
      std::fprintf(run.out,
                   "Warning! Event %s has different colors %x and %x\n",
                   event.name.data(), static_cast<unsigned>(event.color),
                   static_cast<unsigned>(color));
    }
    return i;
  }

  if (tables.EventCount == MaxEvents) {
    std::fputs("Too many events, rest ignored!\n", run.out);
    return LineDropped;
  }
  std::unique_ptr<Slots> slots;
  if (tables.counterAllocationsLeft != 0) {
    slots.reset(new (std::nothrow) Slots{});
    if (tables.counterAllocationsLeft > 0) --tables.counterAllocationsLeft;
  }
  if (!slots) {
    std::fputs("Error! Not enough memory!\n", run.out);
    return NoMemory;
  }
  EventType& event = tables.Events[static_cast<size_t>(tables.EventCount)];
  event.graphChar = graphChar;
  event.color = static_cast<uint8_t>(color);
  event.name = key;
  event.slots = std::move(slots);
  return tables.EventCount++;
}

ConfigStep HandleEventLine(Run& run, const char* line) {
  const size_t lineLength = std::strlen(line);
  // Fault 1: no colour from column 3 on.
  if (lineLength < 3) {
    ReportBadLine(run, line);
    return ConfigStep::Continue;
  }
  const char* p = line + 2;
  while (IsBlankOrTab(*p)) ++p;
  if (!IsHexDigit(*p)) {
    ReportBadLine(run, line);
    return ConfigStep::Continue;
  }
  uint32_t color = 0;
  ReadHex(p, color);

  // Fault 2: the colour token runs to the end of the line.
  const char* colorEnd = p;
  while (*colorEnd != '\0' && !EndsToken(*colorEnd)) ++colorEnd;
  if (*colorEnd == '\0') {
    ReportBadLine(run, line);
    return ConfigStep::Continue;
  }
  // Fault 3: the name runs to the end of the line. A colour ended by the
  // line feed leaves an empty name there.
  const char* name = colorEnd;
  while (IsBlankOrTab(*name)) ++name;
  const char* nameEnd = name;
  while (*nameEnd != '\0' && !EndsToken(*nameEnd)) ++nameEnd;
  if (*nameEnd == '\0') {
    ReportBadLine(run, line);
    return ConfigStep::Continue;
  }
  size_t nameLength = static_cast<size_t>(nameEnd - name);
  if (nameLength > MaxNameLength) nameLength = MaxNameLength;

  EventTables& tables = run.tables;
  if (tables.PatternCount == MaxPatterns) {
    std::fputs("Too many substrings, rest ignored!\n", run.out);
    return ConfigStep::Stop;
  }
  const int32_t event = FindOrCreateEvent(run, line, name, nameLength, color);
  if (event == LineDropped) return ConfigStep::Continue;
  if (event == NoMemory) return ConfigStep::OutOfMemory;

  const char* text = nameEnd + 1;  // past the character that ended the name
  while (IsBlankOrTab(*text)) ++text;

  EventPattern& pattern =
      tables.Patterns[static_cast<size_t>(tables.PatternCount++)];
  StoreFragment(pattern, text);
  pattern.event = static_cast<uint8_t>(event);
  const char requirement = line[1];
  pattern.requiredGraph = IsBlankOrTab(requirement) ? NoRequirement
                          : requirement == '_'
                              ? uint8_t{' '}
                              : static_cast<uint8_t>(requirement);
  return ConfigStep::Continue;
}

// A "layout=" line: its format is the rest of the line, trailing blanks
// included. A format that breaks the rules is reported like a faulty event
// line; a good one beyond the eighth is refused on its own.
void HandleLayoutLine(Run& run, const char* line) {
  Layout layout;
  if (!CompileLayout(line + std::strlen("layout="), layout)) {
    ReportBadLine(run, line);
    return;
  }
  EventTables& tables = run.tables;
  if (tables.LayoutCount == MaxLayouts) {
    std::fputs("Too many layouts, rest ignored!\n", run.out);
    return;
  }
  tables.Layouts[static_cast<size_t>(tables.LayoutCount++)] = layout;
}

}  // namespace

void CombineColors(Colors& colors) {
  colors.phone <<= 4;
  colors.text |= colors.phone;
  colors.coord |= colors.phone;
  colors.tear |= colors.phone;
  colors.hour |= colors.phone;
}

ConfigStep HandleConfigLine(Run& run, const char* line) {
  if (line[0] == '\n') return ConfigStep::Continue;
  size_t keyLength = 0;
  if (uint32_t* role = ColorKey(run.tables.colors, line, keyLength)) {
    ReadHex(line + keyLength, *role);  // no number: the colour stays
    return ConfigStep::Continue;
  }
  if (StartsWithKey(line, "layout=")) {
    HandleLayoutLine(run, line);
    return ConfigStep::Continue;
  }
  return HandleEventLine(run, line);
}

ExitCode LoadConfig(Run& run) {
  const std::string& path = run.ConfigPath;
  if (!PathExists(path)) {
    std::fprintf(run.out, "Can't find %s!\n", path.c_str());
    return ExitCode::NoConfig;
  }
  run.tables.EventCount = 0;
  run.tables.PatternCount = 0;
  run.tables.LayoutCount = 0;
  InputFile file;
  if (!OpenForReading(path, file)) {
    int error = errno;
    std::fprintf(run.out, "Can't open %s, reason: %s!\n", path.c_str(),
                 ErrorText(error));
    return ExitCode::ConfigUnreadable;
  }
  StartInput(run.reader, file, /*showProgress=*/false, run.out);
  ExitCode result = ExitCode::Ok;
  while (const char* line = ReadLine(run.reader)) {
    ConfigStep step = HandleConfigLine(run, line);
    if (step == ConfigStep::Stop) break;
    if (step == ConfigStep::OutOfMemory) {
      result = ExitCode::OutOfMemory;
      break;
    }
  }
  const int readError = EndInput(run.reader);
  CloseInput(file);
  if (result == ExitCode::Ok && readError != 0) {
    std::fprintf(run.out, "Can't read %s, reason: %s!\n", path.c_str(),
                 ErrorText(readError));
    result = ExitCode::ConfigUnreadable;
  }
  if (result == ExitCode::Ok) CombineColors(run.tables.colors);
  return result;
}

}  // namespace quendrax
