#pragma once
// The four building blocks that show and change a room booking: the one-line slot card, the day slot
// picker, the players per customer category and the room attributes. The add-slot wizard, the
// slot-line and package-line editors, the package content, the room offers wizard and the phone
// line-editing sheet all put these together; each reports through its callbacks and the owner rewrites
// its line and rebuilds.

#include <QJsonObject>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>

// The booking's day, its start time (a tap calls `onTap`) and the slot's occupancy. `line` holds
// "booking.start", "room._id" and "slot"; `startIsUtc` says whether "booking.start" is read as an
// instant shown in the venue's zone (an order line) or as a plain local date-time (a picked slot).
class OrderRoomSlotDate : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlotDate(QJsonObject line, bool startIsUtc, std::function<void()> onTap, QWidget* parent = nullptr);
};

// A day header (previous and next day, date picker) over the day's slot grid. `booking` may be empty;
// its "start" gives the first day shown, its "slot" and "autoSelectSlot" re-select the booked slot.
class OrderRoomSlots : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlots(QJsonObject room, QJsonObject booking, std::function<void(QJsonObject slot)> onSelect,
                   QWidget* parent = nullptr);
};

// How many players of each customer category the booking has; `onChange` receives
// {"players": {category id: count}} with every category of the box, zeros included.
class OrderRoomSlotCustomerCategories : public QWidget
{
    Q_OBJECT
public:
    OrderRoomSlotCustomerCategories(QJsonObject room, QJsonObject line, int crossAxisCount,
                                    std::function<void(QJsonObject players)> onChange, QWidget* parent = nullptr);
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
};
