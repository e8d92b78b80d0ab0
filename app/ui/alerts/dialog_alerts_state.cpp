#include "ui/alerts/dialog_alerts_state.h"

DialogAlertsState::DialogAlertsState(EventsIcons alerts, QObject* parent) : QObject(parent), m_alerts(std::move(alerts))
{
    if (!m_alerts.icons.isEmpty())
        m_activeTab = m_alerts.icons.first().key;
}

void DialogAlertsState::setActiveTab(const QString& key)
{
    if (key == m_activeTab || !m_alerts.find(key))
        return;
    m_activeTab = key;
    Q_EMIT changed();
}

QJsonArray DialogAlertsState::getAlertsBooking() const
{
    const Alert* alert = m_alerts.find(m_activeTab);
    return alert ? alert->bookings : QJsonArray();
}
