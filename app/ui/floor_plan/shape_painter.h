#pragma once
// Paints one floor-plan shape in its own box, in canvas units: the outline filled (and stroked when it
// has a width), then the centred label block (label, seat row with its cutlery icon, the red box of
// what is left to pay). Used by the canvas and by the palette.
//
// The block stays inside the outline (4 units from the sides, inside the ellipse of an oval): its types
// start at the look's sizes and shrink together down to a smallest size; a block still too big at the
// smallest size leaves out its seat row, then its red box (the label is always drawn), and a text still
// too wide is elided.

#include "domain/floor_plan/floor_plan_policy.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace floor_plan_ui {

// One text of the block: where it is drawn (its whole height, so nothing is cut), in which font, and
// the text as drawn (elided when it had to be).
struct ShapeTextPart
{
    QRectF rect;
    QFont font;
    QString text;
};

struct ShapeText
{
    ShapeTextPart label;
    std::optional<ShapeTextPart> seats;     // the number
    std::optional<ShapeTextPart> seatIcon;  // the cutlery icon after it
    std::optional<ShapeTextPart> leftToPay; // `rect` is the red box, the text centred in it
    double scale = 1.0;                     // the share of the look's type sizes used
    QRectF block;                           // every part
};

QPainterPath componentPath(const QString& type, QSizeF size);
// Where the label block's parts go in a shape of that type and size, in canvas units.
ShapeText layOutShapeText(const QString& type, QSizeF size, const floor_plan::ShapeLook& look);
void paintShape(QPainter& painter, const QString& type, QSizeF size, const floor_plan::ShapeLook& look);
// The size of the label block as drawn in that shape, in canvas units.
QSizeF labelBlockSize(const QString& type, QSizeF size, const floor_plan::ShapeLook& look);

} // namespace floor_plan_ui
