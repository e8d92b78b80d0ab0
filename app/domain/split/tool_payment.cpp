#include "domain/split/tool_payment.h"

#include "core/i18n.h"
#include "core/money.h"
#include "domain/payment/order_money.h"

#include <algorithm>

using namespace Qt::StringLiterals;

qint64 boxCents(const QJsonValue& value) { return centsOf(value); }

std::optional<ToolPayment> boundedToolPayment(qint64 amount, QJsonArray paidLines, const OrderMoney& basis)
{
    const qint64 bounded = std::min(amount, basis.restToCharge());
    if (bounded <= 0)
        return std::nullopt;
    return ToolPayment{bounded, std::move(paidLines), basis};
}

QString nothingToChargeReason(const OrderMoney& basis)
{
    if (basis.left > 0 && basis.pendingCard > 0)
        return pendingCardReason(basis);
    return i18n(u"payment.nothing_left_to_charge"_s);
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
