// The word test of a timestamp's shape against the plain test of its eight
// bytes, one by one: every byte value at every place, and every pair of
// values at two neighbouring places, where a carry of the sum could reach.

#include "scan/word_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace quendrax {
namespace {

bool FitsByBytes(const std::array<uint8_t, 8>& bytes, const char* text) {
  for (int i = 0; i < 8; ++i) {
    const uint8_t b = bytes[static_cast<size_t>(i)];
    if (text[i] == 'd') {
      if (b < '0' || b > '9') return false;
    } else if (text[i] != '?' && b != static_cast<uint8_t>(text[i])) {
      return false;
    }
  }
  return true;
}

// A word that has the shape: '5' at the digit places, '?' as 'x'.
std::array<uint8_t, 8> Fitting(const char* text) {
  std::array<uint8_t, 8> bytes{};
  for (size_t i = 0; i < 8; ++i) {
    bytes[i] = text[i] == 'd' ? '5'
               : text[i] == '?' ? 'x'
                                : static_cast<uint8_t>(text[i]);
  }
  return bytes;
}

bool FitsAsWord(const std::array<uint8_t, 8>& bytes, const WordShape& shape) {
  char raw[8];
  std::memcpy(raw, bytes.data(), 8);
  return Fits(LoadWord(raw), shape);
}

struct Shape {
  const char* text;
  WordShape shape;
};

constexpr Shape Shapes[] = {
    {"dd:dd:dd", ShapeOf("dd:dd:dd")},
    {"d ??? dd", ShapeOf("d ??? dd")},
    {"d/dd dd:", ShapeOf("d/dd dd:")},
};

TEST(WordShape, EveryByteAtEveryPlace) {
  for (const Shape& s : Shapes) {
    for (size_t place = 0; place < 8; ++place) {
      for (int value = 0; value < 256; ++value) {
        std::array<uint8_t, 8> bytes = Fitting(s.text);
        bytes[place] = static_cast<uint8_t>(value);
        ASSERT_EQ(FitsAsWord(bytes, s.shape), FitsByBytes(bytes, s.text))
            << s.text << ", byte " << value << " at " << place;
      }
    }
  }
}

TEST(WordShape, EveryPairOfBytesAtNeighbouringPlaces) {
  for (const Shape& s : Shapes) {
    for (size_t place = 0; place + 1 < 8; ++place) {
      for (int low = 0; low < 256; ++low) {
        for (int high = 0; high < 256; ++high) {
          std::array<uint8_t, 8> bytes = Fitting(s.text);
          bytes[place] = static_cast<uint8_t>(low);
          bytes[place + 1] = static_cast<uint8_t>(high);
          ASSERT_EQ(FitsAsWord(bytes, s.shape), FitsByBytes(bytes, s.text))
              << s.text << ", bytes " << low << " " << high << " at "
              << place;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quendrax
