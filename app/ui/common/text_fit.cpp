#include "ui/common/text_fit.h"

#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QRegularExpression>

namespace ui {

bool textFits(const QString& text, const QFont& font, const QSizeF& box)
{
    const QFontMetricsF metrics(font);
    // A word wider than the box would be cut whatever the wrapping.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > box.width() + 0.5)
            return false;
    const QRectF needed = metrics.boundingRect(QRectF(QPointF(0, 0), box), Qt::AlignCenter | Qt::TextWordWrap, text);
    return needed.height() <= box.height() + 0.5 && needed.width() <= box.width() + 0.5;
}

QFont fittingFont(const QString& text, const QSizeF& box, int pixelSize, int minPixelSize, QFont::Weight weight)
{
    for (int size = pixelSize; size > minPixelSize; --size) {
        QFont candidate = theme::font(size, weight);
        if (textFits(text, candidate, box))
            return candidate;
    }
    return theme::font(minPixelSize, weight);
}

} // namespace ui
