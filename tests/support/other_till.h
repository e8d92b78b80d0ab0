#pragma once
// Another till on the demo back-end: its own user session, its requests answered before they return,
// so that a test changes the server's order behind this till's screen (pays, starts a card payment,
// refunds, makes a credit note) as a second cashier would.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class BackendProcess;

class OtherTill
{
public:
    // Logs "claire" in on the back-end for a session of its own; `token()` is empty on refusal.
    explicit OtherTill(BackendProcess& backend);

    const QString& token() const { return m_token; }
    // A request of this till (`path` with "/api/v2"), answered before it returns; the answer's map.
    QJsonObject request(const QByteArray& verb, const QString& path, const QJsonObject& body = {}) const;
    // The order as this till reads it (GET /pos/orders/<id>/fetch).
    QJsonObject order(const QString& orderId) const;
    // A payment it records on order `orderId`: a credit of `cents` in `mode` with `status` ("pending"
    // with provider "nepting" for a card payment waiting for its terminal); its id.
    QString pay(const QString& orderId, qint64 cents, const QString& mode = QStringLiteral("cash"),
                const QString& status = QStringLiteral("captured")) const;
    // A refund it records of payment `paymentId` (a debit of `cents`, "pending" on a terminal or
    // "captured" by hand); its id.
    QString refund(const QString& orderId, const QString& paymentId, qint64 cents, const QString& mode,
                   const QString& status) const;

    // The serial number its payments carry, telling them from this till's.
    static constexpr char kSerial[] = "OTHER-TILL";

private:
    BackendProcess& m_backend;
    QString m_token;
};
