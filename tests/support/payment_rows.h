#pragma once
// The payment list of a payment page, found and tapped as a cashier would: at the row's rect; and the
// payment records it lists.

#include "core/money.h"
#include "ui/payment/payment_resume.h"

#include <QJsonObject>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testenv {

// A payment as the order's payment list holds it: a captured credit of `cents`, `extra` added or replacing
// (a "status", a "balance", marks).
inline QJsonObject paymentRecord(const char* id, const char* mode, qint64 cents, const QJsonObject& extra = {})
{
    QJsonObject p{{"_id", id},
                  {"mode", mode},
                  {"status", "captured"},
                  {"balance", "credit"},
                  {"amount", cents},
                  {"amount_formatted", formatCents(cents)},
                  {"date", "2026-12-14T09:30:00.000Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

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
