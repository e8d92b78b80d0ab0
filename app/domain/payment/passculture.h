#pragma once
// Culture-pass bookings paid on the till: the booking code is checked with the server, validated
// (which uses it up), then recorded as a payment of the booking's price on the current order.
//
// A validated code whose recording failed must not be validated again (the server has used it up),
// so the attempt hands back the payment map it could not record; the next attempt with the same code
// records that map without asking the server again.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// GET /payments/passculture/<check-token|validate-token|keep-token>?token=<code>. Nothing when no answer
// came (already reported by the client).
QCoro::Task<std::optional<QJsonValue>> checkPasscultureToken(QString code);
QCoro::Task<std::optional<QJsonValue>> validatePasscultureToken(QString code);
QCoro::Task<std::optional<QJsonValue>> keepPasscultureToken(QString code);

// The booking code in a scanned text: the part after the last ":" of a text containing "TOKEN" (the
// whole text without ":"); nothing for any other text.
std::optional<QString> passcultureCodeFromScan(const QString& scanned);

// The booking's total in cents: its price (currency units) times its quantity, worked out in cents; 0
// for a price of 0.
qint64 passcultureTotalCents(double price, double quantity);
// The amount text of a total: digits for a whole total ("30"), otherwise a decimal ("12.5", "12.3").
QString passcultureAmountText(qint64 totalCents);

// The payment map of a validated booking: the check answer's and then the validate answer's keys go
// into "metadata" after {"token": code}; "origin_paid_lines" only when `paidLines` is not empty.
QJsonObject buildPasscultureMap(const QString& code, qint64 totalCents, const QJsonObject& checkAnswer,
                                const QJsonObject& validateAnswer, const QJsonArray& paidLines);

struct PassCultureAttempt
{
    enum class Outcome { Paid, Refused, NoAnswer, Empty };
    Outcome outcome = Outcome::NoAnswer;
    QJsonObject payment;       // the recorded map when paid
    QString message;           // the failure shown
    QJsonObject unrecordedMap; // a validated booking not recorded yet (empty otherwise)
};

// One attempt: the empty code gives a banner; otherwise check, price, validate (with the keep request
// after a refusal) and record, or only record when `validated` holds a map for this code. Every refusal
// ends in the failure dialog, a recorded payment in the success dialog, both awaited here.
QCoro::Task<PassCultureAttempt> processPassCulture(QString code, QJsonArray paidLines, QJsonObject validated);
