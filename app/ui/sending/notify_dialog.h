#pragma once
// Asking the server to send the customer what the order calls for (a confirmation per booking, its gift
// vouchers, ...): the same bullets for every order; "general.validate" closes and the domain posts it.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QString>

class DialogNotify final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogNotify(QWidget* parent = nullptr);

    static QCoro::Task<void> present();

private:
    QString m_orderId;
};
