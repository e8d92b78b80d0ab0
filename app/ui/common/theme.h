#pragma once
// The one dark theme of the app: palette, application style sheet, text font and icon fonts.

#include "core/colors.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace theme {

// Family names under which the icon font answers. The light style of the set is not free to ship;
// its icons sit at the same code points as the solid ones, so both names lead to the solid font.
inline constexpr auto kSolidFamily = "FontAwesomeSolid";
inline constexpr auto kLightFamily = "FontAwesomeLight";

// Red of the texts that report a failure (splash errors, the offline view's icon).
inline constexpr Argb kErrorRed = tw_colors::red500;
// Red of the keypad's "C" key.
inline constexpr Argb kClearKeyRed = material_colors::red500;

// The kit's check box (every QCheckBox, through the style sheet): its side with the outline, the
// outline's width and colour (grey 400, readable on the midnight pages and the grey cards alike), the
// corner radius.
inline constexpr int kCheckBoxSide = 22;
inline constexpr int kCheckBoxBorder = 2;
inline constexpr Argb kCheckBoxOutline = tw_colors::grey400;
inline constexpr int kCheckBoxRadius = 4;

inline QColor color(Argb argb) { return QColor::fromRgba(argb); }
// The colour as a style sheet value ("#rrggbb", or "#aarrggbb" when translucent).
QString css(Argb argb);

// The family of every text of the app.
QString fontFamily();
// A text font of the app's family; sizes are pixels, as the screens' measures are.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// The icon font at that pixel size (the solid font under the given family name).
QFont iconFont(int pixelSize, const QString& family = QString::fromLatin1(kSolidFamily));
// The font of a text that puts icon glyphs beside words or figures: the words in the text font as
// written, the glyphs (which the text font lacks) in the icon font. Never the other way round: the icon
// font has glyphs of its own for the capitals and the digits, and would draw every letter as a capital.
QFont textWithIconsFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Registers the icon font from the resources once; later calls do nothing. True when it is usable.
bool loadFonts();

QPalette darkTheme();
// The one style sheet of the app: fields and buttons, the kit's frames by object name, text roles
// (QLabel[textRole="..."], see ui/common/label.h), widget roles (QFrame[role="divider"],
// QPushButton[role="link"], QWidget[role="card"], QAbstractScrollArea[role="bare"], ...) and the thin
// scroll bars of touch lists (ui/common/touch_scroll.h). Looks chosen at run time: ui/common/look.h.
// Under it a widget put into another parent is styled again with everything it holds, so pages are made
// from the outside in: each container in its final parent before it is filled.
QString styleSheet();
// The sheet of a button whose colours the caller chooses (a dialog's action buttons, the keypad's
// validation key): the one place outside the application sheet where a colour becomes style text.
QString buttonSheet(Argb background, Argb text);
// A text colour the caller chooses, over the rest of the widget's look from the application sheet.
QString textColorSheet(Argb text);
// Fonts, palette, style sheet and default font on the application.
void apply(QApplication& application);

} // namespace theme

namespace text_styles {
// The family at weight 300, size 16, line height 1.0.
QFont bodyLight();
} // namespace text_styles
