#include "ui/alerts/alerts_button.h"

#include "core/i18n.h"
#include "core/task.h"
#include "ui/alerts/dialog_alerts.h"
#include "ui/common/badge.h"
#include "ui/common/label.h"
#include "ui/common/theme.h"

AlertsButton::AlertsButton(QDate day, StoreSelection premises, StoreSelection rooms, QWidget* parent)
    : QPushButton(i18n(QStringLiteral("planning.alerts")), parent), m_day(day), m_premises(std::move(premises)),
      m_rooms(std::move(rooms))
{
    setObjectName(QStringLiteral("alertsButton"));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(15));
    ui::setRole(this, "grey800");
    m_badge = new Badge(this);
    connect(this, &QPushButton::clicked, this, &AlertsButton::openDialog);
    loadAlerts();
}

void AlertsButton::setDay(QDate day)
{
    m_day = day;
    loadAlerts();
}

void AlertsButton::setPremises(StoreSelection premises)
{
    m_premises = std::move(premises);
    loadAlerts();
}

void AlertsButton::setRooms(StoreSelection rooms)
{
    m_rooms = std::move(rooms);
    loadAlerts();
}

void AlertsButton::setFilters(QDate day, StoreSelection premises, StoreSelection rooms)
{
    m_day = day;
    m_premises = std::move(premises);
    m_rooms = std::move(rooms);
    loadAlerts();
}

void AlertsButton::loadAlerts()
{
    const LoadTag::Tag tag = m_loadTag.next();
    m_loaded = false;
    m_loading = true;
    setEnabled(false);
    runFor(
        this, loadBookingListing(m_day, m_premises, m_rooms),
        [this, tag](const std::optional<QJsonArray>& bookings) {
            if (bookings) {
                apply(tag, *bookings);
            } else if (m_loadTag.isCurrent(tag)) {
                // Reported once by the client. The alerts of the last answer stay (none is not "no
                // alert"); without one the button stays off.
                m_loading = false;
                m_loaded = m_answered;
                setEnabled(m_loaded);
            }
        },
        "alerts listing");
}

void AlertsButton::apply(quint64 tag, const QJsonArray& bookings)
{
    if (!m_loadTag.isCurrent(tag))
        return;
    m_alerts = generateEventsIcons(bookings);
    m_loaded = true;
    m_answered = true;
    m_loading = false;
    setEnabled(true);
    const int count = m_alerts.alertCount();
    if (count > 0)
        m_badge->set(QString::number(count), app_colors::primary);
    else
        m_badge->clear();
    Q_EMIT loaded();
}

void AlertsButton::openDialog()
{
    if (!m_loaded)
        return;
    fireAndForget(presentDialogAlerts(m_alerts), "alerts dialog");
}
