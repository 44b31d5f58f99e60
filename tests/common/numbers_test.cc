// The one number reader behind switches, colours and log lines: it reads
// like formatted input, but no input, however long, overflows.

#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quendrax {
namespace {

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();

TEST(Numbers, ReadDecimalSkipsSpaceTakesOneSignAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
    int used;  // characters up to the end of the number; 0 when no digit
  };
  const Case cases[] = {
      {"12", 12, 2},
      {"12h", 12, 2},  // trailing characters are ignored
      {"0", 0, 1},
      {"+7x", 7, 2},
      {"-5", -5, 2},
      {" \t\n\v\f\r9", 9, 7},
      {"  -23:", -23, 5},
      {"1 2", 1, 1},
      {"0x10", 0, 1},
      // No digits: the value is 0 and nothing is taken.
      {"", 0, 0},
      {"x", 0, 0},
      {"   ", 0, 0},
      {"-", 0, 0},
      {"+", 0, 0},
      {"--5", 0, 0},
      {"+-5", 0, 0},
      {"- 5", 0, 0},
      // The limits themselves, and beyond them.
      {"2147483647", Max32, 10},
      {"-2147483648", Min32, 11},
      {"2147483648", Max32, 10},
      {"-2147483649", Min32, 11},
      {"99999999999", Max32, 11},
      {"-99999999999", Min32, 12},
      {"+4294967296", Max32, 11},  // not wrapped to 0
      {"99999999999999999999999999", Max32, 26},
      {"-99999999999999999999999999:", Min32, 27},
      // Leading zeros do not make a number big.
      {"0000000000000000000012", 12, 22},
      {"-000000000000000000002147483648", Min32, 31},
  };
  for (const Case& c : cases) {
    int32_t value = 77;
    const char* end = ReadDecimal(c.text, value);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(end - c.text, c.used) << '"' << c.text << '"';
  }
}

TEST(Numbers, ReadHexKeepsTheLowBitsAndLeavesValueWithoutNumber) {
  struct Case {
    const char* text;
    uint32_t value;
    int used;
  };
  const Case cases[] = {
      {"1E", 0x1E, 2},
      {"0x1E", 0x1E, 4},
      {"0X1e", 0x1E, 4},
      {"1Exyz", 0x1E, 2},
      {" \t0e ", 0x0E, 4},
      {"ff", 0xFF, 2},
      {"7", 7, 1},
      {"0", 0, 1},
      {"+a", 0xA, 2},
      {"-1", 0xFFFFFFFF, 2},
      {" -0x10", 0xFFFFFFF0, 6},
      {"FFFFFFFF", 0xFFFFFFFF, 8},
      {"123456789", 0x23456789, 9},
      {"FFFFFFFFFFFFFFFFFFFF1", 0xFFFFFFF1, 21},
      {"00000000000000000000000000001F", 0x1F, 30},
  };
  for (const Case& c : cases) {
    uint32_t value = 12345;
    const char* end = ReadHex(c.text, value);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(end - c.text, c.used) << '"' << c.text << '"';
  }

  // No number at all: the colour keeps its value.
  for (const char* text : {"", "g", "x1", " ", "-", "+", "-g"}) {
    uint32_t value = 12345;
    const char* end = ReadHex(text, value);
    EXPECT_EQ(value, 12345u) << '"' << text << '"';
    EXPECT_EQ(end, text) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace quendrax
