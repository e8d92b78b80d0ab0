#include "domain/payment/shown_money.h"

#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/refunds.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The server's own text of a figure read in whole cents; the figure formatted when there is none.
QString figureText(const QJsonValue& amount, const QJsonValue& formatted)
{
    const std::optional<qint64> cents = wholeCentsOf(amount);
    if (cents && formatted.isString() && !formatted.toString().trimmed().isEmpty())
        return formatted.toString();
    return formatCentsOrDash(cents);
}

} // namespace

std::optional<OrderMoney> readableShownMoney()
{
    const QJsonObject boxes{{u"leftToPay"_s, paymentBox().get(u"leftToPay"_s)},
                            {u"payments"_s, paymentBox().get(u"list"_s)},
                            {u"coupons"_s, orderBox().get(u"coupons"_s)}};
    if (!moneyReadable(boxes))
        return std::nullopt;
    return shownOrderMoney();
}

std::optional<qint64> shownLeftToPay()
{
    const std::optional<OrderMoney> money = readableShownMoney();
    if (!money)
        return std::nullopt;
    return leftToPayShown(money->left, money->excessLeft());
}

std::optional<qint64> shownAlreadyPaid()
{
    const std::optional<qint64> paid = wholeCentsOf(paymentBox().get(u"alreadyPaid"_s));
    if (!paid)
        return std::nullopt;
    return std::max<qint64>(0, *paid);
}

QString paymentAmountText(const QJsonObject& payment)
{
    return figureText(payment.value(u"amount"_s), payment.value(u"amount_formatted"_s));
}

QString orderTotalText(const QJsonObject& order)
{
    if (order.isEmpty())
        return formatCents(0);
    return figureText(order.value(u"amount_charged"_s), order.value(u"amount_charged_formatted"_s));
}
