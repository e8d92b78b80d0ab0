#pragma once
// The planning screen's state and rules, layout-free: the shown day, the room (phone), the view and
// the premise and room selections (large), the flows switch, the filters panel, and every action the
// large bar calls. One `changed()`; `reloadCount()` goes up when the shown view must load again (a
// new day, room, selection or view, and refresh), never on a repaint or on the filters panel alone.

#include "core/device.h"
#include "domain/stores/bookings_model.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// What the model reads when it is made.
struct PlanningPageInputs
{
    QJsonArray premises;       // premisesBox "list"
    QJsonArray rooms;          // roomsBox "list"
    QJsonValue devicePremises; // devicesBox "device_premises": ids, or null
    QJsonValue defaultView;    // "posDefaultCalendarView"; null when absent
};
// The inputs from the boxes.
PlanningPageInputs planningInputsFromBoxes();

// The premise and room selection the large layout starts from: every listed premise and room
// unselected; then, for each device premise in order, that premise selected (also one the list does
// not hold, added after the listed ones) and every room of it; without device premises (null or
// empty), everything selected.
struct PlanningSelection
{
    StoreSelection premises;
    StoreSelection rooms;
};
PlanningSelection initialPlanningSelection(const QJsonArray& premises, const QJsonArray& rooms,
                                           const QJsonValue& devicePremises);

class PlanningPageModel : public QObject
{
    Q_OBJECT
public:
    PlanningPageModel(Layout layout, PlanningPageInputs inputs, QObject* parent = nullptr);

    Layout layout() const { return m_layout; }
    const QJsonArray& premises() const { return m_premises; }
    const QJsonArray& rooms() const { return m_rooms; }

    // The shown day: an instant (its Paris day is the one shown).
    const QDateTime& currentDate() const { return m_currentDate; }
    QDate shownDay() const;
    // The phone compares with the day the screen opened, the large layout with the present day.
    bool shownDayIsToday() const;

    // Phone: the room shown (an empty map without rooms) and its button's label.
    const QJsonObject& selectedRoom() const { return m_selectedRoom; }
    QString selectedRoomName() const;

    // Large: the view key as chosen, and the view shown ("calendar" for a key that names no view).
    const QString& selectedView() const { return m_selectedView; }
    QString shownView() const;
    const StoreSelection& selectedPremises() const { return m_selection.premises; }
    const StoreSelection& selectedRooms() const { return m_selection.rooms; }
    // At least one premise or room selected (the bar colours its filter button with it).
    bool hasActiveFilters() const;
    bool onlyAvailableFlow() const { return m_onlyAvailableFlow; }
    bool filtersOpen() const { return m_filtersOpen; }

    int reloadCount() const { return m_reloadCount; }

    // Day steps move the calendar day in Paris (a day is not always 86,400 seconds).
    void previousDay();
    void nextDay();
    // A picked day, at 00:00 in Paris.
    void pickDay(QDate day);
    void today();
    void setRoom(const QJsonObject& room);
    void setView(const QString& key);
    // "premises" or "rooms": every listed one set to `value`; any other type does nothing.
    void actionFilters(const QString& type, bool value);
    // A chip's tap: its stored value inverted, whatever the chip shows.
    void toggleChip(const QString& type, const QString& id);
    void setOnlyAvailableFlow(bool on);
    void setFiltersOpen(bool open);
    void refresh();

    // The listing's query: "start" and "end" the shown day ("yyyy-MM-dd"), the selected "premises"
    // and "rooms" in order.
    QJsonObject listingQuery() const;
    // GET "/bookings/listing-cards-pdf" as bytes; nothing when it failed (already reported).
    QCoro::Task<std::optional<QByteArray>> loadListing() const;

Q_SIGNALS:
    void changed();

private:
    void setDay(const QDateTime& day);
    void reload();

    Layout m_layout;
    QJsonArray m_premises;
    QJsonArray m_rooms;
    QDateTime m_currentDate;
    QDateTime m_openedAt;
    QJsonObject m_selectedRoom;
    QString m_selectedView = QStringLiteral("calendar");
    PlanningSelection m_selection;
    bool m_onlyAvailableFlow = false;
    bool m_filtersOpen = false;
    int m_reloadCount = 0;
};
