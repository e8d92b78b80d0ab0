#pragma once
// The dialog that tells whether a card or gateway payment went through: a title, a success or
// failure mark with the message, and a close button. A tap outside does not close it.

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
