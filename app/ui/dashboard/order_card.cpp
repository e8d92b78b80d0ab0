#include "ui/dashboard/order_card.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "domain/lookups.h"
#include "domain/planning/booking_record.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSmall = 13;
constexpr int kText = 15;
constexpr int kRowGap = 3;

int lineHeight(int pixelSize) { return QFontMetrics(theme::font(pixelSize)).height(); }

} // namespace

OrderCardContent orderCardContent(const QJsonObject& order, const OrderCardOptions& options, const QDateTime& now)
{
    OrderCardContent c;
    const std::optional<QDateTime> played = instantOf(getIn(order, u"play_date", QJsonValue()));
    if (options.showPlayDate && played) {
        c.playDay = formatSkeleton(*played, u"MMMMEEEEd");
        c.playTime = played->toTimeZone(parisZone()).toString(u"HH:mm"_s);
    }
    c.posObservations = getInString(order, u"pos_observations");
    c.name = jsonToText(getIn(order, QStringList{u"customer"_s, u"user"_s, u"name"_s, u"full"_s}, u""_s));
    if (options.showPaymentState) {
        const qint64 missing = centsOf(getIn(order, u"missingPayment", QJsonValue()), 0);
        if (missing > 0) {
            c.state = formatCents(missing);
            c.stateColor = theme::kErrorRed;
        } else {
            c.state = i18n(u"order.status.completed"_s);
            c.stateColor = tw_colors::green400;
        }
    } else if (const std::optional<QDateTime> created = instantOf(getIn(order, u"created_on", QJsonValue()))) {
        c.state = convertToAgo(*created, now);
        c.stateColor = app_colors::whiteOpacity75;
    }
    c.tags = getIn(order, u"customer.tags", QJsonArray()).toArray();
    const qint64 players = bookingPlayers(getIn(order, u"room_players", QJsonValue()));
    if (players > 0) {
        // Without a readable play date only this row goes; the others stay.
        if (played)
            c.origin = i18n(u"order.resume_order_date"_s,
                            {{u"date"_s, formatSkeleton(*played, u"MMMEd") + u' ' + formatSkeleton(*played, u"jm")},
                             {u"players"_s, QString::number(players)}});
    } else {
        c.origin = i18n(u"order.origin_shop"_s);
    }
    const qint64 charged = centsOf(getIn(order, u"amount_charged", QJsonValue()), 0);
    c.amount = formatCents(charged) + u" - "_s
               + i18nPlural(u"order.number_product"_s, countOf(getIn(order, u"totalLines", QJsonValue()), 0));
    c.comment = getInBool(order, u"has_comment");
    c.observations = getInString(order, u"observations");
    return c;
}

int orderCardHeight(const OrderCardContent& c, const OrderCardOptions& options)
{
    int height = 2 * options.insets;
    const auto add = [&height](int pixels) { height += pixels + kRowGap; };
    if (!c.playDay.isEmpty())
        add(lineHeight(kText) + 4);
    if (!c.posObservations.isEmpty())
        add(lineHeight(kSmall));
    add(lineHeight(kText));
    if (!c.tags.isEmpty())
        add(20);
    if (!c.origin.isEmpty())
        add(lineHeight(kSmall));
    add(lineHeight(kSmall));
    if (!c.observations.isEmpty())
        add(lineHeight(kSmall));
    return height;
}

void paintOrderCard(QPainter& painter, const QRect& rect, const OrderCardContent& c, const OrderCardOptions& options)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (options.background) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect), 6, 6);
        painter.fillPath(box, theme::color(*options.background));
    }
    painter.setClipRect(rect);
    QRect area = rect.adjusted(options.insets + 4, options.insets + 2, -options.insets - 4, -options.insets);
    int y = area.top();
    const auto textRow = [&](const QString& left, int size, Argb color, const QString& right = {},
                             Argb rightColor = app_colors::white, QFont::Weight weight = QFont::Normal) {
        const QFont font = theme::font(size, weight);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const QRect line(area.left(), y, area.width(), metrics.height());
        int rightWidth = 0;
        if (!right.isEmpty()) {
            rightWidth = metrics.horizontalAdvance(right) + 8;
            painter.setPen(theme::color(rightColor));
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
        }
        painter.setPen(theme::color(color));
        painter.drawText(line.adjusted(0, 0, -rightWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(left, Qt::ElideRight, line.width() - rightWidth));
        y += metrics.height() + kRowGap;
    };
    if (!c.playDay.isEmpty()) {
        textRow(c.playDay, kText, app_colors::white, c.playTime, app_colors::white, QFont::DemiBold);
        y += 4;
    }
    if (!c.posObservations.isEmpty())
        textRow(c.posObservations, kSmall, app_colors::primary);
    textRow(c.name, kText, app_colors::white, c.state, c.stateColor, QFont::DemiBold);
    if (!c.tags.isEmpty()) {
        int x = area.left();
        painter.setFont(theme::font(12));
        for (const QJsonValue& key : c.tags) {
            const QJsonValue tag = getTag(key);
            if (!tag.isObject())
                continue;
            const QString name = getInString(tag, u"name");
            const int width = QFontMetrics(painter.font()).horizontalAdvance(name) + 10;
            QPainterPath chip;
            chip.addRoundedRect(QRectF(x, y, width, 18), 3, 3);
            painter.fillPath(chip, theme::color(convertToColorFromHex(getInString(tag, u"color"))));
            painter.setPen(Qt::white);
            painter.drawText(QRect(x, y, width, 18), Qt::AlignCenter, name);
            x += width + 5;
        }
        y += 20 + kRowGap;
    }
    if (!c.origin.isEmpty())
        textRow(c.origin, kSmall, app_colors::whiteOpacity75);
    {
        const QFont font = theme::font(kSmall);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QFontMetrics metrics(font);
        painter.drawText(QRect(area.left(), y, area.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         c.amount);
        if (c.comment) {
            painter.setFont(theme::iconFont(11));
            painter.setPen(theme::color(app_colors::primary));
            painter.drawText(QRect(area.left() + metrics.horizontalAdvance(c.amount) + 6, y, 16, metrics.height()),
                             Qt::AlignCenter, app_icons::glyph(icons::comment));
        }
        y += metrics.height() + kRowGap;
    }
    if (!c.observations.isEmpty())
        textRow(c.observations, kSmall, app_colors::primary);
}

OrderCard::OrderCard(QJsonObject order, OrderCardOptions options, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_options(options),
      m_content(orderCardContent(m_order, m_options, appclock::now()))
{
    setObjectName(u"orderCard"_s);
}

QSize OrderCard::sizeHint() const { return {260, orderCardHeight(m_content, m_options)}; }

void OrderCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintOrderCard(painter, rect(), m_content, m_options);
}

OrderCardDelegate::OrderCardDelegate(OrderCardOptions options, QObject* parent)
    : PaintedRowDelegate(parent, {260, 96}), m_options(options)
{}

void OrderCardDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const OrderCardContent content = orderCardContent(record(index), m_options, appclock::now());
    paintOrderCard(painter, option.rect.adjusted(0, 0, 0, -1), content, m_options);
    painter.setClipping(false);
    painter.setPen(theme::color(tw_colors::grey700));
    painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}
