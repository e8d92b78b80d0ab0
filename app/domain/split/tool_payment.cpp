#include "domain/split/tool_payment.h"

#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/order_money.h"

using namespace Qt::StringLiterals;

qint64 boxCents(const QJsonValue& value) { return centsOf(value); }

QString freeAmountPrefill(const QString& amount)
{
    if (!amount.isEmpty())
        return amount;
    const qint64 left = shownOrderMoney().restToCharge();
    return left > 0 ? QString::number(left) : QString();
}

void attachPaidLines(QJsonObject& payment, const QJsonArray& paidLines)
{
    if (!paidLines.isEmpty())
        payment.insert(u"origin_paid_lines"_s, paidLines);
}

int paymentsWithoutPaidLines(const QJsonArray& list)
{
    int count = 0;
    for (const QJsonValue& payment : list)
        if (payment.toObject().value(u"origin_paid_lines"_s).toArray().isEmpty())
            ++count;
    return count;
}

bool isFailedPayment(const QJsonObject& payment) { return payment.value(u"status"_s) == QJsonValue(u"failed"_s); }
