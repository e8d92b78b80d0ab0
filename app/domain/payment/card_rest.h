#pragma once
// The rest of an order that a card tile charges: what is left to pay less the card payments still
// waiting for their terminal or for the customer to follow their payment link. The server counts a
// pending payment nowhere, yet its terminal may still approve it (or the customer pay the link):
// charging the whole rest beside it would charge twice. So the rest is read from the server when the
// tile is tapped, and read once more once the tile's own pending payment is recorded, counting then
// only the pending card payments the server recorded before it, by the times it stamped on them
// ("created_on"), never by the order it lists them in: of two tills charging the rest at the same
// moment, the one recorded first charges and the other withdraws before its terminal is asked. Where
// the times cannot tell which came first (one missing or unreadable, two equal), the other payment
// counts as the earlier one: both tills may then withdraw, which costs a banner, where both charging
// would cost the customer.
#include "domain/payment/payment_record.h"

#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// A card payment still waiting: a "pending" credit in the card mode or handed to a terminal (provider
// "nepting" or "zaroruziveri"), or a payment link sent to the customer (pendingPaymentLink).
bool pendingCardPayment(const Payment& payment);
// A payment link still waiting for the customer: a "pending" credit carrying the link's validity
// ("expires_time") or its address ("link"), and handed to no terminal. Whatever its mode, the customer
// pays it by card.
bool pendingPaymentLink(const Payment& payment);

struct CardRest
{
    qint64 left = 0;      // the server's "leftToPay"
    qint64 pending = 0;   // the card payments still pending that are counted
    qint64 linked = 0;    // of which payment links
    qint64 undecided = 0; // of which recorded at a time that cannot be told from the named payment's
    qint64 rest() const { return left - pending; }
    bool operator==(const CardRest&) const = default;
};

// Over an order's payments. With `before`, only the pending card payments the server recorded before
// that one count ("created_on", whatever the order of the list; it never counts itself), and those
// whose order against it cannot be told (a time missing or unreadable, or the same time) count too, as
// `undecided`; nothing when `before` is not listed.
std::optional<CardRest> cardRestOf(qint64 leftToPay, const QJsonArray& payments, const QString& before = {});

// Asks the server for the current order (GET /pos/orders/<id>/fetch, nothing stored) and gives its
// rest for a card as cardRestOf does; nothing when the order could not be read (the client reported it).
QCoro::Task<std::optional<CardRest>> fetchCardRest(QString orderId, QString before = {});

// Why a card charge for the rest was not made: card payments of `pendingCents` wait for their terminal.
QString pendingCardReason(qint64 pendingCents);
// The same for the card payments `rest` counts: it names a payment link when links wait, a terminal
// when terminal payments do, both when both do.
QString pendingCardReason(const CardRest& rest);

// What a card tile tapped on order `orderId` charges, read from the server at the tap: nothing when the
// order could not be read, another order took its place meanwhile, or nothing is left beside the card
// payments pending; then the user is told why (when pending payments take the rest) and the order is
// fetched again, so that screens still showing a rest to pay take it as it stands.
QCoro::Task<std::optional<qint64>> cardRestToCharge(QString orderId);

// Why a card charge for the rest, already recorded as pending payment `paymentId` of `cents` on order
// `orderId`, must be withdrawn before its terminal is asked: `reason` for the record, `banner` for the
// user (empty when the client has already reported a failed request).
struct RestWithdrawal
{
    QString reason;
    QString banner;
};
// Reads the order again: nothing when the rest left beside the card payments pending before this one
// (cardRestOf with `before`) still covers it; otherwise, or when the order cannot be read or does not
// list the payment, the reason. When only the payments whose time could not be told from this one's
// take the rest, the banner says that another card payment was started and which came first is unknown.
QCoro::Task<std::optional<RestWithdrawal>> restTakenBefore(QString orderId, QString paymentId, qint64 cents);
