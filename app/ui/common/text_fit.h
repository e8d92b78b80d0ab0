#pragma once
// Fitting a painted text into its box: the largest font from a size down to a smallest in which the
// text fits, wrapped between words only, so that a short French word ("Difficile", "Aujourd'hui") is
// shrunk rather than cut in two or clipped at the box's edges.

#include <QFont>
#include <QSizeF>
#include <QString>

namespace ui {

// Whether `text` in `font` fits `box` wrapped between words only (no word wider than the box).
bool textFits(const QString& text, const QFont& font, const QSizeF& box);

// The largest text font of the app from `pixelSize` down to `minPixelSize` in which `text` fits `box`
// (see textFits); the smallest when none does.
QFont fittingFont(const QString& text, const QSizeF& box, int pixelSize, int minPixelSize,
                  QFont::Weight weight = QFont::Normal);

} // namespace ui
