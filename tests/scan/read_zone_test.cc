// Reading a zone: every spelling that counts, the ranges of hours and
// minutes, the spellings that do not count, and where the reading ends.

#include "scan/read_zone.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quendrax {
namespace {

constexpr int Refused = -1;

TEST(ReadZoneOffset, ReadsZuluAndOffsetsWithinFourteenHours) {
  struct Case {
    const char* text;
    int end;          // bytes read, or Refused
    int32_t minutes;  // east of UTC
  };
  const Case cases[] = {
      {"Z", 1, 0},
      {"z rest", 1, 0},
      {"Zulu", 1, 0},  // the zone is the Z; what follows is not its business
      {"+02:00", 6, 120},
      {"+0200", 5, 120},
      {"+02", 3, 120},
      {"-05:30 x", 6, -330},
      {"-0530", 5, -330},
      {"+05:45", 6, 345},  // Nepal
      {"-00:00", 6, 0},
      {"+00", 3, 0},
      {"+14:00", 6, 840},  // the widest offsets
      {"-14:00", 6, -840},
      {"+1400", 5, 840},
      {"+02:00:00", 6, 120},  // seconds are not part of it
      {"+020000", 5, 120},
      {"+02 rook", 3, 120},
      {"+02.5", 3, 120},
      // Out of range: past fourteen hours, or 60 minutes and more.
      {"+14:01", Refused, 0},
      {"-14:30", Refused, 0},
      {"+15", Refused, 0},
      {"+99:99", Refused, 0},
      {"+01:60", Refused, 0},
      {"+0160", Refused, 0},
      // Spellings that are not a zone.
      {"", Refused, 0},
      {"+", Refused, 0},
      {"+2", Refused, 0},
      {"+2:00", Refused, 0},
      {"+02:", Refused, 0},    // a colon promises minutes
      {"+02:0", Refused, 0},
      {"+02:0x", Refused, 0},
      {"+020", Refused, 0},    // one digit of minutes
      {"02:00", Refused, 0},   // no sign
      {" +02:00", Refused, 0}, // no blank before it
      {"UTC", Refused, 0},
      {"GMT+1", Refused, 0},
      {"\xe2\x88\x92" "02:00", Refused, 0},  // U+2212 MINUS SIGN
      {"\xe2\x80\x93" "02:00", Refused, 0},  // U+2013 EN DASH
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    SCOPED_TRACE(testing::PrintToString(text));
    // A buffer of exactly the text and its terminator, so that a read past
    // the terminator is caught by the address sanitizer.
    std::vector<char> exact(text.begin(), text.end());
    exact.push_back('\0');
    int32_t minutes = INT32_MIN;
    const char* end = ReadZoneOffset(exact.data(), minutes);
    if (c.end == Refused) {
      EXPECT_EQ(end, nullptr);
      EXPECT_EQ(minutes, INT32_MIN);  // left as it was
      continue;
    }
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end - exact.data(), c.end);
    EXPECT_EQ(minutes, c.minutes);
  }
}

}  // namespace
}  // namespace quendrax
