#pragma once
// The refund dialog: the amount to give back, the payment mode it goes back in and, for a card,
// whether it is given by hand or on the terminal. It records nothing: it hands the refund record
// (domain/payment/refunds.h, `buildRefundRecord`) and the refund mode to its opener, who posts it
// with the refund action.
//
//     co_await OrderPaymentDialogRefundController::render(payment, onRefund);
//
// The phone twin proposes cash when the payment names no mode; the large twin starts with no mode
// and shows a progress ring from a validation until its opener calls `setBusy(false)` (a refusal),
// so that it hands over one refund at a time.

#include "domain/payment/order_money.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

#include <functional>
#include <optional>

class NumericKeyboard;
class ProgressRing;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

// The dialog proposes the payment's "amount" (no more than `bound`), and its title names the amount
// typed ("payment.refund_of"); without a payment, or while what may go back is not known, it proposes 0.
struct PaymentRefundOptions
{
    QJsonObject payment;         // the payment refunded ("amount" in cents, "mode", "_id"); empty: none
    std::optional<qint64> bound; // the most the refund may give back; nothing: no upper bound
    QString notice;              // what the domain says above the form (a refund waiting); empty: none
    // The order's money cannot be read as the acts read it: what may go back is not known, so nothing
    // is proposed (the refund's gate reads the order itself).
    bool boundUnknown = false;
};

// The options the refund of `payment` opens with now: proposing and bounded by what may still go back
// of it (`refundBoundNow`), with the refunds under way. While the order's money cannot be read as the
// acts read it (`readableShownMoney`), that bound is not known: nothing is proposed (`boundUnknown`).
PaymentRefundOptions paymentRefundOptionsNow(const QJsonObject& payment);

class DialogPaymentRefundBase : public SuperDialog
{
    Q_OBJECT
public:
    const QString& currentAmount() const { return m_amount; }
    const QString& currentDisplayAmount() const { return m_display; }
    const QString& selectedPaymentMode() const { return m_mode; }
    const QString& refundMode() const { return m_refundMode; }
    // The record last handed over (empty before the first).
    const QJsonObject& handedRecord() const { return m_handedRecord; }
    bool addInProgress() const { return m_busy; }

    // Shows the progress ring instead of the content and buttons (large twin only), or takes it away
    // after a refusal so that the user may correct and validate again.
    void setBusy(bool busy);

    // The user's actions, as the widgets call them.
    void pressKey(const QString& key);
    void clearAmount();
    void chooseMode(const QString& reference);
    void setTerminalRefund(bool onTerminal);
    void validate();

Q_SIGNALS:
    // Once per validation that passes the checks.
    void handed(const QJsonObject& record, const QString& refundMode);

protected:
    DialogPaymentRefundBase(PaymentRefundOptions options, bool large, QWidget* parent);

private:
    struct Parts
    {
        QWidget* content = nullptr;
        QWidget* form = nullptr;
        QScrollArea* scroll = nullptr;
        QLabel* notice = nullptr;
        QComboBox* modes = nullptr;
        QWidget* switchRow = nullptr;
        QLabel* manualLabel = nullptr;
        QCheckBox* terminalSwitch = nullptr;
        QLabel* terminalLabel = nullptr;
        QLabel* amount = nullptr;
        NumericKeyboard* keypad = nullptr;
        ProgressRing* progress = nullptr;
        QLabel* waitLimit = nullptr; // how long the terminal may take, under the ring
    };
    static Parts makeParts();
    DialogPaymentRefundBase(Parts parts, PaymentRefundOptions options, bool large, QWidget* parent);
    void refresh();

    Parts m_parts;
    PaymentRefundOptions m_options;
    bool m_large;
    QString m_amount;
    QString m_display;
    QString m_mode;
    QString m_refundMode;
    QJsonObject m_handedRecord;
    bool m_busy = false;
};

namespace phone {
class DialogPaymentRefund final : public DialogPaymentRefundBase
{
    Q_OBJECT
public:
    explicit DialogPaymentRefund(PaymentRefundOptions options, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogPaymentRefund final : public DialogPaymentRefundBase
{
    Q_OBJECT
public:
    explicit DialogPaymentRefund(PaymentRefundOptions options, QWidget* parent = nullptr);
};
} // namespace large

class OrderPaymentDialogRefundController
{
public:
    // What runs a refund handed over: the record, the refund mode and the order's money as the dialog
    // showed it; true when nothing was given back because the order changed since (`orderChanged`).
    using OnRefund = std::function<QCoro::Task<bool>(QJsonObject, QString, OrderMoney)>;

    // Opens the layout's refund dialog for `payment`, proposing and bounded by what may still be
    // refunded of it (`refundBoundNow`: its earlier refunds and the order's refunds under way taken
    // off), saying when a refund waits for its terminal. When the dialog hands a refund over, it is
    // closed first and `onRefund` then runs; when that says the order changed, the dialog opens again
    // on the payment and order as they now stand. Completes once that has finished. Nothing opens on a
    // model without a layout.
    static QCoro::Task<void> render(QJsonObject payment, OnRefund onRefund);
};
