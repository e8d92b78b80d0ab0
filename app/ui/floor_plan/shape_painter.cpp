#include "ui/floor_plan/shape_painter.h"

#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace floor_plan_ui {

namespace {

constexpr double kGap = 5;
constexpr double kSide = 4;
constexpr double kEdge = 2; // kept free above and below the block
constexpr double kBoxPadding = 5;
constexpr int kBoxPoints = 18;
// Below this the names no longer read on a tablet at the canvas's smallest zoom.
constexpr int kSmallestPoints = 8;
constexpr double kScaleStep = 0.05;

enum class Row { Label, Seats, Box };

// The block's fonts and the room each of its texts needs, at one share of the look's sizes.
struct Measured
{
    double scale = 1;
    QFont labelFont, seatFont, iconFont, boxFont;
    double gap = kGap, padding = kBoxPadding;
    QSizeF label, seats, icon, box; // `box` with its padding
};

int points(int base, double scale) { return std::max(kSmallestPoints, int(std::lround(base * scale))); }

Measured measure(const floor_plan::ShapeLook& look, double scale)
{
    Measured m;
    m.scale = scale;
    m.labelFont = theme::font(points(look.labelPoints, scale), QFont::DemiBold);
    m.seatFont = theme::font(points(look.seatPoints, scale));
    m.iconFont = theme::iconFont(points(look.seatPoints, scale));
    m.boxFont = theme::font(points(kBoxPoints, scale), QFont::DemiBold);
    m.gap = kGap * scale;
    m.padding = kBoxPadding * scale;
    const QFontMetricsF labelMetrics(m.labelFont);
    m.label = QSizeF(labelMetrics.horizontalAdvance(look.label), labelMetrics.height());
    if (look.seats) {
        const QFontMetricsF seatMetrics(m.seatFont);
        const QFontMetricsF iconMetrics(m.iconFont);
        m.seats = QSizeF(seatMetrics.horizontalAdvance(*look.seats), seatMetrics.height());
        m.icon = QSizeF(iconMetrics.horizontalAdvance(app_icons::glyph(icons::utensils)), iconMetrics.height());
    }
    if (look.leftToPay) {
        const QFontMetricsF boxMetrics(m.boxFont);
        m.box =
            QSizeF(boxMetrics.horizontalAdvance(*look.leftToPay) + 2 * m.padding, boxMetrics.height() + 2 * m.padding);
    }
    return m;
}

QSizeF rowSize(const Measured& m, Row row)
{
    switch (row) {
    case Row::Label:
        return m.label;
    case Row::Seats:
        return {m.seats.width() + m.gap + m.icon.width(), std::max(m.seats.height(), m.icon.height())};
    case Row::Box:
        return m.box;
    }
    return {};
}

double blockHeight(const Measured& m, const std::vector<Row>& rows)
{
    double height = 0;
    for (const Row row : rows)
        height += rowSize(m, row).height();
    return height + m.gap * double(std::max<std::size_t>(rows.size(), 1) - 1);
}

// The width the outline leaves to a row between `top` and `bottom`, side margins taken off: an oval's
// at the row's edge farthest from its middle.
double widthAt(const QString& type, QSizeF size, double top, double bottom)
{
    double width = size.width();
    if (type == floor_plan::ovalType) {
        const double half = size.height() / 2;
        const double far = std::max(std::abs(top - half), std::abs(bottom - half));
        if (half <= 0 || far >= half)
            return 0;
        width *= std::sqrt(1 - (far / half) * (far / half));
    }
    return std::max(0.0, width - 2 * kSide);
}

bool fits(const QString& type, QSizeF size, const Measured& m, const std::vector<Row>& rows)
{
    const double height = blockHeight(m, rows);
    if (height > size.height() - 2 * kEdge)
        return false;
    double y = (size.height() - height) / 2;
    for (const Row row : rows) {
        const QSizeF needed = rowSize(m, row);
        if (needed.width() > widthAt(type, size, y, y + needed.height()))
            return false;
        y += needed.height() + m.gap;
    }
    return true;
}

QString elided(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// The rows placed from the middle, each as wide as it needs within what the outline leaves.
ShapeText place(const QString& type, QSizeF size, const floor_plan::ShapeLook& look, const Measured& m,
                const std::vector<Row>& rows)
{
    ShapeText out;
    out.scale = m.scale;
    const double centre = size.width() / 2;
    double y = (size.height() - blockHeight(m, rows)) / 2;
    auto centred = [centre](double width, double top, double height) {
        return QRectF(centre - width / 2, top, width, height);
    };
    for (const Row row : rows) {
        const QSizeF needed = rowSize(m, row);
        const double room = widthAt(type, size, y, y + needed.height());
        const double width = std::min(needed.width(), room);
        switch (row) {
        case Row::Label:
            out.label = {centred(width, y, needed.height()), m.labelFont, elided(look.label, m.labelFont, width)};
            break;
        case Row::Seats: {
            const double textWidth = std::max(0.0, std::min(m.seats.width(), width - m.gap - m.icon.width()));
            const double left = centre - width / 2;
            out.seats = ShapeTextPart{QRectF(left, y, textWidth, needed.height()), m.seatFont,
                                      elided(*look.seats, m.seatFont, textWidth)};
            out.seatIcon = ShapeTextPart{QRectF(left + textWidth + m.gap, y, m.icon.width(), needed.height()),
                                         m.iconFont, app_icons::glyph(icons::utensils)};
            break;
        }
        case Row::Box:
            out.leftToPay = ShapeTextPart{centred(width, y, needed.height()), m.boxFont,
                                          elided(*look.leftToPay, m.boxFont, std::max(0.0, width - 2 * m.padding))};
            break;
        }
        out.block = out.block.isNull() ? QRectF(centre - width / 2, y, width, needed.height())
                                       : out.block.united(centred(width, y, needed.height()));
        y += needed.height() + m.gap;
    }
    return out;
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

ShapeText layOutShapeText(const QString& type, QSizeF size, const floor_plan::ShapeLook& look)
{
    std::vector<Row> rows{Row::Label};
    if (look.seats)
        rows.push_back(Row::Seats);
    if (look.leftToPay)
        rows.push_back(Row::Box);

    // Smaller type first, all texts together, until the largest of them is at the smallest size.
    const int largest = std::max({look.labelPoints, look.seatPoints, look.leftToPay ? kBoxPoints : 0});
    const double smallest = std::min(1.0, double(kSmallestPoints) / std::max(largest, 1));
    for (double scale = 1.0; scale > smallest; scale -= kScaleStep) {
        const Measured m = measure(look, scale);
        if (fits(type, size, m, rows))
            return place(type, size, look, m, rows);
    }
    // Then fewer rows (the seats before the amount left to pay), then elided texts.
    const Measured m = measure(look, smallest);
    for (const Row dropped : {Row::Seats, Row::Box}) {
        if (blockHeight(m, rows) <= size.height() - 2 * kEdge)
            break;
        std::erase(rows, dropped);
    }
    return place(type, size, look, m, rows);
}

QSizeF labelBlockSize(const QString& type, QSizeF size, const floor_plan::ShapeLook& look)
{
    return layOutShapeText(type, size, look).block.size();
}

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

    const ShapeText text = layOutShapeText(type, size, look);
    painter.setPen(QColor::fromRgba(look.textColor));
    auto draw = [&painter](const ShapeTextPart& part) {
        painter.setFont(part.font);
        painter.drawText(part.rect, Qt::AlignCenter, part.text);
    };
    draw(text.label);
    if (text.seats)
        draw(*text.seats);
    if (text.seatIcon)
        draw(*text.seatIcon);
    if (text.leftToPay) {
        painter.fillRect(text.leftToPay->rect, theme::color(floor_plan_colors::leftToPay));
        painter.setFont(text.leftToPay->font);
        painter.setPen(Qt::white);
        painter.drawText(text.leftToPay->rect, Qt::AlignCenter, text.leftToPay->text);
    }
    painter.restore();
}

} // namespace floor_plan_ui
