#pragma once
// The overpayment dialog: the excess of an overpaid order goes back to the customer as a credit
// coupon or as a refund. It starts on the choice of the two (the large twin may start straight on
// the refund), records the refund (the refund action of domain/payment/refunds.h) or creates the
// coupon itself, and answers true once either is done, closing itself.
//
// The steps are whole dialogs drawn inside this one: the refund step is the large refund dialog, the
// coupon step the refund-as-coupon dialog; both start from the excess and are bounded by it. On an
// order with nothing left to give back (it owes, is exactly paid, or its excess already went back as
// credit notes or is on its way back by a refund waiting for its terminal: `overpaidRefundBound`)
// every step asked shows instead that no credit is given, in the credit dialog's words, with only a
// close button. Its openers fetch the order first and decide from what the server holds now; a
// step's refund or coupon is decided again from the order read as it goes, and when the order changed
// since the step showed it nothing goes back: the step is shown again on the order as it now stands
// (the cashier told what changed) to be validated again. The steps' close buttons close the whole
// dialog without result. A refund or coupon the server refused to record leaves its step usable so
// that the user may try again. A refund on a terminal shows the step's progress ring until its road
// has ended (the server's terminal answered its hand-over or gave no answer, or the card terminal's
// answer was recorded), then answers true as a refund by hand does only when the terminal made it;
// refused, or with no answer, it closes answering false (the excess did not go back, or is to check).
// A tap outside closes it before that without result, the refund going on.

#include "domain/payment/order_money.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonValue>

class DialogPaymentRefundBase;
class OrderDialogGenerateFreeCoupon;
class QStackedLayout;

namespace refund_steps {
inline const QString choice;
inline const QString refund = QStringLiteral("refund");
inline const QString coupon = QStringLiteral("coupon");
} // namespace refund_steps

class DialogRefundBase : public SuperDialog
{
    Q_OBJECT
public:
    const QString& currentStep() const { return m_step; }
    void showStep(const QString& step);

    // The step dialogs while shown (nullptr otherwise), for tests and pictures.
    DialogPaymentRefundBase* refundStep() const { return m_refund; }
    OrderDialogGenerateFreeCoupon* couponStep() const { return m_coupon; }

Q_SIGNALS:
    // The dialog's answer, true once a refund by hand or a coupon was recorded or a terminal made the
    // refund, false when a terminal refused it or its outcome is not known; the dialog closes.
    void answered(bool done);

protected:
    DialogRefundBase(const QString& firstStep, bool large, QWidget* parent);

private:
    struct Parts
    {
        QWidget* host;
        QStackedLayout* stack;
    };
    // Answers true and closes: a refund by hand or a coupon was recorded, or a terminal made the refund.
    void answerDone();
    // Closes once a refund's terminal road has ended, answering true when the money went back, false
    // when the refund was refused or its outcome is not known.
    void answerRefund(bool made);
    // Answers once the card terminal's final answer to refund payment `paymentId` has been recorded.
    void endOnTerminalAnswer(const QString& paymentId);
    static Parts makeParts();
    DialogRefundBase(Parts parts, const QString& firstStep, bool large, QWidget* parent);
    QWidget* notOverpaidStep();
    QWidget* choiceStep();
    QWidget* refundStepWidget();
    QWidget* couponStepWidget();
    void embed(SuperDialog* step);

    Parts m_parts;
    bool m_large;
    QString m_step;
    OrderMoney m_shown; // the order's money as the step shown was built on
    DialogPaymentRefundBase* m_refund = nullptr;
    OrderDialogGenerateFreeCoupon* m_coupon = nullptr;
};

namespace phone {
class DialogRefund final : public DialogRefundBase
{
    Q_OBJECT
public:
    explicit DialogRefund(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogRefund final : public DialogRefundBase
{
    Q_OBJECT
public:
    explicit DialogRefund(const QString& firstStep = QString(), QWidget* parent = nullptr);
    // On the choice step, as the phone twin opens.
    explicit DialogRefund(QWidget* parent) : DialogRefund(refund_steps::choice, parent) {}

    // The large dialog opened at `step` on any device; completes with true once a refund or coupon
    // was recorded, null when it was closed otherwise. Registered for the domain's refund dialog.
    static QCoro::Task<QJsonValue> ask(QString step);
};
} // namespace large

class OrderRefundDialogController
{
public:
    // Opens the layout's dialog on its choice step; once it answered and closed, calls `onResult` with
    // the answer. Nothing opens on a model without a layout.
    static QCoro::Task<void> render(std::function<void(bool)> onResult);
};
