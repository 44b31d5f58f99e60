// Reading the built-in timestamp layouts. The rows read a line byte by
// byte, each fixed-offset test of a byte after a test that the characters
// before it exist. The common shapes, and the clock of a dated row, are
// tested as words, which may reach up to seven bytes into the spare bytes
// that the reader leaves after the terminator; a word that does holds the
// terminator, and fails on it.

#include "scan/read_built_in.h"

#include <array>
#include <cstdint>

#include "common/byte_words.h"
#include "common/numbers.h"
#include "scan/month_name.h"
#include "scan/word_shapes.h"

namespace quendrax {

namespace {

// The bytes that the search for a digit passes over: all but the digits
// and the terminator, so that each byte costs one lookup.
constexpr std::array<bool, 256> PassedBeforeDigit = [] {
  std::array<bool, 256> passed{};
  passed.fill(true);
  passed[0] = false;
  for (int c = '0'; c <= '9'; ++c) passed[static_cast<size_t>(c)] = false;
  return passed;
}();

const char* SkipToDigit(const char* p) {
  while (PassedBeforeDigit[static_cast<uint8_t>(*p)]) ++p;
  return p;
}

// The number of at most two digits at `p`, a digit followed by a character
// and then a non-digit (the colon of a time field).
int32_t ShortNumber(const char* p) {
  return IsDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : p[0] - '0';
}

// True if the clock of two digits to each field, followed by no further
// digit, stands at `p` (a place in the line); `t` then holds its values,
// in range or not. The word at `p` reads no more than seven bytes past the
// terminator, and the byte after it lies in the line when the word holds
// no terminator.
bool ReadCommonClock(const char* p, TimeOfDay& t) {
  const uint64_t word = LoadWord(p);
  if (!Fits(word, ClockShape) || IsDigit(p[8])) return false;
  ReadClockWord(word, t);
  return true;
}

// The "hh:mm:ss" field of the dated layouts, starting at its first digit:
// digits at 0, 3 and 6, colons at 2 and 5. Returns the end of its seconds,
// or nullptr when the field does not fit or is out of range. With
// `ClockWord` the common clock is tested as one word first (the program's
// reading); without it every byte is tested on its own (the plain one).
template <bool ClockWord>
const char* ReadTimeField(const char* p, TimeOfDay& t) {
  if constexpr (ClockWord) {
    if (ReadCommonClock(p, t)) return InRange(t) ? p + 8 : nullptr;
  }
  if (p[1] == '\0' || p[2] != ':' || !IsDigit(p[3]) || p[4] == '\0' ||
      p[5] != ':' || !IsDigit(p[6])) {
    return nullptr;
  }
  t.hour = ShortNumber(p);
  t.minute = ShortNumber(p + 3);
  const char* end = ReadDigits(p + 6, t.second);
  return InRange(t) ? end : nullptr;
}

// Where the event text begins: after the first blank or tab at or after
// `from` and the blanks and tabs that follow it; nullptr when the line has
// none there.
const char* TextAfterBlank(const char* from) {
  const char* p = from;
  while (*p != '\0' && !IsBlankOrTab(*p)) ++p;
  if (*p == '\0') return nullptr;
  while (IsBlankOrTab(*p)) ++p;
  return p;
}

// The time field a row just read, from its first character to the end of
// its seconds: only the places in `open` (the ones its shape leaves
// untested, or nullptr) can hold a blank there, so the search for the
// blank need not look at the rest of it again.
struct ReadField {
  const char* start = nullptr;
  const char* end = nullptr;
  std::array<const char*, 2> open{};  // in the order of the line
};

// TextAfterBlank for a search that may start inside the field just read.
const char* TextAfterBlank(const char* from, const ReadField& field) {
  const char* p = from;
  if (p >= field.start && p < field.end) {
    for (const char* place : field.open) {
      if (place != nullptr && place >= p && IsBlankOrTab(*place)) {
        while (IsBlankOrTab(*place)) ++place;
        return place;
      }
    }
    p = field.end;
  }
  return TextAfterBlank(p);
}

// The built-in layouts as rows of one table. The row of a line is the one
// whose follower is the byte after its first number.
struct BuiltInLayout {
  char follower;           // the byte after the first number
  DateField date;          // where the month comes from
  int32_t textSearchFrom;  // places after the anchor where the search for
                           // the blank before the event text begins
};

constexpr BuiltInLayout BuiltInLayouts[] = {
    {':', DateField::None, 0},         // "14:23:45 Connect"
    {'/', DateField::MonthNumber, 8},  // "20/09 14:23:45 Connect"
    {' ', DateField::MonthName, 8},    // "20 Sep 14:23:45 Connect"
};

// The row of each follower byte, or -1: one lookup per line.
constexpr std::array<int8_t, 256> LayoutByFollower = [] {
  std::array<int8_t, 256> rows{};
  rows.fill(-1);
  for (size_t i = 0; i < std::size(BuiltInLayouts); ++i) {
    rows[static_cast<uint8_t>(BuiltInLayouts[i].follower)] =
        static_cast<int8_t>(i);
  }
  return rows;
}();

// The follower byte of the row that takes its month from `date`.
consteval char FollowerOf(DateField date) {
  for (const BuiltInLayout& layout : BuiltInLayouts) {
    if (layout.date == date) return layout.follower;
  }
  throw "no built-in layout";  // not a constant: the build stops here
}

const BuiltInLayout* BuiltInLayoutFor(char follower) {
  const int8_t row = LayoutByFollower[static_cast<uint8_t>(follower)];
  return row >= 0 ? &BuiltInLayouts[static_cast<size_t>(row)] : nullptr;
}

// The common shapes of the three built-in layouts, with two digits to each
// number: "14:23:45", "20 Sep 14:23:45" and "20/09 14:23:45" at the anchor,
// followed by no further digit. Each is tested as one or two words and
// read as the rows would read it. Their search for the blank before the
// event text would start inside the time field, whose open places hold
// digits: so it starts right after the field instead. True when one of
// them read the line; false leaves the line to the rows, which decide it
// (a clock out of range included).
//
// No word covers the line's first byte: the reader has just put it back
// under the last line's terminator, and a word read over a byte store
// that has not reached the cache waits for it. Each word is read only when
// the bytes before it lie in the line.
bool ReadCommonStampAt(const LogTime& last, const char* line,
                       const char* anchor, StampReading& reading) {
  TimeOfDay& time = reading.time;
  // The byte after a first number of two digits selects the row, as it
  // does for the rows, and so the one shape that can fit: a line is tested
  // against that one alone rather than against each in turn (a numeric
  // date takes two word tests, not four). If the anchor is the line's last
  // character, the byte lies past the terminator, among the spare bytes:
  // whatever it holds, the shape's test then fails on the terminator.
  constexpr WordShape NameDate = ShapeOf("d ??? dd");
  constexpr WordShape NumberDate = ShapeOf("d/dd dd:");
  const char* timeField = nullptr;
  int32_t month = -1;
  // The rows' followers as the switch's labels, which compare the byte
  // directly instead of looking the row up.
  switch (anchor[2]) {
    case FollowerOf(DateField::None):
      if (anchor == line || !ReadCommonClock(anchor, time)) return false;
      if (last.year == -1 || !InRange(time)) return false;
      reading.text = TextAfterBlank(anchor + 8);
      reading.dated = false;
      return true;
    case FollowerOf(DateField::MonthName): {
      // The dated shapes from the day's second digit to the time's second.
      const uint64_t date = LoadWord(anchor + 1);
      if (!Fits(date, NameDate)) return false;
      timeField = anchor + 7;
      month = MatchMonthKey(static_cast<uint32_t>(date >> 16));
      break;
    }
    case FollowerOf(DateField::MonthNumber):
      if (!Fits(LoadWord(anchor + 1), NumberDate)) return false;
      timeField = anchor + 6;
      month = (anchor[3] - '0') * 10 + (anchor[4] - '0') - 1;
      if (month > 11) month = -1;
      break;
    default:
      return false;
  }
  // A month's name is three letters, so the time field lies in the line.
  if (month < 0) return false;
  if (!ReadCommonClock(timeField, time) || !InRange(time)) return false;
  reading.text = TextAfterBlank(timeField + 8);
  reading.dated = true;
  reading.day = (anchor[0] - '0') * 10 + (anchor[1] - '0');
  reading.month = month;
  return true;
}

// Reads the line with `layout`, the row that the byte `after` its first
// number `first` (at `anchor`) selects. With `ClockWord` the time field of
// a dated row is tested as one word first (see ReadTimeField).
template <bool ClockWord>
bool ReadRow(const BuiltInLayout& layout, const LogTime& last,
             const char* anchor, int32_t first, const char* after,
             StampReading& reading) {
  const char* searchFrom = anchor + layout.textSearchFrom;
  ReadField field;
  TimeOfDay& time = reading.time;
  switch (layout.date) {
    case DateField::None:
      if (last.year == -1) return false;  // no date to put the time on yet
      // The hour is the first number, of any length; then ":m" or ":mm",
      // a colon and the seconds (position 2 is not looked at).
      if (!IsDigit(after[1]) || after[2] == '\0' || after[3] != ':' ||
          !IsDigit(after[4])) {
        return false;
      }
      time.hour = first;
      time.minute = ShortNumber(after + 1);
      field.start = anchor;
      field.end = ReadDigits(after + 4, time.second);
      if (!InRange(time)) return false;
      field.open = {after + 2, nullptr};
      reading.text = TextAfterBlank(searchFrom, field);
      reading.dated = false;
      return true;
    case DateField::MonthNumber: {
      if (!IsDigit(after[1])) return false;
      int32_t monthNumber = 0;
      field.start = SkipToDigit(ReadDigits(after + 1, monthNumber));
      if (*field.start == '\0') return false;
      field.end = ReadTimeField<ClockWord>(field.start, time);
      if (field.end == nullptr) return false;
      // A month outside 1..12 names no month: the line is not a stamp.
      if (monthNumber < 1 || monthNumber > 12) return false;
      reading.month = monthNumber - 1;
      break;
    }
    case DateField::MonthName: {
      field.start = SkipToDigit(after + 1);
      if (*field.start == '\0') return false;
      field.end = ReadTimeField<ClockWord>(field.start, time);
      if (field.end == nullptr) return false;
      // The time field lies at least two places after the anchor, so the
      // three characters of the month name exist.
      reading.month = MatchMonth(anchor + 3);
      if (reading.month < 0) return false;
      break;
    }
  }
  // A dated line's time field starts two places after the anchor or
  // later and is seven places long, so the search starts inside the line.
  field.open = {field.start + 1, field.start + 4};
  reading.text = TextAfterBlank(searchFrom, field);
  reading.dated = true;
  reading.day = first;
  return true;
}

}  // namespace

bool ReadBuiltInStamp(const LogTime& last, const char* line,
                      StampReading& reading) {
  const char* anchor = SkipToDigit(line);
  if (*anchor == '\0') return false;
  if (ReadCommonStampAt(last, line, anchor, reading)) return true;
  int32_t first = 0;
  const char* after = ReadDigits(anchor, first);
  const BuiltInLayout* layout = BuiltInLayoutFor(*after);
  // The line's end is no follower: a line of digits alone has no stamp.
  if (layout == nullptr) return false;
  return ReadRow<true>(*layout, last, anchor, first, after, reading);
}

bool ReadCommonStamp(const LogTime& last, const char* line,
                     StampReading& reading) {
  const char* anchor = SkipToDigit(line);
  return *anchor != '\0' && ReadCommonStampAt(last, line, anchor, reading);
}

bool ReadBuiltInRow(DateField date, const LogTime& last, const char* line,
                    StampReading& reading) {
  const char* anchor = SkipToDigit(line);
  if (*anchor == '\0') return false;
  int32_t first = 0;
  const char* after = ReadDigits(anchor, first);
  const BuiltInLayout* layout = BuiltInLayoutFor(*after);
  if (layout == nullptr || layout->date != date) return false;
  return ReadRow<false>(*layout, last, anchor, first, after, reading);
}

}  // namespace quendrax
