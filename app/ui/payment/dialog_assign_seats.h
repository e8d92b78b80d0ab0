#pragma once
// The number of seats of an order: one key per number from 1 to the seats its tables offer, the
// current number marked. A tap picks the number and closes the dialog.

#include "ui/common/super_dialog.h"

#include <QCoroTask>

#include <optional>

class DialogAssignSeats : public SuperDialog
{
    Q_OBJECT
public:
    DialogAssignSeats(int maximum, int current, QWidget* parent = nullptr);

    std::optional<int> picked() const { return m_picked; }
    // Opens the dialog; the number picked, nothing when closed.
    static QCoro::Task<std::optional<int>> ask(int maximum, int current);

private:
    std::optional<int> m_picked;
};
