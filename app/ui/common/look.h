#pragma once
// Looks that a screen chooses at run time, in the kit: a screen never writes style text itself.
// Fixed looks are roles of the one application style sheet (theme::styleSheet(), ui::setRole):
//
//     ui::setRole(list, "bare");                       // a list on the colour of what holds it
//     ui::setButtonColors(tile, mode.color, 0xFFFFFFFF); // a payment mode's own colour
//     ui::setBox(header, {.background = color, .radius = 6});

#include "core/colors.h"

#include <QString>

#include <optional>

class QScrollArea;
class QWidget;

namespace ui {

struct ButtonLook
{
    int padding = -1;   // px on every side; -1: the kit's 10px 20px
    int pixelSize = 0;  // 0: the button's own font size
    int fontWeight = 0; // 0: the button's own weight; else the CSS weight (600 semi-bold)
};

// A button in colours chosen at run time (a mode's colour, the selected key of a row): a plain
// background and text, radius 5, a lighter background under the finger.
void setButtonColors(QWidget* button, Argb background, Argb text, const ButtonLook& look = {});

// A tag of the offers' filter row: outlined in its colour, filled with it while it is the shown one.
void setTagButton(QWidget* button, Argb color, bool current);

// A text colour chosen at run time, over the rest of the widget's look from the application sheet.
void setTextColor(QWidget* widget, Argb color);

// One side of a two-way switch's caption: lit (primary, semi-bold) or dim (grey 400).
void setSwitchSide(QWidget* label, bool lit);

struct BoxLook
{
    std::optional<Argb> background; // none: no background of its own
    int radius = 0;                 // px
    QString padding;                // "8px 12px"; empty: none
    std::optional<Argb> text;       // text colour; none: the role's
    std::optional<Argb> border;     // a 1px line all round
    std::optional<Argb> borderLeft; // a 1px line on the left edge only
};

// A box in colours chosen at run time: the widget alone (by its object name when it has one, so
// children keep their own look). A plain QWidget needs Qt::WA_StyledBackground to paint it.
void setBox(QWidget* box, const BoxLook& look);

// Drops a look set by the functions above: the widget takes the application sheet's look again.
void clearLook(QWidget* widget);

struct ScrollAreaOptions
{
    QString objectName;
    Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded;
    bool touch = true; // drag to scroll, thin bars (ui::touchScroll)
    bool bare = false; // on the colour of what holds it (role "bare"), not the page's
    // Where the area is made: a page made from the outside in gives it, so that the area is not styled
    // again with all it holds when a layout moves it in.
    QWidget* parent = nullptr;
};

// A frameless scroll area over content that follows the area's size.
QScrollArea* scrollArea(QWidget* content, const ScrollAreaOptions& options = {});

} // namespace ui
