#include "ui/alerts/dialog_alerts.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "ui/alerts/alert_tile.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/booking_card_painter.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kShare = 0.7;

// The line between the two columns: 20 wide, 2 thick, from 30 below the top.
class ColumnDivider final : public QWidget
{
public:
    explicit ColumnDivider(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("alertsDivider"));
        setFixedWidth(20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(width() / 2 - 1, 30, 2, height() - 30), theme::color(tw_colors::grey600));
    }
};

QScrollArea* scrolling(QWidget* column, const QString& name)
{
    auto* area = ui::scrollArea(column, {.objectName = name, .horizontal = Qt::ScrollBarAlwaysOff, .touch = false});
    area->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    ui::touchScroll(area);
    return area;
}

QLabel* columnTitle(const QString& key)
{
    return ui::label(i18n(key), ui::TextRole::Title, {.alignment = Qt::AlignCenter, .pixelSize = 18});
}

SuperDialogOptions optionsFor(QWidget* content)
{
    return {.contentPadding = {10, 10, 10, 0},
            .size = DialogSize::share(kShare),
            .showTitle = false,
            .content = content,
            .showActions = false};
}

} // namespace

DialogAlerts::DialogAlerts(EventsIcons alerts, QWidget* parent)
    : DialogAlerts(new DialogAlertsState(std::move(alerts)), parent)
{}

DialogAlerts::DialogAlerts(DialogAlertsState* state, QWidget* parent)
    : SuperDialog(optionsFor(makeBody(state)), parent), m_state(state)
{
    setObjectName(QStringLiteral("dialogAlerts"));
    m_state->setParent(this);
    if (auto* close = findChild<QPushButton*>(QStringLiteral("alertsCloseButton")))
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* DialogAlerts::makeBody(DialogAlertsState* state)
{
    auto* content = new QWidget;
    QWidget* body = nullptr;
    if (state->alerts().alertCount() > 0) {
        auto* tiles = new QWidget;
        auto* tileColumn = new QVBoxLayout(tiles);
        tileColumn->setContentsMargins(0, 0, 0, 0);
        tileColumn->setSpacing(0);
        QList<AlertTile*> made;
        for (const Alert& alert : state->getAlertsIcons()) {
            auto* tile = new AlertTile(alert, tiles);
            tile->setActive(alert.key == state->activeTab());
            tileColumn->addWidget(tile);
            made.append(tile);
            QObject::connect(tile, &QAbstractButton::clicked, state,
                             [state, key = alert.key] { state->setActiveTab(key); });
        }
        tileColumn->addStretch(1);
        QScrollArea* tileArea = scrolling(tiles, QStringLiteral("alertTiles"));
        tileArea->setFixedWidth(AlertTile::kWidth + 8);

        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("alertBookings"));
        fillBookings(state, cards);
        QObject::connect(state, &DialogAlertsState::changed, cards, [state, cards, made] {
            for (AlertTile* tile : made)
                tile->setActive(tile->key() == state->activeTab());
            fillBookings(state, cards);
        });

        body = new QWidget;
        body->setLayout(ui::hbox({
            ui::vbox({columnTitle(QStringLiteral("planning.alerts")), ui::space(20), {tileArea, 1}}),
            new ColumnDivider,
            {ui::vbox({columnTitle(QStringLiteral("planning.booking_list")),
                       ui::space(20),
                       {scrolling(cards, QStringLiteral("alertBookingsArea")), 1}}),
             1},
        }));
    } else {
        body = ui::label(i18n(QStringLiteral("planning.no_alert")), ui::TextRole::Title,
                         {.objectName = QStringLiteral("noAlert"), .alignment = Qt::AlignCenter, .pixelSize = 18});
    }

    auto* close = new QPushButton(i18n(QStringLiteral("general.close")));
    close->setObjectName(QStringLiteral("alertsCloseButton"));
    close->setAutoDefault(false);
    close->setCursor(Qt::PointingHandCursor);
    ui::setRole(close, "grey900");
    content->setLayout(ui::vbox({{body, 1}, ui::hbox({ui::stretch(), close}, {.margins = {0, 10, 0, 10}})}));
    return content;
}

void DialogAlerts::fillBookings(DialogAlertsState* state, QWidget* column)
{
    // The list is made again for each alert chosen: a day's bookings of one alert are few.
    delete column->layout();
    qDeleteAll(column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 4, 0);
    list->setSpacing(10);
    for (const QJsonValue& booking : state->getAlertsBooking()) {
        auto* card = new BookingCard(booking.toObject(), false, column);
        const QString orderId = jsonToText(getIn(booking, u"order._id"));
        QObject::connect(card, &QAbstractButton::clicked, card,
                         [orderId] { fireAndForget(openBookingOrder(orderId), "booking card"); });
        list->addWidget(card);
    }
    list->addStretch(1);
}

QCoro::Task<void> presentDialogAlerts(EventsIcons alerts)
{
    auto* dialog = new DialogAlerts(std::move(alerts), hostWindow());
    co_await showDialog(dialog);
}
