#include "ui/common/badge.h"

#include "ui/common/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHeight = 18;
constexpr int kTextPixels = 11;
constexpr int kInset = 2;
} // namespace

Badge::Badge(QWidget* anchor) : QWidget(anchor)
{
    setObjectName(QStringLiteral("badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(theme::font(kTextPixels, QFont::Bold));
    anchor->installEventFilter(this);
    hide();
}

void Badge::set(const QString& text, Argb color)
{
    m_text = text;
    m_color = color;
    setAccessibleName(text);
    setVisible(isMarked());
    place();
    update();
}

QSize Badge::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    return {qMax(kHeight, textWidth + 10), kHeight};
}

bool Badge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QWidget::eventFilter(watched, event);
}

void Badge::place()
{
    const QWidget* anchor = parentWidget();
    const QSize size = sizeHint();
    resize(size);
    move(anchor->width() - size.width() - kInset, kInset);
    raise();
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(m_color));
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
