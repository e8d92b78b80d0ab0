#pragma once
// The game-master dialog: one tick row per member of the organisation, over a selection of its own
// that starts from the booking as the detail last loaded it. Only validate sends anything; "success"
// runs `onSaved` (the booked-event dialog then loads the booking again), a refusal shows the server's
// text alone in red and the dialog stays.

#include "ui/common/super_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>

class QLabel;

class BookingGameMasterDialog final : public SuperDialog
{
    Q_OBJECT
public:
    BookingGameMasterDialog(QJsonObject booking, QJsonArray members, std::function<void()> onSaved,
                            QWidget* parent = nullptr);

    const QStringList& selection() const { return m_selection; }

private:
    void save();

    QJsonObject m_booking;
    QStringList m_selection;
    std::function<void()> m_onSaved;
    QLabel* m_error = nullptr;
};
