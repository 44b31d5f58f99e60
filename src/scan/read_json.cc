// JSON log lines. RapidJSON's SAX reader walks the object and calls the
// handler below for every key and value; only those at the top level are
// looked at, and of them only the first of each configured name. Numbers
// are handed over as the text they are written with, so that a session key
// keeps its digits and a stamp in milliseconds is read exactly.
//
// Nothing is allocated: the strings are decoded in place in a copy of the
// line on the C stack, so that the reader's working stack stays empty, and
// the values of interest are copied into the caller's JsonLine.

#include "scan/read_json.h"

#include <algorithm>
#include <cstring>

#include "common/numbers.h"
#include "scan/read_zone.h"
#include "scan/zoned_time.h"

// The reader only, never document.h: the parse needs no DOM.
#include <rapidjson/encodings.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

namespace quendrax {

namespace {

constexpr int32_t FirstYear = 1980;
constexpr int32_t LastYear = 2099;

// Reads exactly `count` digits at `p` into `value`; false if one is not a
// digit. Reads no byte past the first that is not.
bool ReadFixedDigits(const char*& p, int32_t count, int32_t& value) {
  value = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!IsDigit(*p)) return false;
    value = value * 10 + (*p++ - '0');
  }
  return true;
}

enum class Field : uint8_t { None, Time, Text, Key };

bool SameName(const JsonName& name, const char* text, size_t length) {
  return name.length == length &&
         std::memcmp(name.text.data(), text, length) == 0;
}

// The handler of the SAX reader. It returns false only to stop the parse at
// a nesting too deep.
struct LineHandler {
  using Ch = char;
  const JsonLayout& layout;
  JsonLine& json;
  StampReading stamp;
  int32_t depth = 0;
  bool tooDeep = false;
  Field pending = Field::None;  // the field the next top-level value fills
  bool seenTime = false;
  bool seenText = false;
  bool seenKey = false;
  JsonFault timeFault = JsonFault::NoTime;
  JsonFault textFault = JsonFault::NoText;
  JsonFault keyFault = JsonFault::NoKey;

  // The field a top-level value belongs to, taking it: `pending` is
  // cleared, so that a value is given to one field once.
  Field TakeField() {
    const Field field = depth == 1 ? pending : Field::None;
    pending = Field::None;
    return field;
  }

  // A value that is neither a string nor a number: an object, an array,
  // true, false or null.
  void OtherValue() {
    switch (TakeField()) {
      case Field::Time:
        timeFault = JsonFault::TimeNotStamp;
        break;
      case Field::Text:
        textFault = JsonFault::TextNotString;
        break;
      case Field::Key:
        keyFault = JsonFault::KeyNotText;
        break;
      case Field::None:
        break;
    }
  }

  void StoreKey(const char* text, size_t length) {
    const size_t kept = std::min(length, static_cast<size_t>(MaxKeyLength));
    std::memcpy(json.key.data(), text, kept);
    json.keyLength = static_cast<int32_t>(kept);
    keyFault = JsonFault::None;
  }

  bool Null() {
    OtherValue();
    return true;
  }
  bool Bool(bool) {
    OtherValue();
    return true;
  }
  // With kParseNumbersAsStringsFlag every number comes as RawNumber; these
  // complete the handler's interface.
  bool Int(int) { return Null(); }
  bool Uint(unsigned) { return Null(); }
  bool Int64(int64_t) { return Null(); }
  bool Uint64(uint64_t) { return Null(); }
  bool Double(double) { return Null(); }

  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    switch (TakeField()) {
      case Field::Time:
        timeFault = ReadMillisecondStamp(text, length, stamp);
        break;
      case Field::Text:
        textFault = JsonFault::TextNotString;
        break;
      case Field::Key:
        StoreKey(text, length);
        break;
      case Field::None:
        break;
    }
    return true;
  }

  bool String(const char* text, rapidjson::SizeType length, bool) {
    switch (TakeField()) {
      case Field::Time:
        timeFault = ReadIsoStamp(text, length, stamp);
        break;
      case Field::Text: {
        // A decoded \u0000 ends the text, as a zero ends a line.
        size_t kept = std::min(static_cast<size_t>(length),
                               static_cast<size_t>(MaxLineLength));
        if (const void* zero = std::memchr(text, 0, kept)) {
          kept = static_cast<size_t>(static_cast<const char*>(zero) - text);
        }
        std::memcpy(json.text.data(), text, kept);
        json.text[kept] = '\n';
        json.text[kept + 1] = '\0';
        textFault = JsonFault::None;
        break;
      }
      case Field::Key:
        StoreKey(text, length);
        break;
      case Field::None:
        break;
    }
    return true;
  }

  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (depth != 1) return true;
    // Of a name given twice the first counts: once seen, it fills nothing.
    pending = Field::None;
    if (!seenTime && SameName(layout.time, text, length)) {
      seenTime = true;
      pending = Field::Time;
    } else if (!seenText && SameName(layout.text, text, length)) {
      seenText = true;
      pending = Field::Text;
    } else if (layout.keyed && !seenKey && SameName(layout.key, text, length)) {
      seenKey = true;
      pending = Field::Key;
    }
    return true;
  }

  bool Open() {
    OtherValue();
    if (++depth > MaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool StartObject() { return Open(); }
  bool StartArray() { return Open(); }
  bool EndObject(rapidjson::SizeType) {
    --depth;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    --depth;
    return true;
  }
};

// The longest line parsed: an object line as the reader keeps it, with its
// line feed.
constexpr size_t MaxParsedLength = MaxObjectLineLength + 1;

}  // namespace

