// Compiling a "json=" line: the names are the bytes between blanks and
// tabs, compared later with the decoded keys of each object byte for byte.

#include "config/json_layout.h"

#include <cstring>

#include "common/numbers.h"

namespace quendrax {

namespace {

bool EndsNames(char c) { return c == '\0' || c == '\n'; }

}  // namespace

bool CompileJsonLayout(const char* names, JsonLayout& json) {
  std::array<JsonName, 4> read{};  // one past the three, to see a fourth
  size_t count = 0;
  const char* p = names;
  while (true) {
    while (IsBlankOrTab(*p)) ++p;
    if (EndsNames(*p)) break;
    const char* start = p;
    while (!EndsNames(*p) && !IsBlankOrTab(*p)) ++p;
    const size_t length = static_cast<size_t>(p - start);
    if (count == read.size() || length > MaxJsonNameLength) return false;
    JsonName& name = read[count++];
    std::memcpy(name.text.data(), start, length);
    name.length = static_cast<uint8_t>(length);
  }
  if (count < 2 || count > 3) return false;
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      if (read[i] == read[j]) return false;
    }
  }
  json = JsonLayout{};
  json.on = true;
  json.keyed = count == 3;
  json.time = read[0];
  json.text = read[1];
  if (json.keyed) json.key = read[2];
  return true;
}

}  // namespace quendrax
