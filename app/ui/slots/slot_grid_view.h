#pragma once
// The day's slots of one room as painted time tiles (one view for the whole grid): slots with room
// show their occupancy, booked or disabled ones are striped, and a tap picks a slot. A striped slot
// is picked only after the alert listing the server's reasons is answered "add anyway". The owner
// does the automatic pick on its own list; this view only draws and reports taps.

#include "domain/slots/slot_grid.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class OrderRoomSlotsAvailability : public QWidget
{
    Q_OBJECT
public:
    explicit OrderRoomSlotsAvailability(int crossAxisCount, QWidget* parent = nullptr);

    void setSlots(const QJsonArray& slotList);
    // The slot outlined, by "slotId"; empty outlines none.
    void setSelectedSlotId(const QString& slotId);
    const QJsonArray& slotList() const { return m_slots; }
    const QList<SlotTile>& tiles() const { return m_tiles; }
    QRect tileRect(int index) const;
    // A tap on tile `index`, as the user would.
    void tapTile(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void slotPicked(const QJsonObject& slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF tile(int index, int width) const;
    int m_columns;
    QJsonArray m_slots;
    QList<SlotTile> m_tiles;
    QString m_selectedId;
};

// Why the slot cannot be booked, with "general.cancel" and "general.add_anyway".
class OrderRoomSlotsAvailabilityAlert : public SuperDialog
{
    Q_OBJECT
public:
    explicit OrderRoomSlotsAvailabilityAlert(const QStringList& details, QWidget* parent = nullptr);
    // Opens the alert; true when the user chose to add the slot anyway.
    static QCoro::Task<bool> ask(QStringList details);
};
