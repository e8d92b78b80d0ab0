#pragma once
// The dialog that tells whether a payment went through, half the window each way: the title, then a
// green check and the success text whatever message came with it, or a red warning triangle over the
// warning word and the message given; one close button. A tap outside does not close it.

#include "ui/common/super_dialog.h"

#include <QCoroTask>

class DialogPaymentStatus : public SuperDialog
{
    Q_OBJECT
public:
    DialogPaymentStatus(bool success, const QString& message, QWidget* parent = nullptr);

    bool success() const { return m_success; }

    // Opens the dialog over the app, waits until the user closes it, then closes every dialog still
    // open beneath it; the page under them stays.
    static QCoro::Task<void> present(bool success, QString message);

private:
    bool m_success;
};
