#pragma once
// The four building blocks that show and change a room booking: the one-line slot card, the day slot
// picker, the players per customer category and the room attributes. The add-slot wizard, the
// slot-line and package-line editors, the package content, the room offers wizard and the phone
// line-editing sheet all put these together; each reports through its callbacks and the owner rewrites
// its line and rebuilds.

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>

class ChoiceTile;
class DaySlotsLoader;
class Loader;
class OrderRoomSlotsAvailability;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QuantitySelector;

// The booking's day, its start time (a tap calls `onTap`) and the slot's occupancy. `line` holds
// "booking.start", "room._id" and "slot"; `startIsUtc` says whether "booking.start" is read as an
// instant shown in the venue's zone (an order line) or as a plain local date-time (a picked slot).
class OrderRoomSlotDate : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlotDate(QJsonObject line, bool startIsUtc, std::function<void()> onTap, QWidget* parent = nullptr);

    QDateTime dateSelected() const { return m_date; }
    DaySlotsLoader* loader() const { return m_loader; }
    // The slot of the line among the day's slots (empty until loaded, or when none matches).
    QJsonObject slot() const;
    QString occupancy() const;

private:
    void onLoaded();
    QJsonObject m_line;
    QDateTime m_date;
    std::function<void()> m_onTap;
    DaySlotsLoader* m_loader = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_occupancy = nullptr;
};

// A day header (previous and next day, date picker) over the day's slot grid. `booking` may be empty;
// its "start" gives the first day shown, its "slot" and "autoSelectSlot" re-select the booked slot.
class OrderRoomSlots : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlots(QJsonObject room, QJsonObject booking, std::function<void(QJsonObject slot)> onSelect,
                   QWidget* parent = nullptr);

    QDateTime dateSelected() const { return m_date; }
    DaySlotsLoader* loader() const { return m_loader; }
    OrderRoomSlotsAvailability* grid() const { return m_grid; }
    // "next" or "previous": one calendar day (the wall-clock time kept), then that day's slots.
    void changeDateSelected(bool next);
    void setDateSelected(QDate day);

private:
    void load();
    void onLoaded();
    QJsonObject m_room;
    QJsonObject m_booking;
    std::function<void(QJsonObject)> m_onSelect;
    QDateTime m_date;
    QDate m_created;
    bool m_reselected = false;
    DaySlotsLoader* m_loader = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_dateButton = nullptr;
    OrderRoomSlotsAvailability* m_grid = nullptr;
};

// How many players of each customer category the booking has; `onChange` receives
// {"players": {category id: count}} with every category of the box, zeros included.
class OrderRoomSlotCustomerCategories : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlotCustomerCategories(QJsonObject room, QJsonObject line, int crossAxisCount,
                                    std::function<void(QJsonObject players)> onChange, QWidget* parent = nullptr);

    // The owner's line changed: the counts are read again from its "booking.players_category".
    void setLine(const QJsonObject& line);
    // The categories offered, lightest first, and their selectors in the same order.
    const QJsonArray& offered() const { return m_offered; }
    const QList<QuantitySelector*>& selectors() const { return m_selectors; }

private:
    QJsonArray m_offered;
    QList<QuantitySelector*> m_selectors;
    QJsonArray m_playersCategory;
    std::function<void(QJsonObject)> m_onChange;
};

// The room's attributes: a value grid per choice attribute, a text field per free-text one.
// `onValueTap` receives the value record and whether it was selected before the tap; `onText` the
// attribute id and the field's text when the field loses the focus.
class OrderRoomAttributes : public QWidget
{
    Q_OBJECT
public:
    OrderRoomAttributes(QJsonObject line, QJsonObject room,
                        std::function<void(QJsonObject value, bool wasSelected)> onValueTap,
                        std::function<void(QString attributeId, QString text)> onText, int crossAxisCount = 3,
                        QMargins padding = QMargins(50, 0, 50, 0), QWidget* parent = nullptr);

    // The owner's line changed: tiles and fields show its answers; a field being typed in is left alone.
    void setLine(const QJsonObject& line);
    bool hasAttribute(const QString& attributeId, const QString& valueId) const;
    QString getBookingAttributeValue(const QString& attributeId) const;
    ChoiceTile* valueTile(const QString& valueId) const;
    QLineEdit* textField(const QString& attributeId) const;

private:
    struct ValueTile
    {
        QJsonObject value;
        ChoiceTile* tile;
    };
    QJsonObject m_line;
    QList<ValueTile> m_tiles;
    QList<QPair<QString, QLineEdit*>> m_fields;
};
