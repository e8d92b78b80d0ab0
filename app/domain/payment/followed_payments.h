#pragma once
// The card payments this till is following: from the moment one is handed to its terminal until its
// attempt ends (a result, a refusal, an outcome told as unknown, or "finish later"). While one is
// followed, nothing may take its screen away: an order pushed to this till then waits, and opens once
// the last attempt has ended (see the real-time handlers), so that the wait, the terminal's time-out
// question and the outcome still come and name the payment's own order.
//
// A card payment or refund still pending that nothing follows any more is "to check": its terminal
// may have taken the card or given the money back, and nobody will be told. That is so of one this
// till handed over and no longer follows (its attempt ended without an outcome, or the app was
// started again since: what this till follows is held in memory only, what it handed over is
// remembered across a start), and of any one recorded longer ago than a terminal may still answer it.
// One another till handed over and recorded more recently may still be followed there: it is not to
// check here.

#include "domain/payment/payment_record.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

// Held for as long as this till follows the answer of the terminal it handed payment or refund
// `paymentId` to. Remembers the hand-over (in the nepting box, so across a start).
class FollowedTerminalAnswer
{
public:
    explicit FollowedTerminalAnswer(QString paymentId);
    ~FollowedTerminalAnswer();
    FollowedTerminalAnswer(const FollowedTerminalAnswer&) = delete;
    FollowedTerminalAnswer& operator=(const FollowedTerminalAnswer&) = delete;

private:
    QString m_paymentId;
    int m_epoch;
};

// Held by an attempt for as long as it follows its payment; `paymentId`, when given, is the payment it
// handed to a terminal (followed as FollowedTerminalAnswer is).
class FollowedCardPayment
{
public:
    explicit FollowedCardPayment(QString paymentId = {});
    ~FollowedCardPayment();
    FollowedCardPayment(const FollowedCardPayment&) = delete;
    FollowedCardPayment& operator=(const FollowedCardPayment&) = delete;

private:
    int m_epoch;
    FollowedTerminalAnswer m_answer;
};

// Whether a card payment is followed now.
bool cardPaymentFollowed();

// Runs `action` on a later turn of the loop once no card payment is followed (on the next turn when
// none is now). Actions run in the order given.
void afterFollowedCardPayments(std::function<void()> action);

// Refund `paymentId`, handed to the card terminal, is followed for the rest of this run while its
// terminal may still answer (`limit` after now): the refund recorder records its answer whatever
// screen is shown. Remembers the hand-over as FollowedTerminalAnswer does.
void followAnswerWithin(const QString& paymentId, std::chrono::milliseconds limit);

// Whether `payment`, a card payment or refund on a terminal still pending (not a payment link), is one
// nothing follows any more (see above), at `now`.
bool terminalOutcomeToCheck(const Payment& payment, const QDateTime& now);
bool terminalOutcomeToCheck(const Payment& payment);

// The colour the screens give a payment or refund to check.
quint32 toCheckColor();

// Over an order's payments: the card payments to check, and the refunds to check, in cents.
qint64 cardPaymentsToCheckCents(const QJsonArray& payments);
qint64 refundsToCheckCents(const QJsonArray& payments);

// The page's words for card payments of `cents` to check, and how to settle them; empty for none.
QString cardPaymentsToCheckText(qint64 cents);
// The same for refunds.
QString refundsToCheckText(qint64 cents);
// What the screens say of the refunds among `payments` still under way: those to check
// (`refundsToCheckText`), then those waiting for their terminal (`refundWaitingText`); empty for none.
QString refundsUnderWayText(const QJsonArray& payments);
// Why nothing more may be charged beside card payments of `toCheckCents` to check, followed by
// `othersReason` (why the other pending payments hold the rest) when given.
QString cardPaymentsToCheckReason(qint64 toCheckCents, const QString& othersReason = {});
// The page's words for a card the terminal charged for a payment of the current order no longer on
// record, whose result stays stored (`storedChargeNotOnRecord`); empty for none.
QString chargeNotOnRecordText();
// The order screen's word for the current order's card payments and refunds to check (the payments
// box's "list"), a card charged for one of its payments no longer on record, and its acts whose
// answer never came (acts_in_doubt.h), sending the cashier to its payments; empty for none.
QString paymentsToCheckWord();
