#pragma once
// The panel that records one payment in a chosen mode other than cash: the mode's header, the amount
// bar, the keypad pre-filled with what is left to pay, the mode reference (a check number, filled by a
// scan too) and, for a card payment on a terminal, the card-imprint switch. In direct mode it shows
// only a waiting text and records at once. Recording, the terminal roads and their waits are the
// domain's `PaymentAttempt` (domain/payment/terminal_road.h); the panel locks itself, answers the
// attempt's questions with the gateway dialogs and waits for the outcome. A cashback panel opens
// empty: what is typed is the cash handed back, and the card pays it on top of what is left to pay.

#include "core/event_bus.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_road.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class NumericKeyboard;
class SuperDialog;

struct PaymentModeOptions
{
    QJsonObject paymentModeSelected;
    QString prefillAmount; // cents digits; empty: what is left to pay
    // The order's money `prefillAmount` was decided from (a tool's computation); empty: the panel takes
    // the order's money when it fills its keypad.
    std::optional<OrderMoney> basis;
    QJsonArray paidLines;
    bool cashback = false;
    bool showBackArrow = false;
    bool directMode = false;
    // The amount is the order's rest, charged by a card tile (see PaymentAttemptInputs::restOfOrder).
    bool restOfOrder = false;
    std::function<void(QJsonObject)> onPaid;
    std::function<void()> onBack;
    // Run whenever an attempt ends (recorded, reconciled, refused, failed, left for later, nothing to
    // record): the direct mode's host closes its waiting dialog then.
    std::function<void()> onEnded;
};

// What a panel needs when a card payment finds an earlier terminal result still stored: the warning
// dialog (the ui registers it; empty: the payment just stops). It runs on its own; the attempt stops.
std::function<void()>& storedTerminalResultPrompt();

class PaymentMode : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentMode(PaymentModeOptions options, QWidget* parent = nullptr);
    ~PaymentMode() override;

    const AmountEntry& entry() const { return m_entry; }
    // The order's money the amount was decided from: what the charge passes the gate with.
    const OrderMoney& basis() const { return m_basis; }
    bool addInProgress() const { return m_addInProgress; }
    // The payment waiting for the terminal; empty between attempts.
    QString paymentId() const;
    // The waiting dialog while it is open.
    SuperDialog* waitingDialog() const;
    // Validates: what the validate key and the direct mode run.
    void processAddPayment();
    // A new amount from the panel's host, decided on `basis` (a tool's amount that followed the order
    // after it was handed over): the keypad takes it and the next validation is decided from `basis`,
    // unless the cashier typed an amount (theirs, still decided on the money it was typed on, so the
    // gate stops it and says what changed) or the panel is recording a payment or takes a cash back.
    // Gives whether it was taken.
    bool followAmount(const QString& prefill, const OrderMoney& basis);

private:
    void press(const QString& key);
    void clear();
    void refresh();
    TerminalAttemptUi attemptUi();

    PaymentModeOptions m_options;
    AmountEntry m_entry;
    OrderMoney m_basis;
    bool m_addInProgress = false;
    bool m_gatewayOpening = false;
    QLabel* m_display = nullptr;
    QLineEdit* m_reference = nullptr;
    QCheckBox* m_cardPrint = nullptr;
    NumericKeyboard* m_keyboard = nullptr;
    QString m_scanned;
    Subscription m_scan;
    PaymentAttempt* m_attempt = nullptr;
    QPointer<SuperDialog> m_waiting;
};
