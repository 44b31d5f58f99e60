// Code page 437 as Unicode, for the files other programs read: every byte
// of a configured name or graph character stands for the glyph a PC shows
// for it, so that 0x01 is U+263A (a smiling face) and 0xB0 U+2591 (a light
// shade), and is written as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quendrax {

// The code point a PC shows for `byte` in code page 437. The control
// bytes 0x01..0x1F and 0x7F have their glyphs too; only 0x00 stays U+0000.
uint32_t Cp437CodePoint(uint8_t byte);

// Appends the `size` bytes at `text`, each taken as code page 437, to `out`
// as UTF-8.
void AppendCp437AsUtf8(std::string& out, const char* text, size_t size);

}  // namespace quendrax
