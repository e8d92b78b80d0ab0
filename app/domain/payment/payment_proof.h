#pragma once
// The proof of one recorded payment: a printed receipt with the staff's text, the card terminal's own
// tickets (merchant and customer), and the customer ticket e-mailed by the server.
//
// The phone layout always prints through the printer channel; the large layout prints through the
// server's printer pool when the device's printer is a pool printer, and knows the receipts of a
// server-side terminal, used when the device's own terminal is not logged in.

#include "core/device.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

// Which tickets the payment carries for the dialog's layout, read once when the dialog opens.
struct ProofTickets
{
    QString customer;
    QString merchant;
    bool terminalLoggedOut = false; // the device's own payment terminal is not logged in
    bool serverTerminal = false;    // the device record names a server terminal

    bool hasCustomer() const { return !customer.isEmpty(); }
    bool hasMerchant() const { return !merchant.isEmpty(); }
};
ProofTickets proofTickets(const QJsonObject& payment, Layout layout);

// What one print tile asks for. `kind` is empty for the proof, otherwise the phone's "HOLDER_TICKET" /
// "MERCHANT_TICKET" or the large layout's "customer" / "merchant".
struct ProofPrint
{
    Layout layout = Layout::Phone;
    QJsonObject payment;
    QJsonObject order; // the current order as the dialog read it
    ProofTickets tickets;
    QString kind;
    QString proofText;
};

// The printer channel's "print" map for `print`.
QVariantMap buildProofPrintMap(const ProofPrint& print);

// Prints as the tile asked: a printer that is not ready shows its own answer in a red banner; a phone
// ticket the payment does not carry prints nothing; a pool printer on the large layout gets
// "print-payment-proof" or "print-receipt-ticket"; otherwise the printer channel's "print". A failing
// channel call shows nothing.
QCoro::Task<void> printPaymentProof(ProofPrint print);

// GET /payments/<id>/email?to=<address>: the server e-mails the customer ticket. A green banner on
// success, the server's error in a red banner on refusal; gives whether it was sent.
QCoro::Task<bool> sendPaymentProofEmail(QString paymentId, QString to);