JsonFault ReadIsoStamp(const char* p, size_t length, StampReading& reading) {
  const char* const end = p + length;
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadFixedDigits(p, 4, year) || *p++ != '-' ||
      !ReadFixedDigits(p, 2, month) || *p++ != '-' ||
      !ReadFixedDigits(p, 2, day)) {
    return JsonFault::TimeNotStamp;
  }
  if (*p != 'T' && *p != 't' && *p != ' ') return JsonFault::TimeNotStamp;
  ++p;
  if (!ReadFixedDigits(p, 2, hour) || *p++ != ':' ||
      !ReadFixedDigits(p, 2, minute) || *p++ != ':' ||
      !ReadFixedDigits(p, 2, second)) {
    return JsonFault::TimeNotStamp;
  }
  if ((*p == '.' || *p == ',') && IsDigit(p[1])) {
    ++p;
    while (IsDigit(*p)) ++p;
  }
  bool zoned = false;
  int32_t zoneMinutes = 0;
  if (p != end) {
    p = ReadZoneOffset(p, zoneMinutes);
    if (p == nullptr) return JsonFault::TimeNotStamp;
    zoned = true;
  }
  if (p != end) return JsonFault::TimeNotStamp;
  if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) {
    return JsonFault::TimeNotStamp;
  }
  if (!IsDayOfMonth(year, month - 1, day)) {
    return JsonFault::TimeNotStamp;
  }
  if (year < FirstYear || year > LastYear) return JsonFault::TimeOutOfRange;
  reading.dated = true;
  reading.year = year - 1900;
  reading.month = month - 1;
  reading.day = day;
  reading.time = TimeOfDay{hour, minute, second};
  reading.zoned = zoned;
  reading.zoneMinutes = zoneMinutes;
  return JsonFault::None;
}

JsonFault ReadMillisecondStamp(const char* p, size_t length,
                               StampReading& reading) {
  const char* const end = p + length;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end) return JsonFault::TimeNotStamp;
  int64_t ms = 0;
  for (; p != end; ++p) {
    if (!IsDigit(*p)) return JsonFault::TimeNotStamp;  // a fraction, 1e12
    // Past every stamp of the range the value stops growing.
    ms = std::min<int64_t>(ms * 10 + (*p - '0'), INT64_C(1) << 50);
  }
  // 1980-01-01 and 2100-01-01, 00:00 UTC.
  constexpr int64_t First = INT64_C(315532800000);
  constexpr int64_t End = INT64_C(4102444800000);
  if (negative || ms < First || ms >= End) return JsonFault::TimeOutOfRange;
  const int64_t seconds = ms / 1000;
  const int64_t ofDay = seconds % 86400;
  int32_t year = 0, month = 0, day = 0;
  CivilFromDays(seconds / 86400, year, month, day);
  reading.dated = true;
  reading.year = year - 1900;
  reading.month = month;
  reading.day = day;
  reading.time = TimeOfDay{static_cast<int32_t>(ofDay / 3600),
                           static_cast<int32_t>(ofDay / 60 % 60),
                           static_cast<int32_t>(ofDay % 60)};
  reading.zoned = true;
  reading.zoneMinutes = 0;
  return JsonFault::None;
}

JsonFault ReadJsonLine(const JsonLayout& layout, const char* line,
                       JsonLine& json, StampReading& reading) {
  // The parse decodes the strings in place, in a copy of the line: so the
  // reader needs no working stack, and asks for no memory at all.
  const size_t length = std::strlen(line);
  if (length > MaxParsedLength) {
    json.fault = JsonFault::Cut;
    json.errorOffset = 0;
    return JsonFault::Cut;
  }
  char copy[MaxParsedLength + 1];
  std::memcpy(copy, line, length + 1);
  rapidjson::Reader reader;
  rapidjson::InsituStringStream stream(copy);
  LineHandler handler{layout, json, reading};
  constexpr unsigned Flags =
      rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
  const rapidjson::ParseResult result = reader.Parse<Flags>(stream, handler);
  json.errorOffset = 0;
  JsonFault fault = JsonFault::None;
  if (handler.tooDeep) {
    fault = JsonFault::TooDeep;
  } else if (result.IsError()) {
    fault = JsonFault::Invalid;
    json.errorOffset = result.Offset();
  } else if (handler.timeFault != JsonFault::None) {
    fault = handler.timeFault;
  } else if (handler.textFault != JsonFault::None) {
    fault = handler.textFault;
  } else if (layout.keyed && handler.keyFault != JsonFault::None) {
    fault = handler.keyFault;
  }
  json.fault = fault;
  if (fault != JsonFault::None) return fault;
  reading = handler.stamp;
  reading.text = json.text.data();
  reading.key = layout.keyed ? json.key.data() : nullptr;
  reading.keyLength = layout.keyed ? json.keyLength : 0;
  return JsonFault::None;
}

}  // namespace quendrax
