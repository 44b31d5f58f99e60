// The code page 437 bytes that the report draws its chart with. Both report
// files hold these bytes as they are; a viewer shows them as line drawing.
#pragma once

namespace quendrax {

// Each as a one-byte string, so that it can be written like any text.
inline constexpr const char* Vertical = "\xB3";    // │ light vertical
inline constexpr const char* Horizontal = "\xC4";  // ─ light horizontal
inline constexpr const char* Cross = "\xC5";  // ┼ vertical and horizontal
inline constexpr const char* UpAndHorizontal = "\xC1";  // ┴ up and horizontal
inline constexpr char FullBlock = '\xDB';               // █ a solid cell
inline constexpr char Blank = ' ';

}  // namespace quendrax
