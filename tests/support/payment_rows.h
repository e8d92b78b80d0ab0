#pragma once
// The payment list of a payment page, found and tapped as a cashier would: at the row's rect.

#include "ui/payment/payment_resume.h"

#include <QString>
#include <QTest>
#include <QWidget>

namespace testenv {

inline PaymentResume* paymentList(QWidget* page) { return page->findChild<PaymentResume*>("paymentResume"); }

// Taps the row of the payment `id`; false when the list or the row is not there.
inline bool tapPaymentRow(QWidget* page, const QString& id)
{
    PaymentResume* list = paymentList(page);
    const int row = list ? list->rowOf(id) : -1;
    if (row < 0)
        return false;
    const QRect rect = list->rowRect(row);
    if (!rect.isValid())
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

} // namespace testenv
