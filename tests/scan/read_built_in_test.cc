// The built-in layouts' fast path against their plain rows: on each line,
// the one row that reads it (or none), read byte by byte from a buffer of
// exactly the line; ReadBuiltInStamp giving that row's reading; and
// ReadCommonStamp, the word tests of the common shapes, reading exactly the
// lines of those shapes, as the row does, and leaving every other line.
// The spare bytes after the line hold the rest of a stamp of each layout in
// turn, which must change nothing.

#include "scan/read_built_in.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "input/line_reader.h"

namespace quendrax {
namespace {

constexpr LogTime Unset{};                    // no date yet
constexpr LogTime Sep20{96, 8, 20, 0, 0, 0};  // a date to go with

constexpr DateField Rows[] = {DateField::None, DateField::MonthNumber,
                              DateField::MonthName};
constexpr int NoRow = -1;
constexpr int TimeOnly = 0;
constexpr int Numeric = 1;
constexpr int Named = 2;

struct Case {
  std::string line;
  LogTime last;  // LastStamp when the line arrives
  int row;       // the index in Rows of the layout that reads it, or NoRow
  bool common;   // ReadCommonStamp reads it
};

// A reading with its event text as a place in the line, so that readings
// from two buffers compare.
struct Placed {
  StampReading reading;
  ptrdiff_t textAt = -1;  // -1: no event text
};

Placed PlaceOf(StampReading r, const char* line) {
  Placed placed;
  if (r.text != nullptr) placed.textAt = r.text - line;
  r.text = nullptr;
  placed.reading = r;
  return placed;
}

void ExpectSame(const Placed& got, const Placed& want,
                const std::string& label) {
  EXPECT_EQ(got.reading, want.reading) << label;
  EXPECT_EQ(got.textAt, want.textAt) << label;
}

// The spare bytes after a line: the rest of a stamp of each layout, for a
// line that ends in its first digit, and the rest of a month-name stamp
// for one that ends inside the month's name.
constexpr const char* SpareBytes[] = {":3:45:00 x", " Sep 14:23:45 x",
                                      "/09 14:23:45 x", " 14:23:45 x"};

void CheckTwins(const Case& c) {
  // The rows from a buffer of exactly the line: the address sanitizer
  // catches a read past its terminator.
  std::vector<char> exact(c.line.begin(), c.line.end());
  exact.push_back('\0');
  Placed plain;
  int readBy = NoRow;
  for (int row = 0; row < 3; ++row) {
    StampReading r;
    if (ReadBuiltInRow(Rows[row], c.last, exact.data(), r)) {
      EXPECT_EQ(readBy, NoRow) << "two rows read " << c.line;
      readBy = row;
      plain = PlaceOf(r, exact.data());
    }
  }
  const std::string label = testing::PrintToString(c.line);
  ASSERT_EQ(readBy, c.row) << label;

  for (const char* spare : SpareBytes) {
    std::vector<char> padded = exact;
    padded.insert(padded.end(), spare, spare + std::strlen(spare));
    padded.resize(exact.size() + LineSlack, 'x');
    const std::string where = label + ", spare bytes " + spare;
    StampReading fast;
    ASSERT_EQ(ReadBuiltInStamp(c.last, padded.data(), fast), c.row != NoRow)
        << where;
    if (c.row != NoRow) ExpectSame(PlaceOf(fast, padded.data()), plain, where);
    StampReading words;
    ASSERT_EQ(ReadCommonStamp(c.last, padded.data(), words), c.common)
        << where;
    if (c.common) ExpectSame(PlaceOf(words, padded.data()), plain, where);
  }
}

TEST(ReadBuiltIn, TimeOnlyLinesByWordsAndByRow) {
  const Case cases[] = {
      // The common shape after a flag or a blank, with or without text.
      {"> 14:23:45 x\n", Sep20, TimeOnly, true},
      {" 00:00:00 x\n", Sep20, TimeOnly, true},
      {"> 23:59:59\tx\n", Sep20, TimeOnly, true},
      {"> 14:23:45   x", Sep20, TimeOnly, true},
      {"> 14:23:45 \n", Sep20, TimeOnly, true},
      {"> 14:23:45", Sep20, TimeOnly, true},
      {"> 14:23:45x y", Sep20, TimeOnly, true},
      {"> 14:23:45.67 x", Sep20, TimeOnly, true},
      // At the line's first byte, which no word covers, the row reads it.
      {"14:23:45 x\n", Sep20, TimeOnly, false},
      // Without a date, nothing.
      {"> 14:23:45 x\n", Unset, NoRow, false},
      {"14:23:45 x\n", Unset, NoRow, false},
      // Out of range, or seconds that go on.
      {"> 24:00:00 x", Sep20, NoRow, false},
      {"> 23:60:00 x", Sep20, NoRow, false},
      {"> 23:59:60 x", Sep20, NoRow, false},
      {"> 14:23:456 x", Sep20, NoRow, false},
      // Other numbers of digits, and bytes at the places the row does not
      // examine or where a number ends early: the row's alone.
      {"> 9:05:07 x", Sep20, TimeOnly, false},
      {"> 0014:23:45 x", Sep20, TimeOnly, false},
      {"> 14:2x:45 x", Sep20, TimeOnly, false},
      {"> 14:2 :45 x", Sep20, TimeOnly, false},
      {"> 14:23:4: x", Sep20, TimeOnly, false},
      {"> 14:23:4\xb5 x", Sep20, TimeOnly, false},
      {"> 14:2\xb4:45 x", Sep20, TimeOnly, false},
      {"/4:23:45 x", Sep20, TimeOnly, false},
      {"> 14;23:45 x", Sep20, NoRow, false},
      {"> 14:23;45 x", Sep20, NoRow, false},
      {"> 14:23945 x", Sep20, NoRow, false},
      {"> 14:/3:45 x", Sep20, NoRow, false},
      {"> 14:23:/5 x", Sep20, NoRow, false},
      {"> 12:34:Ab x", Sep20, NoRow, false},
      {"> 14:23", Sep20, NoRow, false},
      {"> 14:2", Sep20, NoRow, false},
      {"> 1", Sep20, NoRow, false},
  };
  for (const Case& c : cases) CheckTwins(c);
}

TEST(ReadBuiltIn, MonthNameLinesByWordsAndByRow) {
  std::vector<Case> cases = {
      {"20 Sep 14:23:45 x\n", Unset, Named, true},
      {"+ 20 Sep 14:23:45  x\n", Unset, Named, true},
      {"05 sEP 00:00:00\tx", Unset, Named, true},
      {"00 Sep 10:00:00 x", Unset, Named, true},
      {"99 Feb 10:00:00 x", Unset, Named, true},
      {"20 Sep 14:23:45.67 x", Unset, Named, true},
      {"20 Sep 14:23:45", Unset, Named, true},
      {"20 Sep 14:23:45x", Unset, Named, true},
      // Not a month, out of range, or seconds that go on.
      {"20 Sxp 14:23:45 x", Unset, NoRow, false},
      {"20 S\xc5p 14:23:45 x", Unset, NoRow, false},
      {"20 Sep 24:00:00 x", Unset, NoRow, false},
      {"20 Sep 23:60:00 x", Unset, NoRow, false},
      {"20 Sep 23:59:60 x", Unset, NoRow, false},
      {"20 Sep 23:59:590 x", Unset, NoRow, false},
      {"20 Sep 14;23:45 x", Unset, NoRow, false},
      {"20 Sep 12:34:Ab x", Unset, NoRow, false},
      {"20 Sep  24:00:00 x", Unset, NoRow, false},
      {"20 Sep  23:59:60 x", Unset, NoRow, false},
      {"5 Sep 14:23:45 x", Unset, NoRow, false},
      {"120 Sep 14:23:45 x", Unset, NoRow, false},
      {"20 Se", Unset, NoRow, false},
      {"20 S", Unset, NoRow, false},
      {"20 Sep", Unset, NoRow, false},
      {"20 Sep 14:23", Unset, NoRow, false},
      // Shapes the row alone reads: other blanks, digit counts and bytes
      // in the time field.
      {"20 Sep  14:23:45 x", Unset, Named, false},
      {"20 Sep\t14:23:45 x", Unset, Named, false},
      {"20 Sept 14:23:45 x", Unset, Named, false},
      {"5  Sep 14:23:45 x", Unset, Named, false},
      {"20 Sep 9:23:45 x", Unset, NoRow, false},
      {"20 Sep 1x:2y:45 x", Unset, Named, false},
      {"20 Sep 1 :2 :45 x", Unset, Named, false},
      {"20 Sep 14:2/:45 x", Unset, Named, false},
      {"20 Sep 14:2\xb4:45 x", Unset, Named, false},
      {"20 Sep 14:23:045 x", Unset, Named, false},
      {"20 Sep 14:23:4: x", Unset, Named, false},
      {"20 Sep at 14:23:45 x", Unset, Named, false},
  };
  // Every month's name, in both cases.
  for (const char* name : MonthNames) {
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(ch & ~0x20);
    cases.push_back({"20 " + std::string(name) + " 14:23:45 x", Unset, Named,
                     true});
    cases.push_back({"20 " + upper + " 14:23:45 x", Unset, Named, true});
  }
  for (const Case& c : cases) CheckTwins(c);
}

TEST(ReadBuiltIn, NumericDateLinesByWordsAndByRow) {
  const Case cases[] = {
      {"20/09 14:23:45 x\n", Unset, Numeric, true},
      {"+ 20/09 14:23:45  x\n", Unset, Numeric, true},
      {"01/01 00:00:00\tx", Unset, Numeric, true},
      {"31/10 23:59:59 x", Unset, Numeric, true},
      {"31/12 23:59:59 x", Unset, Numeric, true},
      {"00/09 14:23:45 x", Unset, Numeric, true},
      {"20/09 14:23:45.67 x", Unset, Numeric, true},
      {"20/09 14:23:45", Unset, Numeric, true},
      // No month, out of range, or seconds that go on.
      {"20/00 14:23:45 x", Unset, NoRow, false},
      {"20/13 14:23:45 x", Unset, NoRow, false},
      {"20/19 14:23:45 x", Unset, NoRow, false},
      {"20/90 14:23:45 x", Unset, NoRow, false},
      {"20/09 24:00:00 x", Unset, NoRow, false},
      {"20/09 23:59:60 x", Unset, NoRow, false},
      {"20/09 23:59:590 x", Unset, NoRow, false},
      {"20/09 1:23:45 x", Unset, NoRow, false},
      {"20/09 12:34:Ab x", Unset, NoRow, false},
      {"20/9 24:00:00 x", Unset, NoRow, false},
      {"20/9 23:59:60 x", Unset, NoRow, false},
      {"20/x9 14:23:45 x", Unset, NoRow, false},
      {"20/09", Unset, NoRow, false},
      {"20/09 14:23", Unset, NoRow, false},
      // Shapes the row alone reads.
      {"20/9 14:23:45 x", Unset, Numeric, false},
      {"20/009 14:23:45 x", Unset, Numeric, false},
      {"120/9 14:23:45 x", Unset, Numeric, false},
      {"20/09\t14:23:45 x", Unset, Numeric, false},
      {"20/09  14:23:45 x", Unset, Numeric, false},
      {"20/09 at 14:23:45 x", Unset, Numeric, false},
      {"20/09 14:23:4: x", Unset, Numeric, false},
      {"20/09 14:2 :45 x", Unset, Numeric, false},
      {"20/09/96 14:23:45 x", Unset, NoRow, false},
  };
  for (const Case& c : cases) CheckTwins(c);
}

TEST(ReadBuiltIn, LinesOfNoLayout) {
  const Case cases[] = {
      {"", Sep20, NoRow, false},
      {"\n", Sep20, NoRow, false},
      {"no digits at all\n", Sep20, NoRow, false},
      {"Node 2, line up\n", Sep20, NoRow, false},
      {"1996-09-20 14:23:45 x\n", Sep20, NoRow, false},
      {"12", Sep20, NoRow, false},
      {"x 1", Sep20, NoRow, false},
      {"x 12", Sep20, NoRow, false},
      {"20\tSep 14:23:45 x", Sep20, NoRow, false},
  };
  for (const Case& c : cases) CheckTwins(c);
}

}  // namespace
}  // namespace quendrax
