#pragma once
// The booked-event dialog: the booking's detail over nearly the whole screen, without a title or a
// row of buttons. Its own close actions (the detail's close button, the sub-views' closes) close it
// and then fire PlanningDialogBookingClose, so the planning fetches its day again; Escape or a tap
// outside closes it without the event.
//
// phone::EventBookedDialog shows the read-only phone detail. large::EventBookedDialog switches its
// content by the modes of BookedDialogModes: the large detail in "slot", a sub-view otherwise.

#include "ui/common/super_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class BookedDialogModes;
class QVBoxLayout;

class EventBookedDialogBase : public SuperDialog
{
    Q_OBJECT
public:
    const QJsonObject& slotData() const { return m_slotData; }
    // The game-master dialog's selection, kept in this dialog's booking record ("game_master") for
    // its next opening.
    void setBookingGameMasters(const QStringList& ids);
    // Closes the dialog, then fires PlanningDialogBookingClose.
    void closeByAction();

protected:
    EventBookedDialogBase(QJsonObject slotData, QWidget* content, QWidget* parent);

private:
    QJsonObject m_slotData;
};

namespace phone {

class EventBookedDialog final : public EventBookedDialogBase
{
    Q_OBJECT
public:
    explicit EventBookedDialog(QJsonObject slotData, QWidget* parent = nullptr);
};

} // namespace phone

namespace large {

class EventBookedDialog final : public EventBookedDialogBase
{
    Q_OBJECT
public:
    explicit EventBookedDialog(QJsonObject slotData, QWidget* parent = nullptr);

    BookedDialogModes* modes() const { return m_modes; }
    // Builds the content of the current modes again (the game-master dialog's completion does it).
    void rebuild();
    // The booking as the detail last loaded it (empty before its first load): the sub-views start
    // from it, not from the planning's record.
    const QJsonObject& loadedBooking() const { return m_loadedBooking; }

private:
    QJsonObject m_loadedBooking;
    QWidget* m_holder = nullptr;
    QVBoxLayout* m_slot = nullptr;
    BookedDialogModes* m_modes = nullptr;
};

} // namespace large
