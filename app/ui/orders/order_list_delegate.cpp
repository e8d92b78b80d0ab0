#include "ui/orders/order_list_delegate.h"

#include "core/colors.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/orders/order_list_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor roleColor(const QModelIndex& index, int role, Argb fallback)
{
    const QVariant value = index.data(role);
    return theme::color(value.isValid() ? value.value<Argb>() : fallback);
}

} // namespace

OrderListDelegate::OrderListDelegate(bool large, QObject* parent)
    : PaintedRowDelegate(parent, {80, large ? 52 : 56}), m_large(large)
{}

const OrderListDelegate::StatusBadge& OrderListDelegate::statusBadge(const QString& text, int width,
                                                                     const QPaintDevice* device) const
{
    const int dpi = device ? device->logicalDpiX() : 0;
    const QString key =
        theme::fontFamily() + u'\x1f' + QString::number(width) + u'\x1f' + QString::number(dpi) + u'\x1f' + text;
    auto it = m_statusBadges.constFind(key);
    if (it == m_statusBadges.constEnd()) {
        // A few statuses and widths in a session; a bound all the same.
        if (m_statusBadges.size() > 256)
            m_statusBadges.clear();
        StatusBadge badge{ui::fittingFont(text, QSizeF(width, 22), 12, 8, QFont::Medium)};
        badge.advance = (device ? QFontMetrics(badge.font, device) : QFontMetrics(badge.font)).horizontalAdvance(text);
        it = m_statusBadges.insert(key, badge);
    }
    return *it;
}

size_t OrderListDelegate::ElideKeyHash::operator()(const ElideKey& key) const
{
    const std::hash<std::u16string_view> texts;
    const auto view = [](const QString& text) {
        return std::u16string_view(QStringView(text).utf16(), size_t(text.size()));
    };
    // The text and the width tell the cells apart; the few fonts of a list are told apart by equality.
    const size_t size = size_t(key.font.pixelSize()) * 1009 + size_t(key.font.weight());
    return texts(view(key.text)) ^ (size * 31) ^ (std::hash<int>()(key.width) * 131);
}

QString OrderListDelegate::elided(const QFont& font, const QString& text, int width) const
{
    ElideKey key{text, font, width};
    auto it = m_elided.find(key);
    if (it == m_elided.end()) {
        // The cells of a few screens of orders; a bound all the same.
        if (m_elided.size() > 4096)
            m_elided.clear();
        it = m_elided.emplace(std::move(key), QFontMetrics(font).elidedText(text, Qt::ElideRight, width)).first;
    }
    return it->second;
}

void OrderListDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const Argb stripe = index.data(OrderListModel::StripeRole).value<Argb>();
    if (qAlpha(stripe) != 0)
        painter.fillRect(cell, theme::color(stripe));
    // The line under the row, filled as a one-pixel band: the same pixels as a pen's line, without
    // the line drawer's setup and per-pixel stroking for every cell.
    painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), theme::color(tw_colors::grey700));
    if (option.state & QStyle::State_HasFocus) {
        painter.setPen(QPen(theme::color(app_colors::whiteOpacity50), 1, Qt::DashLine));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }

    const QString column = index.data(OrderListModel::ColumnNameRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QColor foreground = roleColor(index, Qt::ForegroundRole, app_colors::white);
    const QRect inner = cell.adjusted(6, 2, -6, -2);
    const int small = m_large ? 14 : 12;

    if (column == u"reference") {
        QFont font = theme::font(m_large ? 16 : 13, QFont::Bold);
        font.setFamilies({QStringLiteral("SanFrancisco"), theme::fontFamily()});
        painter.setFont(font);
        painter.setPen(foreground);
        const bool locked = index.data(OrderListModel::LockedRole).toBool();
        if (!locked) {
            m_texts.draw(painter, inner, Qt::AlignCenter, text);
        } else if (m_large) {
            const int textWidth = painter.fontMetrics().horizontalAdvance(text);
            const int total = textWidth + 6 + 16;
            QRect textRect(inner.center().x() - total / 2, inner.top(), textWidth, inner.height());
            m_texts.draw(painter, textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
            painter.setFont(theme::iconFont(14));
            m_texts.draw(painter, QRect(textRect.right() + 6, inner.top(), 16, inner.height()), Qt::AlignCenter,
                         app_icons::glyph(icons::lock));
        } else {
            QRect top = inner;
            top.setBottom(inner.center().y());
            m_texts.draw(painter, top, Qt::AlignHCenter | Qt::AlignBottom, text);
            painter.setFont(theme::iconFont(11));
            QRect bottom = inner;
            bottom.setTop(inner.center().y() + 2);
            m_texts.draw(painter, bottom, Qt::AlignHCenter | Qt::AlignTop, app_icons::glyph(icons::lock));
        }
    } else if (column == u"customer") {
        const QString firstLine = index.data(OrderListModel::FirstLineRole).toString();
        const QFont font = theme::font(small);
        painter.setFont(font);
        if (firstLine.isEmpty()) {
            painter.setPen(theme::color(app_colors::white));
            m_texts.draw(painter, inner, Qt::AlignLeft | Qt::AlignVCenter, elided(font, text, inner.width()));
        } else {
            const int lineHeight = painter.fontMetrics().height();
            QRect first(inner.left(), inner.center().y() - lineHeight, inner.width(), lineHeight);
            QRect second(inner.left(), inner.center().y(), inner.width(), lineHeight);
            painter.setPen(theme::color(app_colors::primary));
            m_texts.draw(painter, first, Qt::AlignLeft | Qt::AlignVCenter, elided(font, firstLine, inner.width()));
            painter.setPen(theme::color(app_colors::white));
            m_texts.draw(painter, second, Qt::AlignLeft | Qt::AlignVCenter, elided(font, text, inner.width()));
        }
    } else if (column == u"status") {
        // The badge's word shrinks to the column rather than lose its end ("Terminée", not "Termin…").
        const StatusBadge& look = statusBadge(text, inner.width() - 12, painter.device());
        const QFont& font = look.font;
        painter.setFont(font);
        const int width = std::min(inner.width(), look.advance + 16);
        const QRect badge(inner.center().x() - width / 2, inner.center().y() - 12, width, 24);
        QPainterPath path;
        path.addRoundedRect(badge, 3, 3);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, roleColor(index, OrderListModel::BadgeColorRole, order_status_colors::other));
        painter.setPen(foreground);
        m_texts.draw(painter, badge, Qt::AlignCenter, elided(font, text, badge.width() - 4));
    } else {
        const QFont font = theme::font(small);
        painter.setFont(font);
        painter.setPen(foreground);
        m_texts.draw(painter, inner, Qt::AlignCenter, elided(font, text, inner.width()));
    }
}
