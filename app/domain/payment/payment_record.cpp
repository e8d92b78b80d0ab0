#include "domain/payment/payment_record.h"

#include "core/json_path.h"
#include "core/money.h"

namespace {

QString textOf(const QJsonValue& value) { return value.isString() || value.isDouble() ? jsonToText(value) : QString(); }

} // namespace

Payment::Payment(const QJsonObject& payment) : json(payment)
{
    // One pass over the keys: a look-up by key searches the record's keys one by one.
    for (auto it = payment.constBegin(); it != payment.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (key == u"_id")
            id = textOf(value);
        else if (key == u"mode")
            mode = textOf(value);
        else if (key == u"amount")
            cents = centsOf(value);
        else if (key == u"status")
            status = textOf(value);
        else if (key == u"provider")
            provider = textOf(value);
        else if (key == u"is_cardprint")
            imprint = flagOf(value, false);
        else if (key == u"is_cashback")
            cashback = flagOf(value, false);
        else if (key == u"balance")
            balance = value.toString();
        else if (key == u"locked")
            locked = flagOf(value, false);
    }
    if (balance.isEmpty())
        balance = QStringLiteral("credit");
    debit = balance == u"debit";
}
