#pragma once
// The glyphs of the top bars. Most sit at the same code point in the light set the design names and
// in the free solid font we ship. The light set's own glyphs for live, orders, the
// menu and the scanner are not in the free font; the closest free glyph stands in.

#include "ui/common/icons.h"

namespace nav_glyphs {
inline constexpr char32_t home = icons::house;
inline constexpr char32_t live = icons::towerBroadcast; // tower broadcasting
inline constexpr char32_t planning = icons::calendar;
inline constexpr char32_t orders = icons::clipboardList; // clipboard with a list
inline constexpr char32_t settings = icons::gears;
inline constexpr char32_t refresh = icons::rotate;
inline constexpr char32_t menu = icons::ellipsisVertical; // vertical ellipsis
inline constexpr char32_t scan = icons::barcode;          // barcode
inline constexpr char32_t search = icons::magnifyingGlass;
inline constexpr char32_t filter = icons::filter;
} // namespace nav_glyphs
