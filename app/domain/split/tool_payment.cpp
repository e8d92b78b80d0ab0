#include "domain/split/tool_payment.h"

#include "core/i18n.h"
#include "core/money.h"
#include "domain/payment/order_money.h"

#include <algorithm>

using namespace Qt::StringLiterals;

qint64 boxCents(const QJsonValue& value) { return centsOf(value); }

std::optional<ToolPayment> toolPayment(qint64 amount, QJsonArray paidLines, const OrderMoney& basis)
{
    if (amount <= 0 || !toolRefusal(amount, basis).isEmpty())
        return std::nullopt;
    return ToolPayment{amount, std::move(paidLines), basis};
}

QString toolRefusal(qint64 amount, const OrderMoney& basis) { return chargeRefusal(basis, amount); }

HandOverFollow followHandOver(std::optional<ToolPayment>& handed, const OrderMoney& now)
{
    if (!handed || !handed->basis || *handed->basis == now)
        return {};
    const qint64 rest = now.restToCharge();
    if (rest <= 0) {
        handed.reset();
        return {HandOverFollow::Kind::Withdrawn, nothingToChargeReason(now)};
    }
    const qint64 computed = handed->amount;
    handed->amount = std::min(computed, rest);
    handed->basis = now;
    if (handed->amount == computed)
        return {HandOverFollow::Kind::Moved, QString()};
    return {HandOverFollow::Kind::Moved,
            i18n(u"payment.tool_amount_brought_down"_s,
                 {{u"from"_s, formatCents(computed)}, {u"to"_s, formatCents(handed->amount)}})};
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
