#include "ui/orders/laid_out_texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>

#include <string_view>

namespace {

// The flags this drawing follows: where the text goes in its box, nothing more.
constexpr int kPlacing = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter;

// Texts drawText changes before laying them out (line breaks, tabs, length variants) are left to it.
bool plainLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator)
            return false;
    }
    return true;
}

// The resolution a font is laid out at on the device (a font set on a painter takes the device's
// vertical one). Asked once per text: a widget finds it through its screen.
int resolutionOf(const QPaintDevice* device) { return device ? device->logicalDpiY() : 0; }

} // namespace

size_t LaidOutTexts::KeyHash::operator()(const Key& key) const
{
    const std::hash<std::u16string_view> texts;
    const std::u16string_view text(QStringView(key.text).utf16(), size_t(key.text.size()));
    // The few fonts of a list are told apart by equality; size and weight spread them.
    const size_t font = size_t(key.font.pixelSize()) * 1009 + size_t(key.font.weight());
    return texts(text) ^ (font * 31) ^ (size_t(key.dpi) * 131);
}

const LaidOutTexts::Laid& LaidOutTexts::laid(const QFont& font, int dpi, Qt::LayoutDirection direction,
                                             const QString& text, const QPaintDevice* device)
{
    Key key{text, font, dpi, direction};
    auto it = m_layouts.find(key);
    if (it != m_layouts.end())
        return it->second;
    // A few screens of cells; a bound all the same.
    if (m_layouts.size() > 4096)
        m_layouts.clear();
    Laid laid;
    laid.layout = std::make_unique<QTextLayout>(text, font, const_cast<QPaintDevice*>(device));
    laid.layout->setCacheEnabled(true);
    // The painter's direction, as drawText gives it (an image's painter reads it from the text).
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    laid.layout->setTextOption(option);
    // One line as wide as drawText makes it when it does not wrap, placed as it places it.
    laid.layout->beginLayout();
    QTextLine line = laid.layout->createLine();
    constexpr qreal kUnwrappedWidth = 1 << 24; // the width drawText gives a line it does not wrap
    line.setLineWidth(kUnwrappedWidth);
    line.setPosition(QPointF(0, 0));
    laid.layout->endLayout();
    laid.height = line.ascent() + line.descent();
    laid.width = line.naturalTextWidth();
    return m_layouts.emplace(std::move(key), std::move(laid)).first->second;
}

void LaidOutTexts::draw(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if ((flags & ~kPlacing) != 0 || direction == Qt::RightToLeft || !plainLine(text)) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QFont& font = painter.font();
    const Laid& laid = this->laid(font, resolutionOf(painter.device()), direction, text, painter.device());
    const QRectF box(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = box.height() - laid.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (box.height() - laid.height) / 2;
    const QRectF bounds(box.x() + ((flags & Qt::AlignHCenter) ? (box.width() - laid.width) / 2 : 0), box.y() + yoff,
                        laid.width, laid.height);
    const QTextLine line = laid.layout->lineAt(0);
    const qreal xoff = (flags & Qt::AlignHCenter) ? (box.width() - line.horizontalAdvance()) / 2 : 0;
    // A text larger than its box is cut at the box's edges, as drawText cuts it.
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.x() + xoff, box.y() + yoff));
    if (clip)
        painter.restore();
}
