#pragma once
// The game-master dialog: one tick row per member of the organisation over the selection of the
// booked-event dialog's booking record ("game_master" of its opening map). Every tick goes back to
// that record at once through `onTicked`, saved or not, so the next opening from the same booked-event
// dialog shows the last selection. Only validate sends anything; "success" runs `onSaved` (the
// booked-event dialog then loads the booking again); a refusal shows the server's text alone in the red
// banner and the dialog stays.

#include "ui/common/super_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>

class BookingGameMasterDialog final : public SuperDialog
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void()> onSaved;                    // the server took the selection
        std::function<void(const QStringList&)> onTicked; // the selection after each tick or untick
    };

    // `openingMap` is the booked-event dialog's ("booking", "startTime").
    BookingGameMasterDialog(QJsonObject openingMap, QJsonArray members, Callbacks callbacks, QWidget* parent = nullptr);

    const QStringList& selection() const { return m_selection; }

private:
    void save();

    QString m_bookingId;
    QStringList m_selection;
    Callbacks m_callbacks;
};
