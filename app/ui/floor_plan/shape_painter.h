#pragma once
// Paints one floor-plan shape in its own box, in canvas units: the outline filled (and stroked when it
// has a width), then the centred label block (label, seat row with its cutlery icon, the red box of
// what is left to pay). Used by the canvas and by the palette.

#include "domain/floor_plan/floor_plan_policy.h"

#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace floor_plan_ui {

QPainterPath componentPath(const QString& type, QSizeF size);
void paintShape(QPainter& painter, const QString& type, QSizeF size, const floor_plan::ShapeLook& look);
// The size of the label block in canvas units.
QSizeF labelBlockSize(const floor_plan::ShapeLook& look, double maxWidth);

} // namespace floor_plan_ui
