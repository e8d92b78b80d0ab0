#pragma once
// The slots that start in one step of the departures, room by room: a tile per room (the rooms the
// planning's filters hide included) holding a button per slot, its start and, unless private or
// booked, its occupancy. A tap hands the slot to the opener, which closes the dialog.

#include "domain/planning/planning_views_model.h"
#include "ui/common/super_dialog.h"

#include <QJsonArray>
#include <QJsonObject>

class DepartureAvailabilityDialog final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DepartureAvailabilityDialog(const QJsonArray& availabilities, QWidget* parent = nullptr);

    const QList<RoomSlots>& groups() const { return m_groups; }

Q_SIGNALS:
    void slotSelected(const QJsonObject& slot);

private:
    DepartureAvailabilityDialog(QList<RoomSlots> groups, QWidget* content, QWidget* parent);

    void build();

    QList<RoomSlots> m_groups;
    QWidget* m_content = nullptr;
    bool m_noneGiven = true;
};
