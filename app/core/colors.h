#pragma once
// Named colours of the app as 0xAARRGGBB values, so that core code (banners, colour parsing) can name
// them without the GUI library. The UI turns them into QColor with QColor::fromRgba.

#include <QtGlobal>

using Argb = quint32;

namespace app_colors {
inline constexpr Argb primary = 0xFFD97706; // amber 600
inline constexpr Argb midnight = 0xFF0F0F17;
inline constexpr Argb white = 0xFFFFFFFF;
inline constexpr Argb black = 0xFF000000;
inline constexpr Argb transparent = 0x00000000;
inline constexpr Argb whiteOpacity75 = 0xBFFFFFFF;
inline constexpr Argb whiteOpacity50 = 0x7FFFFFFF;
inline constexpr Argb whiteOpacity25 = 0x3FFFFFFF;
inline constexpr Argb whiteOpacity12 = 0x1FFFFFFF;
inline constexpr Argb blackOpacity20 = 0x33000000;
} // namespace app_colors

// The shades of the utility palette the screens use (swatch shade 50 .. 900).
namespace tw_colors {
inline constexpr Argb slate700 = 0xFF334155;
inline constexpr Argb grey100 = 0xFFF3F4F6;
inline constexpr Argb grey200 = 0xFFE5E7EB;
inline constexpr Argb grey300 = 0xFFD1D5DB;
inline constexpr Argb grey400 = 0xFF9CA3AF;
inline constexpr Argb grey500 = 0xFF6B7280;
inline constexpr Argb grey600 = 0xFF4B5563;
inline constexpr Argb grey700 = 0xFF374151;
inline constexpr Argb grey800 = 0xFF1F2937;
inline constexpr Argb grey900 = 0xFF111827;
inline constexpr Argb zinc300 = 0xFFD4D4D8;
inline constexpr Argb red200 = 0xFFFECACA;
inline constexpr Argb red300 = 0xFFFCA5A5;
inline constexpr Argb red400 = 0xFFF87171;
inline constexpr Argb red500 = 0xFFEF4444;
inline constexpr Argb red600 = 0xFFDC2626;
inline constexpr Argb red700 = 0xFFB91C1C;
inline constexpr Argb orange200 = 0xFFFED7AA;
inline constexpr Argb orange300 = 0xFFFDBA74;
inline constexpr Argb orange400 = 0xFFFB923C;
inline constexpr Argb orange600 = 0xFFEA580C;
inline constexpr Argb orange700 = 0xFFC2410C;
inline constexpr Argb amber100 = 0xFFFEF3C7;
inline constexpr Argb amber300 = 0xFFFCD34D;
inline constexpr Argb amber400 = 0xFFFBBF24;
inline constexpr Argb amber500 = 0xFFF59E0B;
inline constexpr Argb amber600 = 0xFFD97706;
inline constexpr Argb amber700 = 0xFFB45309;
inline constexpr Argb yellow300 = 0xFFFDE047;
inline constexpr Argb yellow500 = 0xFFEAB308;
inline constexpr Argb green200 = 0xFFBBF7D0;
inline constexpr Argb green400 = 0xFF4ADE80;
inline constexpr Argb green500 = 0xFF22C55E;
inline constexpr Argb emerald300 = 0xFF6EE7B7;
inline constexpr Argb emerald400 = 0xFF34D399;
inline constexpr Argb emerald500 = 0xFF10B981;
inline constexpr Argb green600 = 0xFF059669; // the theme's green 600 (the emerald swatch's)
inline constexpr Argb blue200 = 0xFFBFDBFE;
inline constexpr Argb blue300 = 0xFF93C5FD;
inline constexpr Argb blue400 = 0xFF60A5FA;
inline constexpr Argb blue500 = 0xFF3B82F6;
inline constexpr Argb blue600 = 0xFF2563EB;
inline constexpr Argb blue800 = 0xFF1E40AF;
inline constexpr Argb violet300 = 0xFFC4B5FD;
} // namespace tw_colors

// The shades of the material palette some screens keep.
namespace material_colors {
inline constexpr Argb red500 = 0xFFF44336;
inline constexpr Argb redA200 = 0xFFFF5252;
inline constexpr Argb green500 = 0xFF4CAF50;
inline constexpr Argb grey500 = 0xFF9E9E9E;
} // namespace material_colors

// A palette colour at a lower opacity (alpha 0 .. 255), for tints over a row.
constexpr Argb withAlpha(Argb argb, quint8 alpha) { return (Argb(alpha) << 24) | (argb & 0x00FFFFFFu); }

// Banner colours used by callers.
namespace banner_colors {
inline constexpr Argb red = material_colors::red500;
inline constexpr Argb redAccent = material_colors::redA200;
inline constexpr Argb green = material_colors::green500;
inline constexpr Argb green600 = tw_colors::green600;
} // namespace banner_colors

// Roles: what a colour means on a screen, named once here for the views and for the domain rules that
// choose them. Screens take a role or a palette name above; a colour literal anywhere else in app/ than
// here and app/ui/common is refused by scripts/check-format.

