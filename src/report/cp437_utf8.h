// Code page 437 as Unicode: the glyph a PC text screen shows for each byte,
// for writing CP437 names and characters into UTF-8 files. The control
// bytes 0x01-0x1F and 0x7F are their screen glyphs (0x01 is U+263A ☺), as a
// graph character or a name shows them in the reports; 0x00 is shown as a
// blank, as the screen does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quendrax {

// The Unicode code point of each byte, 0x00..0xFF.
extern const std::array<uint16_t, 256> Cp437Unicode;

// Appends the UTF-8 form of the CP437 byte `byte` to `out` (1 to 3 bytes).
void AppendCp437AsUtf8(std::string& out, uint8_t byte);

// `text`, taken byte by byte as CP437, in UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace quendrax
