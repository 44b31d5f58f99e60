// Compiling match texts: every piece, the escapes of '%' and '\', where the
// text ends, and every fault.

#include "config/match_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace quendrax {
namespace {

// The pieces of `rule` written out: a literal byte as itself ('{' doubled),
// a star as {*}, the durations as {t}, {m} and {s}. A star whose number is
// not its place among the stars shows as {*?}.
std::string Describe(const MatchRule& rule) {
  std::string out;
  uint8_t stars = 0;
  for (size_t i = 0; i < rule.pieceCount; ++i) {
    const MatchPiece& piece = rule.pieces[i];
    switch (piece.kind) {
      case MatchPieceKind::Byte:
        out += static_cast<char>(piece.value);
        if (piece.value == '{') out += '{';
        break;
      case MatchPieceKind::Star:
        out += piece.value == stars++ ? "{*}" : "{*?}";
        break;
      case MatchPieceKind::Clock:
        out += "{t}";
        break;
      case MatchPieceKind::Minutes:
        out += "{m}";
        break;
      case MatchPieceKind::Seconds:
        out += "{s}";
        break;
    }
  }
  return out;
}

TEST(CompileMatch, Pieces) {
  using D = MatchDuration;
  struct Case {
    std::string text;
    std::string pieces;  // as Describe writes them
    D duration = D::None;
    int stars = 0;
  };
  const Case cases[] = {
      // Texts of the logs: a caller's name first, durations at the end.
      {"* on-line at", "{*} on-line at", D::None, 1},
      {"Connect time %m minutes.", "Connect time {m} minutes.", D::Minutes},
      {"##### fax * time=%t", "##### fax {*} time={t}", D::Clock, 1},
      {"T: %s", "T: {s}", D::Seconds},
      {"%t", "{t}", D::Clock},
      // Several stars, each numbered in order; a star alone.
      {"a*b*c", "a{*}b{*}c", D::None, 2},
      {"**x*", "{*}{*}x{*}", D::None, 3},
      {"*", "{*}", D::None, 1},
      {"*%t*", "{*}{t}{*}", D::Clock, 2},
      // The escapes: %%, \* and \\ are the byte; a backslash before any
      // other byte is a backslash, and that byte is read as usual.
      {"%%", "%"},
      {"100%% %s", "100% {s}", D::Seconds},
      {"\\*", "*"},
      {"\\\\", "\\"},
      {"\\\\*", "\\{*}", D::None, 1},
      {"\\\\\\*", "\\*"},
      {"a\\nb", "a\\nb"},  // not a line feed
      {"\\x", "\\x"},
      {"\\%t", "\\{t}", D::Clock},
      {"\\%%", "\\%"},
      {"%%t", "%t"},
      // The text ends at the line feed; blanks and tabs are bytes, trailing
      // ones too.
      {"on-line at  ", "on-line at  "},
      {"a\tb \n", "a\tb "},
      {"abc\nxyz", "abc"},
      {" ", " "},
      // Any byte but the two that end the text is itself.
      {"\xB0{}$^", "\xB0{{}$^"},
      // 128 pieces fit; "%%" is one of them.
      {std::string(128, 'x'), std::string(128, 'x')},
      {std::string(127, 'x') + "%%", std::string(127, 'x') + "%"},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.text);
    MatchRule rule;
    ASSERT_TRUE(CompileMatch(c.text.c_str(), rule)) << label;
    EXPECT_EQ(Describe(rule), c.pieces) << label;
    EXPECT_EQ(rule.duration, c.duration) << label;
    EXPECT_EQ(rule.starCount, c.stars) << label;
    // The line's columns are the reader's to fill in.
    EXPECT_EQ(rule.event, 0) << label;
    EXPECT_EQ(rule.requiredGraph, 0xFF) << label;
  }
}

TEST(CompileMatch, Faults) {
  const std::string faults[] = {
      // An unknown directive; the capitals of the known ones are unknown.
      "%x", "abc %q def", "%T", "%M", "%S", "%^", "% t", "%*",
      // A second duration, of the same kind or another.
      "%t %t", "%t%m", "%m * %s", "%s:%t",
      // A '%' at the end, at a line feed too.
      "%", "abc%", "abc%\n", "%%%",
      // A '\' at the end, at a line feed too.
      "\\", "abc\\", "abc\\\nx", "\\\\\\",
      // Nothing.
      "", "\n", "\nabc",
      // More than 128 pieces.
      std::string(129, 'x'), std::string(128, 'x') + "%%"};
  for (const std::string& text : faults) {
    MatchRule rule;
    EXPECT_FALSE(CompileMatch(text.c_str(), rule))
        << testing::PrintToString(text);
  }
}

TEST(CompileMatch, CompilingAgainStartsAfresh) {
  // A rule used before keeps nothing of its last text: no stars, no
  // duration, no pieces beyond the new ones.
  MatchRule rule;
  ASSERT_TRUE(CompileMatch("a*b*c %t long text", rule));
  MatchRule fresh;
  ASSERT_TRUE(CompileMatch("xy", fresh));
  ASSERT_TRUE(CompileMatch("xy", rule));
  EXPECT_EQ(rule, fresh);
  EXPECT_EQ(rule.starCount, 0);
  EXPECT_EQ(rule.duration, MatchDuration::None);
}

}  // namespace
}  // namespace quendrax
