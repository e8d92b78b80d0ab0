#pragma once
// Named colours of the app as 0xAARRGGBB values, so that core code (banners, colour parsing) can name
// them without the GUI library. The UI turns them into QColor with QColor::fromRgba.

#include <QtGlobal>

using Argb = quint32;

namespace app_colors {
inline constexpr Argb primary = 0xFFD97706; // amber 600
inline constexpr Argb midnight = 0xFF0F0F17;
inline constexpr Argb whiteOpacity75 = 0xBFFFFFFF;
inline constexpr Argb whiteOpacity50 = 0x7FFFFFFF;
inline constexpr Argb whiteOpacity25 = 0x3FFFFFFF;
} // namespace app_colors

// The shades of the utility palette the screens use (swatch shade 50 .. 900).
namespace tw_colors {
inline constexpr Argb amber500 = 0xFFF59E0B;
inline constexpr Argb amber600 = 0xFFD97706;
inline constexpr Argb amber700 = 0xFFB45309;
inline constexpr Argb grey400 = 0xFF9CA3AF;
inline constexpr Argb grey500 = 0xFF6B7280;
inline constexpr Argb grey600 = 0xFF4B5563;
inline constexpr Argb grey700 = 0xFF374151;
inline constexpr Argb grey800 = 0xFF1F2937;
inline constexpr Argb grey900 = 0xFF111827;
inline constexpr Argb green400 = 0xFF4ADE80;
inline constexpr Argb green600 = 0xFF059669; // the theme's green 600
inline constexpr Argb red400 = 0xFFF87171;
inline constexpr Argb blue500 = 0xFF3B82F6;
} // namespace tw_colors

// Banner colours used by callers.
namespace banner_colors {
inline constexpr Argb red = 0xFFF44336;
inline constexpr Argb redAccent = 0xFFFF5252;
inline constexpr Argb green = 0xFF4CAF50;
inline constexpr Argb green600 = tw_colors::green600;
} // namespace banner_colors

#include <QString>

// A colour sent by the server as "rgb(r, g, b)" or hex ("#rrggbb", "aarrggbb"); the primary colour
// when the text cannot be read.
Argb convertToColorFromRGB(const QString& text);
Argb convertToColorFromHex(const QString& text);
