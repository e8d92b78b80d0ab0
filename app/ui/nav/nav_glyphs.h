#pragma once
// The glyphs of the top bars. Most sit at the same code point in the light set the design names and
// in the free solid font we ship. The light set's own glyphs for live (0xF5F8), orders (0xE1D8), the
// menu (0xF39C) and the scanner (0xF464) are not in the free font; the closest free glyph stands in.

namespace nav_glyphs {
inline constexpr char32_t home = 0xF015;
inline constexpr char32_t live = 0xF519; // tower broadcasting
inline constexpr char32_t planning = 0xF133;
inline constexpr char32_t orders = 0xF46D; // clipboard with a list
inline constexpr char32_t settings = 0xF085;
inline constexpr char32_t refresh = 0xF2F1;
inline constexpr char32_t menu = 0xF142; // vertical ellipsis
inline constexpr char32_t scan = 0xF02A; // barcode
inline constexpr char32_t search = 0xF002;
inline constexpr char32_t filter = 0xF0B0;
} // namespace nav_glyphs