// The grid's tiles that are not the server's (back, the blue tiles, the search tile).
namespace catalogue_colors {
inline constexpr Argb backTile = tw_colors::grey800;
inline constexpr Argb blueTile = tw_colors::blue600;
inline constexpr Argb searchGrey = tw_colors::grey600;
inline constexpr Argb badgeFill = app_colors::blackOpacity20; // a count over a tile without a picture
inline constexpr Argb searchText = tw_colors::grey200;
} // namespace catalogue_colors

// A booking on the planning (its card, the calendar's block): the marks and the payment state.
namespace booking_colors {
inline constexpr Argb nfcReady = tw_colors::green500;
inline constexpr Argb finished = tw_colors::green500;
inline constexpr Argb paid = tw_colors::green500;
inline constexpr Argb unpaid = tw_colors::red500;
inline constexpr Argb comment = tw_colors::red500;
inline constexpr Argb voucher = tw_colors::blue500;
inline constexpr Argb nowLine = tw_colors::red500;
} // namespace booking_colors

// A flow's card: red when (nearly) full or closed, orange when half gone, green otherwise.
namespace flow_colors {
inline constexpr Argb full = tw_colors::red200;
inline constexpr Argb filling = tw_colors::orange200;
inline constexpr Argb open = tw_colors::green200;
inline constexpr Argb text = tw_colors::slate700;
} // namespace flow_colors

// The floor plans: the editor's white page and grey shapes, the live view's dark page and its tables
// (free, with a resource, taken), the grid, the favourite star.
namespace floor_plan_colors {
inline constexpr Argb editorPage = app_colors::white;
inline constexpr Argb editorShape = material_colors::grey500;
inline constexpr Argb livePage = tw_colors::grey700;
inline constexpr Argb freeTable = tw_colors::grey400;
inline constexpr Argb resourceTable = tw_colors::grey200;
inline constexpr Argb takenTable = tw_colors::emerald400;
inline constexpr Argb shapeText = tw_colors::grey800;
inline constexpr Argb takenText = app_colors::white;
inline constexpr Argb leftToPay = tw_colors::red500;
inline constexpr Argb grid = tw_colors::grey600;
inline constexpr Argb listDivider = tw_colors::grey600;
inline constexpr Argb favorite = tw_colors::yellow300;
inline constexpr Argb favoriteOutline = tw_colors::grey200;
inline constexpr Argb handleOutline = tw_colors::grey200;
inline constexpr Argb optionIcon = tw_colors::grey800;
inline constexpr Argb tile = tw_colors::grey700;
inline constexpr Argb tileDown = tw_colors::grey600;
inline constexpr Argb tileDivider = tw_colors::grey100;
} // namespace floor_plan_colors

// An order's status badge (the order list, the order search).
namespace order_status_colors {
inline constexpr Argb pending = tw_colors::amber100;
inline constexpr Argb onHold = tw_colors::blue400;
inline constexpr Argb done = tw_colors::emerald400; // completed or refunded
inline constexpr Argb other = tw_colors::red300;
} // namespace order_status_colors

// A payment's status badge (the payments of an order).
namespace payment_status_colors {
inline constexpr Argb pending = tw_colors::amber100;
inline constexpr Argb processing = tw_colors::amber300;
inline constexpr Argb charged = tw_colors::orange300;
inline constexpr Argb captured = tw_colors::emerald300;
inline constexpr Argb refunded = tw_colors::blue400;
inline constexpr Argb other = tw_colors::red300;
} // namespace payment_status_colors

// The payment screens: the amount left on the pay button (settled or owing), the payments list (the
// selected row, credits and debits), the cash keypad (its grey keys, the change to give back, the
// amount still missing).
namespace payment_colors {
inline constexpr Argb settled = tw_colors::emerald500;
inline constexpr Argb owing = tw_colors::red500;
inline constexpr Argb selectedRow = tw_colors::grey700;
inline constexpr Argb credit = tw_colors::emerald300;
inline constexpr Argb debit = tw_colors::red300;
inline constexpr Argb cashKey = tw_colors::grey700;
inline constexpr Argb giveBack = tw_colors::emerald400;
inline constexpr Argb missing = tw_colors::red400;
} // namespace payment_colors

// Tints laid over every other row of a list.
namespace row_colors {
inline constexpr Argb stripe = withAlpha(tw_colors::blue800, 0x12);     // the order list, the till's tables
inline constexpr Argb searchTint = withAlpha(tw_colors::blue400, 0x14); // the order search
} // namespace row_colors

// Red bands and texts that report what failed or blocks (a scan refused, a package's message, the
// split tools' warning, the live tables' amount left).
namespace alert_colors {
inline constexpr Argb band = tw_colors::red600;
inline constexpr Argb text = tw_colors::red600;
} // namespace alert_colors

#include <QString>

// A colour sent by the server as "rgb(r, g, b)" or hex ("#rrggbb", "aarrggbb"); the primary colour
// when the text cannot be read.
Argb convertToColorFromRGB(const QString& text);
Argb convertToColorFromHex(const QString& text);
