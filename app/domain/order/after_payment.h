#pragma once
// What follows a payment recorded on the current order: tell the user whether a card or gateway
// payment went through, and once nothing is left to pay print the order's QR ticket, send its
// products to the preparation devices and ask whether to stay on the order or leave it; an overpaid
// order opens the refund dialog.

#include "domain/payment/order_money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>

// The pause between the payment-status dialog closing and the job starting.
inline constexpr std::chrono::milliseconds kAfterPaymentDelay{500};

// The settings and state the decisions rest on, read once when the operation starts.
struct AfterPaymentInputs
{
    QJsonObject payment;
    QJsonValue paymentMode; // the payment's mode record; null when unknown
    qint64 leftToPay = 0;   // cents
    qint64 excessLeft = 0;  // what of an excess may still go back (`overpaidRefundBound`), cents
    QString action;         // "none", "goto_dashboard", "goto_planning" or any other text
    bool qrTicketEnabled = false;
    OrderMoney shown; // the order's money the decisions were read from (`shownOrderMoney`)
};

struct AfterPaymentPlan
{
    enum class Ending {
        Callback, // call the callback at once
        Finish,   // the finish dialog: stay calls the callback, leave goes away
        Refund,   // one step back, the refund dialog, one step back, the callback
    };

    bool statusDialog = false;
    bool statusSuccess = false;
    QString statusMessageKey; // "payment.payment_added" or "payment.payment_failed"
    bool printQrTicket = false;
    // The products go to preparation only when nothing is left to pay (and the setting, read when the
    // job runs, asks for it).
    bool paid = false;
    Ending ending = Ending::Callback;
};

// Reads the inputs from the boxes: the order and left to pay of the current order, the
// organisation's action after payment and QR ticket setting, the payment's mode record.
AfterPaymentInputs readAfterPaymentInputs(const QJsonObject& payment);

// The decisions, pure over the inputs.
AfterPaymentPlan planAfterPayment(const AfterPaymentInputs& inputs);

// The road of the finish dialog's "leave" tile for `action`: "/dashboard" and "/planning" keep the
// order; any other action ends the current order first and opens a new one ("/order-create") when
// the user may add orders, otherwise "/dashboard".
QCoro::Task<void> leaveOrderAfterPayment(QString action);

// Called after every payment recorded on the current order, with the payment record. Completes once
// the payment-status dialog, when one is shown, has been closed; the job then runs on its own (500 ms
// later after a dialog, at once otherwise) and calls `callback` at its end, or leaves it to the
// finish dialog's "stay" tile. Before it offers the excess back, it reads the order from the server
// (`orderMoneyBeforeActing` against what the screens show then: this till's own acts since the job was
// planned, such as a cash back's debit, have been fetched into them and are no change): when the order
// changed meanwhile the cashier is told what changed and the refund dialog opens only if some excess
// is still left to go back, on the order as it now stands; an order that could not be read is offered
// nothing.
QCoro::Task<void> processActionAfterOrderPaid(QJsonObject payment, std::function<void()> callback);
