#pragma once
// The alerts dialog's state: the alerts it was opened with and the alert whose bookings are listed.

#include "ui/alerts/events_icons.h"

#include <QObject>

class DialogAlertsState final : public QObject
{
    Q_OBJECT
public:
    // The first alert is the active one (none without alerts).
    explicit DialogAlertsState(EventsIcons alerts, QObject* parent = nullptr);

    const EventsIcons& alerts() const { return m_alerts; }
    const QString& activeTab() const { return m_activeTab; }
    // Makes the alert of `key` the active one; an unknown key or the active one changes nothing.
    void setActiveTab(const QString& key);

    // The alerts, in order, for the tiles.
    const QList<Alert>& getAlertsIcons() const { return m_alerts.icons; }
    // The bookings of the active alert.
    QJsonArray getAlertsBooking() const;

Q_SIGNALS:
    void changed();

private:
    EventsIcons m_alerts;
    QString m_activeTab;
};
