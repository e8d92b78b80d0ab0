#pragma once
// A typed view of one payment record of the current order (the payment box's "list", an answer's
// "payments"). It keeps the JSON it wraps and reads the keys the payment screens, the refunds and the
// terminal road need once: the amount by `centsOf` (server records hold cents), flags by `flagOf`.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct Payment
{
    QJsonObject json;
    QString id;            // "_id", empty when absent
    QString mode;          // "mode": the payment mode's reference ("credit-card", "cash", ...)
    qint64 cents = 0;      // "amount", cents; 0 when absent
    QString status;        // "status": "captured", "pending", "failed", "charged", "processing", "refunded"
    QString provider;      // "provider": "nepting" for the card terminal
    bool imprint = false;  // "is_cardprint": a card pre-authorisation
    bool cashback = false; // "is_cashback"
    QString balance;       // "balance": "credit" for a payment, "debit" for a refund; "credit" when absent
    bool debit = false;    // "balance" is "debit": a refund
    bool locked = false;   // "locked": the server no longer lets it be removed

    Payment() = default;
    explicit Payment(const QJsonObject& payment);
    explicit Payment(const QJsonValue& payment) : Payment(payment.toObject()) {}
};
