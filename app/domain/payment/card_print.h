#pragma once
// Closing a card imprint: a pre-authorisation ("charged") settled on the terminal for at most the
// amount it reserved, or cancelled by settling it for 0.
//
// The closing is sent once per reservation until its result comes or the time limit passes. Every
// closing sent is kept in the nepting box, so that the result is recorded by the one app-lifetime
// recorder below whoever is on screen: the dialog may be closed, the page left, the app started again
// (the start leaves the closings; a closing past its time limit without a result is forgotten at
// start-up, one within it keeps waiting). A result is applied only
// to the closing whose reservation it names; a second result of the same closing is ignored. When the
// server refuses the update, the result stays kept and can be recorded again.

#include "core/device.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

// How long a closing sent waits for its result before it may be sent again.
inline constexpr std::chrono::seconds kCardPrintTimeLimit{120};

// The update's "amount": the phone layout writes two decimals ("12.50"), the large layout the shortest
// decimal with a fractional part ("12.5", "12.0").
QString cardPrintAmountText(qint64 cents, Layout layout);

// The update of the payment for a terminal result: "amount" from "POS_FINAL_AMOUNT" (the reserved amount
// without it), "status" "captured" / "failed" / "pending" by "GLOBAL_STATUS" ("failed" whenever the final
// amount is absent), "charged_on" the local time `at`, "metadata" the result as received.
QJsonObject buildCardPrintUpdate(const QJsonObject& result, qint64 reservedCents, Layout layout, const QDateTime& at);

// The amount being typed on the dialog's keypad, layout-free.
class CardPrintState : public QObject
{
    Q_OBJECT
public:
    enum class Step { Choice, Payment };
    explicit CardPrintState(qint64 reservedCents, QObject* parent = nullptr);

    Step step() const { return m_step; }
    void setStep(Step step);
    // Integer cents as a digit text; empty after "C".
    const QString& amount() const { return m_amount; }
    QString display() const;
    void press(const QString& key);
    void clear();
    // The amount to send; nothing for an empty amount. `tooHigh` is set when it exceeds the reservation.
    std::optional<qint64> validated(bool* tooHigh) const;

Q_SIGNALS:
    void changed();

private:
    qint64 m_reserved;
    QString m_amount;
    Step m_step = Step::Choice;
};

class CardPrintRecorder : public QObject
{
    Q_OBJECT
public:
    static CardPrintRecorder& instance();

    enum class SendOutcome { Sent, AlreadyWaiting, ChannelFailed };
    // Sends "close_cardprint_transaction" for `payment` (a card imprint of the current order) and keeps
    // the closing in the nepting box.
    QCoro::Task<SendOutcome> sendClosing(QJsonObject payment, qint64 amountCents, Layout layout);
    // True while a closing of this payment waits for its result within the time limit, or while its
    // update is on its way to the server.
    bool waiting(const QString& paymentId) const;
    // True when a result of this payment is kept because the server refused or missed its update.
    bool hasUnrecordedResult(const QString& paymentId) const;
    // Posts the kept update again; true once the server took it.
    QCoro::Task<bool> retry(QString paymentId);

    // Hears the terminal's closing results (done at start-up and by the first closing sent).
    void listen();

Q_SIGNALS:
    // The server took the update of `paymentId`.
    void recorded(const QString& paymentId, const QJsonObject& update);
    // The server refused it (or did not answer); the result is kept for a retry.
    void refused(const QString& paymentId, const QString& message);
    void waitingChanged();

private:
    CardPrintRecorder() = default;
    QCoro::Task<void> handleResult(QJsonObject result);
    QCoro::Task<bool> post(QString paymentId);
};

// Starts the recorder at start-up, so that a result for a closing sent before a restart is recorded,
// and forgets the closings whose time limit passed without a result.
void installCardPrintRecorder();
