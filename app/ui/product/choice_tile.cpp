#include "ui/product/choice_tile.h"

#include "core/colors.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QTextOption>

namespace {
constexpr qreal kRadius = 8;
constexpr int kTextSize = 15;
constexpr int kMinTextSize = 9;
constexpr int kSubTextSize = 13;
constexpr int kBadgeSize = 10;
} // namespace

ChoiceTile::ChoiceTile(QString text, QWidget* parent) : TileButton(parent), m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(m_text);
}

void ChoiceTile::setLabel(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

void ChoiceTile::setSubText(const QString& text)
{
    if (text == m_subText)
        return;
    m_subText = text;
    update();
}

void ChoiceTile::setBadge(const QString& text)
{
    if (text == m_badge)
        return;
    m_badge = text;
    update();
}

void ChoiceTile::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

void ChoiceTile::setRatio(qreal ratio)
{
    m_ratio = ratio;
    updateGeometry();
}

int ChoiceTile::heightForWidth(int width) const { return qMax(36, qRound(width / m_ratio)); }

QSize ChoiceTile::sizeHint() const { return {120, heightForWidth(120)}; }

QSize ChoiceTile::minimumSizeHint() const { return {48, 36}; }

QRectF ChoiceTile::textBox() const
{
    QRectF box = QRectF(rect()).adjusted(8, 6, -8, -6);
    if (!m_subText.isEmpty())
        box.setBottom(box.top() + box.height() * 0.6);
    return box;
}

QFont ChoiceTile::textFont() const
{
    // The text shrinks until its lines fit the box, breaking between words only.
    return ui::fittingFont(m_text, textBox().size(), kTextSize, kMinTextSize, QFont::DemiBold);
}

void ChoiceTile::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Argb fill = m_chosen ? app_colors::primary : tw_colors::grey800;
    if (isDown())
        fill = m_chosen ? tw_colors::amber500 : tw_colors::grey700;
    painter.setBrush(theme::color(fill));
    const QRectF box(rect());
    painter.drawRoundedRect(box, kRadius, kRadius);

    painter.setPen(Qt::white);
    QTextOption centred(Qt::AlignCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    QRectF textBox = box.adjusted(8, 6, -8, -6);
    if (!m_subText.isEmpty()) {
        painter.setFont(theme::font(kSubTextSize));
        const QRectF sub = textBox.adjusted(0, textBox.height() * 0.6, 0, 0);
        painter.drawText(sub, m_subText, centred);
        textBox.setBottom(sub.top());
    }
    const QFont font = textFont();
    // Words are never cut, unless even the smallest size cannot hold the longest one.
    if (!ui::textFits(m_text, font, textBox.size()))
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setFont(font);
    painter.drawText(textBox, m_text, centred);

    if (!m_badge.isEmpty()) {
        const QFont badgeFont = theme::font(kBadgeSize, QFont::DemiBold);
        const QFontMetrics metrics(badgeFont);
        const int w = metrics.horizontalAdvance(m_badge) + 10;
        const QRectF badge(box.right() - w - 4, box.top() + 4, w, metrics.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(tw_colors::grey900));
        painter.drawRoundedRect(badge, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(badgeFont);
        painter.drawText(badge, Qt::AlignCenter, m_badge);
    }
    paintFocusMark(painter, kRadius);
}
