#pragma once
// The planning bar's alerts button: loads the day's bookings of the selected premises and rooms,
// shows how many carry an alert in its badge, and opens the alerts dialog.

#include "core/load_tag.h"
#include "domain/stores/bookings_model.h"
#include "ui/alerts/events_icons.h"

#include <QDate>
#include <QPushButton>

class Badge;

class AlertsButton final : public QPushButton
{
    Q_OBJECT
public:
    // Starts loading at once.
    AlertsButton(QDate day, StoreSelection premises, StoreSelection rooms, QWidget* parent = nullptr);

    // Each change loads again; an answer to an earlier load is dropped.
    void setDay(QDate day);
    void setPremises(StoreSelection premises);
    void setRooms(StoreSelection rooms);
    // All three at once, with one load.
    void setFilters(QDate day, StoreSelection premises, StoreSelection rooms);

    // Starts a new load; the button does nothing until its answer is in.
    void loadAlerts();
    static EventsIcons generateEventsIcons(const QJsonArray& bookings) { return ::generateEventsIcons(bookings); }

    bool isLoaded() const { return m_loaded; }
    // A load is under way.
    bool loading() const { return m_loading; }
    const EventsIcons& alerts() const { return m_alerts; }
    Badge* badge() const { return m_badge; }

Q_SIGNALS:
    // A load's answer was applied.
    void loaded();

private:
    void apply(quint64 tag, const QJsonArray& bookings);
    void openDialog();

    QDate m_day;
    StoreSelection m_premises;
    StoreSelection m_rooms;
    EventsIcons m_alerts;
    Badge* m_badge;
    LoadTag m_loadTag;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_answered = false; // an answer was applied once
};
