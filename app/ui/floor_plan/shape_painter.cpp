#include "ui/floor_plan/shape_painter.h"

#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace floor_plan_ui {

namespace {

constexpr double kGap = 5;
constexpr double kSide = 4;
constexpr double kBoxPadding = 5;

struct Block
{
    QFont labelFont, seatFont, iconFont, boxFont;
    QSizeF label, seats, icon, box;
    QSizeF total;
};

Block measure(const floor_plan::ShapeLook& look, double maxWidth)
{
    Block b{theme::font(look.labelPoints, QFont::DemiBold),
            theme::font(look.seatPoints),
            theme::iconFont(look.seatPoints),
            theme::font(18, QFont::DemiBold),
            {},
            {},
            {},
            {},
            {}};
    const QFontMetricsF labelMetrics(b.labelFont);
    b.label = QSizeF(std::min(labelMetrics.horizontalAdvance(look.label), maxWidth), labelMetrics.height());
    double width = b.label.width();
    double height = b.label.height();
    if (look.seats) {
        const QFontMetricsF seatMetrics(b.seatFont);
        const QFontMetricsF iconMetrics(b.iconFont);
        b.seats = QSizeF(seatMetrics.horizontalAdvance(*look.seats), seatMetrics.height());
        b.icon = QSizeF(iconMetrics.horizontalAdvance(app_icons::glyph(icons::utensils)), iconMetrics.height());
        width = std::max(width, b.seats.width() + kGap + b.icon.width());
        height += kGap + std::max(b.seats.height(), b.icon.height());
    }
    if (look.leftToPay) {
        const QFontMetricsF boxMetrics(b.boxFont);
        b.box = QSizeF(boxMetrics.horizontalAdvance(*look.leftToPay) + 2 * kBoxPadding,
                       boxMetrics.height() + 2 * kBoxPadding);
        width = std::max(width, b.box.width());
        height += kGap + b.box.height();
    }
    b.total = QSizeF(std::min(width, maxWidth), height);
    return b;
}

} // namespace

QPainterPath componentPath(const QString& type, QSizeF size)
{
    QPainterPath path;
    if (type == floor_plan::rectType) {
        path.moveTo(0, 0);
        path.lineTo(size.width(), 0);
        path.lineTo(size.width(), size.height());
        path.lineTo(0, size.height());
        path.closeSubpath();
    } else if (type == floor_plan::ovalType) {
        path.addEllipse(QRectF(QPointF(0, 0), size));
    }
    return path;
}

QSizeF labelBlockSize(const floor_plan::ShapeLook& look, double maxWidth) { return measure(look, maxWidth).total; }

void paintShape(QPainter& painter, const QString& type, QSizeF size, const floor_plan::ShapeLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size), look.cornerRadius, look.cornerRadius);
        painter.setClipPath(clip);
    }
    const QPainterPath path = componentPath(type, size);
    painter.fillPath(path, QColor::fromRgba(look.fill));
    if (look.borderWidth > 0)
        painter.strokePath(path, QPen(Qt::black, look.borderWidth));

    const double maxWidth = std::max(0.0, size.width() - 2 * kSide);
    const Block b = measure(look, maxWidth);
    const QColor text = QColor::fromRgba(look.textColor);
    double y = (size.height() - b.total.height()) / 2;
    const double centre = size.width() / 2;
    painter.setPen(text);
    painter.setFont(b.labelFont);
    const QString label = QFontMetricsF(b.labelFont).elidedText(look.label, Qt::ElideRight, maxWidth);
    painter.drawText(QRectF(centre - b.label.width() / 2, y, b.label.width(), b.label.height()), Qt::AlignCenter,
                     label);
    y += b.label.height();
    if (look.seats) {
        y += kGap;
        const double rowWidth = b.seats.width() + kGap + b.icon.width();
        const double rowHeight = std::max(b.seats.height(), b.icon.height());
        double x = centre - rowWidth / 2;
        painter.setFont(b.seatFont);
        painter.drawText(QRectF(x, y, b.seats.width(), rowHeight), Qt::AlignCenter, *look.seats);
        x += b.seats.width() + kGap;
        painter.setFont(b.iconFont);
        painter.drawText(QRectF(x, y, b.icon.width(), rowHeight), Qt::AlignCenter, app_icons::glyph(icons::utensils));
        y += rowHeight;
    }
    if (look.leftToPay) {
        y += kGap;
        const QRectF box(centre - b.box.width() / 2, y, b.box.width(), b.box.height());
        painter.fillRect(box, QColor(0xEF, 0x44, 0x44));
        painter.setFont(b.boxFont);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, *look.leftToPay);
    }
    painter.restore();
}

} // namespace floor_plan_ui
