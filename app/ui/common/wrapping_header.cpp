#include "ui/common/wrapping_header.h"

#include "ui/common/text_fit.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr int kArrowWidth = 12;
constexpr int kMinPixelSize = 8;
constexpr Argb kLine = 0xFF374151;
} // namespace

WrappingHeader::WrappingHeader(int pixelSize, int padding, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_pixelSize(pixelSize), m_padding(padding)
{
    setObjectName(QStringLiteral("wrappingHeader"));
}

QString WrappingHeader::title(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QRect WrappingHeader::titleRect(const QRect& section, int logicalIndex) const
{
    QRect box = section.adjusted(m_padding, 2, -m_padding, -2);
    // The sorted column's arrow keeps its own place at the right.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        box.adjust(0, 0, -kArrowWidth, 0);
    return box;
}

QFont WrappingHeader::titleFont(const QRect& section, int logicalIndex) const
{
    return ui::fittingFont(title(logicalIndex), titleRect(section, logicalIndex).size(), m_pixelSize, kMinPixelSize,
                           QFont::DemiBold);
}

QSize WrappingHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Room for two lines of title.
    const int lines = QFontMetrics(theme::font(m_pixelSize, QFont::DemiBold)).lineSpacing() * 2;
    size.setHeight(std::max(size.height(), lines + 2 * m_padding));
    return size;
}

void WrappingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->setPen(theme::color(kLine));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QRect box = titleRect(rect, logicalIndex);
    painter->setFont(titleFont(rect, logicalIndex));
    painter->setPen(Qt::white);
    painter->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, title(logicalIndex));
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        const qreal x = box.right() + kArrowWidth / 2.0 + 1;
        const qreal y = rect.center().y();
        const qreal tip = sortIndicatorOrder() == Qt::AscendingOrder ? -3 : 3;
        QPainterPath arrow;
        arrow.moveTo(x - 4, y - tip * 2 / 3);
        arrow.lineTo(x + 4, y - tip * 2 / 3);
        arrow.lineTo(x, y + tip);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, Qt::white);
    }
    painter->restore();
}
