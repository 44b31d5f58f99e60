// Compiling layout formats: the pieces each directive becomes, the stop byte
// of %^, the piece limit, and every rule whose breach makes a format faulty.

#include "config/layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quendrax {

void PrintTo(const LayoutPiece& p, std::ostream* os) {
  *os << "{" << static_cast<int>(p.kind) << ", 0x" << std::hex
      << static_cast<int>(static_cast<uint8_t>(p.byte)) << std::dec << "}";
}

namespace {

using K = PieceKind;

LayoutPiece B(char c) { return {K::Byte, c}; }
LayoutPiece P(K kind) { return {kind, 0}; }

std::vector<LayoutPiece> PiecesOf(const Layout& l) {
  return std::vector<LayoutPiece>(l.pieces.begin(),
                                  l.pieces.begin() + l.pieceCount);
}

TEST(CompileLayout, DirectivesBecomeTheirPieces) {
  struct Case {
    std::string format;
    std::vector<LayoutPiece> pieces;
    bool dated;
  };
  const Case cases[] = {
      // binkd: the skip before "]" stops at the bracket; the trailing blank
      // is a piece of its own.
      {"%^ %d %b %T [%^] ",
       {{K::Skip, 0},
        P(K::Blanks),
        P(K::Day),
        P(K::Blanks),
        P(K::MonthName),
        P(K::Blanks),
        P(K::Hour),
        B(':'),
        P(K::Minute),
        B(':'),
        P(K::Second),
        P(K::Blanks),
        B('['),
        {K::Skip, ']'},
        B(']'),
        P(K::Blanks)},
       true},
      // The session key reads as %^, with the same stop before "]".
      {"%^ %d %b %T [%k] ",
       {{K::Skip, 0},
        P(K::Blanks),
        P(K::Day),
        P(K::Blanks),
        P(K::MonthName),
        P(K::Blanks),
        P(K::Hour),
        B(':'),
        P(K::Minute),
        B(':'),
        P(K::Second),
        P(K::Blanks),
        B('['),
        {K::Key, ']'},
        B(']'),
        P(K::Blanks)},
       true},
      // %e is %d; a run of blanks and tabs is one piece; the line feed ends
      // the format.
      {"%e/%m \t %R\n",
       {P(K::Day), B('/'), P(K::Month), P(K::Blanks), P(K::Hour), B(':'),
        P(K::Minute)},
       true},
      {"%FT%T.%L%z",
       {P(K::Year4), B('-'), P(K::Month), B('-'), P(K::Day), B('T'), P(K::Hour),
        B(':'), P(K::Minute), B(':'), P(K::Second), B('.'), P(K::Fraction),
        P(K::Zone)},
       true},
      {"@- %I:%M%p ",
       {B('@'), B('-'), P(K::Blanks), P(K::Hour12), B(':'), P(K::Minute),
        P(K::AmPm), P(K::Blanks)},
       false},
      // A weekday is no date; %y and %Y are years, %% a percent sign.
      {"%a %H%M%S %%",
       {P(K::Weekday), P(K::Blanks), P(K::Hour), P(K::Minute), P(K::Second),
        P(K::Blanks), B('%')},
       false},
      {"%b %d %y %H:%M",
       {P(K::MonthName), P(K::Blanks), P(K::Day), P(K::Blanks), P(K::Year2),
        P(K::Blanks), P(K::Hour), B(':'), P(K::Minute)},
       true},
      // No stop byte after %^ when a directive, %%, a blank, a tab or the
      // end follows; %L, %^ and ordinary bytes may repeat.
      {"%^%^%%%^\t%^%R%L%L%^",
       {{K::Skip, 0},
        {K::Skip, 0},
        B('%'),
        {K::Skip, 0},
        P(K::Blanks),
        {K::Skip, 0},
        P(K::Hour),
        B(':'),
        P(K::Minute),
        P(K::Fraction),
        P(K::Fraction),
        {K::Skip, 0}},
       false},
      // %z may stand anywhere in a dated format, before the date too.
      {"%z %d.%m %R",
       {P(K::Zone), P(K::Blanks), P(K::Day), B('.'), P(K::Month),
        P(K::Blanks), P(K::Hour), B(':'), P(K::Minute)},
       true},
      // Bytes above 127 are ordinary bytes, and so are stop bytes.
      {"%^\xbd%R\xbd",
       {{K::Skip, '\xbd'},
        B('\xbd'),
        P(K::Hour),
        B(':'),
        P(K::Minute),
        B('\xbd')},
       false},
  };
  for (const Case& c : cases) {
    Layout layout;
    ASSERT_TRUE(CompileLayout(c.format.c_str(), layout)) << c.format;
    EXPECT_EQ(PiecesOf(layout), c.pieces) << c.format;
    EXPECT_EQ(layout.dated, c.dated) << c.format;
  }
}

TEST(CompileLayout, AtMostFortyEightPieces) {
  // "%R" is three pieces; each "x" one more.
  const std::string fits = "%R" + std::string(45, 'x');
  const std::string over = "%R" + std::string(46, 'x');
  Layout layout;
  ASSERT_TRUE(CompileLayout(fits.c_str(), layout));
  EXPECT_EQ(layout.pieceCount, 48);
  EXPECT_FALSE(CompileLayout(over.c_str(), layout));
  // %T and %F count as the five pieces each stands for.
  std::string fortyEight = "%F%T";                  // 10 pieces
  for (int i = 0; i < 19; ++i) fortyEight += "x ";  // 38 more
  ASSERT_TRUE(CompileLayout(fortyEight.c_str(), layout));
  EXPECT_EQ(layout.pieceCount, 48);
  EXPECT_FALSE(CompileLayout((fortyEight + "x").c_str(), layout));
}

TEST(CompileLayout, FaultyFormats) {
  const char* const formats[] = {
      "",                 // nothing
      "\n",               // nothing before the line feed
      "%d %b %H:%M %q",   // unknown directive
      "%d %b %H:%M %",    // a '%' at the end
      "%d %b %H:%M %\n",  // ... before the line feed
      "%d %d %b %H:%M",   // day twice
      "%e %d %b %H:%M",   // %e is the day too
      "%d %m %b %H:%M",   // month twice
      "%d %b %y %Y %R",   // year twice
      "%H %T",            // hour twice
      "%H %I%p:%M",       // %H and %I are both the hour
      "%R:%M",            // minute twice
      "%T %S",            // second twice
      "%I%p%p:%M",        // am/pm twice
      "%a %a %R",         // weekday twice
      "%d %b %H",         // no minute
      "%d %b :%M",        // no hour
      "%M%S",             // no hour
      "%y %R",            // a year alone is a date without day and month
      "%Y %R",            //
      "%d %R",            // a day without a month
      "%b %R",            // a month without a day
      "%m %y %R",         // month and year, no day
      "%I:%M",            // %I without %p
      "%H:%M%p",          // %p without %I
      "%%H:%M",           // %% is a percent sign: no hour here
      "%k %k %R",         // a second session key
      "[%k] %R [%k]",     //
      "%FT%T%z%z",        // a zone twice
      "%F %R %z %z",      //
      "%R%z",             // a zone without a date
      "%z %T",            //
      "%a %I:%M%p %z",    // a weekday is no date
  };
  for (const char* format : formats) {
    Layout layout;
    EXPECT_FALSE(CompileLayout(format, layout))
        << testing::PrintToString(std::string(format));
  }
}

}  // namespace
}  // namespace quendrax
