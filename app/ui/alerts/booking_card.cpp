#include "ui/alerts/booking_card.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace {

constexpr int kStripe = 6;
constexpr qreal kRadius = 6;

QString timeOf(const QJsonValue& text)
{
    try {
        return formatSkeleton(parseToUTC(jsonToText(text)), u"Hm");
    } catch (const std::invalid_argument&) {
        return QString();
    }
}

} // namespace

BookingCard::BookingCard(QJsonObject booking, QWidget* parent) : TileButton(parent), m_booking(std::move(booking))
{
    setObjectName(QStringLiteral("bookingCard_") + jsonToText(getIn(m_booking, u"_id")));
    const QString room = jsonToText(getIn(m_booking, u"room.name"));
    const QString times = timeOf(getIn(m_booking, u"start")) + QStringLiteral(" – ") + timeOf(getIn(m_booking, u"end"));
    const QString customer = jsonToText(getIn(m_booking, u"customer.user.name.full"));
    const qint64 players = qint64(getInNumber(m_booking, u"room_players", 0));

    auto* roomLabel = ui::label(room, ui::TextRole::Title,
                                {.objectName = QStringLiteral("cardRoom"), .pixelSize = 16, .weight = QFont::DemiBold});
    auto* timesLabel = ui::label(times, ui::TextRole::Muted, {.objectName = QStringLiteral("cardTimes")});
    auto* customerLabel = ui::label(customer, ui::TextRole::Body, {.objectName = QStringLiteral("cardCustomer")});
    auto* playersLabel = ui::label(i18nPlural(QStringLiteral("planning.players"), players), ui::TextRole::Muted,
                                   {.objectName = QStringLiteral("cardPlayers")});
    for (QLabel* label : {roomLabel, timesLabel, customerLabel, playersLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(room + u' ' + times + u' ' + customer);

    setLayout(ui::vbox({roomLabel, timesLabel, customerLabel, playersLabel},
                       {.margins = {kStripe + 12, 10, 12, 10}, .spacing = 2}));
    // One fact a line, wrapped: a narrow column (a phone's dialog) makes the card taller, never cut.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void BookingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, theme::color(isDown() ? tw_colors::grey700 : tw_colors::grey800));
    // The room's colour along the left edge, as the planning marks its rooms.
    painter.save();
    painter.setClipPath(box);
    painter.fillRect(QRect(0, 0, kStripe, height()),
                     theme::color(convertToColorFromHex(jsonToText(getIn(m_booking, u"room.color")))));
    painter.restore();
    paintFocusMark(painter, kRadius);
}
