#pragma once
// The cash panel: the amount requested (what this payment settles), then the amount received with the
// change worked out in cents, on banknote and coin keys or on the digit keypad. Recording posts the
// payment with its cash details, opens the drawer, shows the change when some is due, then runs the
// after-payment steps for every cash payment, change or not (`onPaid` is their last step). The keys
// are locked while the payment is being recorded.

#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QStackedWidget;

// The banknote and coin keys, "C" and the validate key.
class CashKeyboard : public QWidget
{
    Q_OBJECT
public:
    CashKeyboard(const QString& validateText, QWidget* parent = nullptr);
    void setValidationAllowed(bool allowed);

    // The twelve keys: label and value in cents.
    static const QList<QPair<QString, qint64>>& denominations();

Q_SIGNALS:
    void keyPressed(qint64 cents);
    void cleared();
    void validated();

private:
    QWidget* m_validate = nullptr;
};

struct PaymentCashOptions
{
    QJsonObject paymentModeSelected;
    QJsonArray paidLines;
    QString prefillAmount;
    // The order's money `prefillAmount` was decided from (a tool's computation); empty: the panel takes
    // the order's money when it fills its amount.
    std::optional<OrderMoney> basis;
    bool withAmountStep = true;
    std::function<void(QJsonObject)> onPaid;
    std::function<void()> onBack;
};

class PaymentCash : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentCash(PaymentCashOptions options, QWidget* parent = nullptr);

    const CashEntry& entry() const { return m_cash; }
    // The order's money the requested amount was decided from: what the payment passes the gate with.
    const OrderMoney& basis() const { return m_basis; }
    bool addInProgress() const { return m_addInProgress; }
    QString returnsMode() const { return m_returnsMode; }
    void processAddPayment();
    // A new requested amount from the panel's host, decided on `basis` (a tool's amount that followed
    // the order after it was handed over): taken as the gate's stop takes the rest (the cash received
    // stays, its change worked out again), unless the cashier typed the requested amount (theirs, still
    // decided on the money it was typed on) or the payment is being recorded. Gives whether it was taken.
    bool followAmount(const QString& prefill, const OrderMoney& basis);

private:
    QWidget* makePaymentStep();
    QWidget* makeReturnsStep();
    // Each part is made in its step (`step`), already in the panel.
    QWidget* makeReturnsHeader(QWidget* step);
    QWidget* makeReceivedBox(QWidget* step);
    void makeReturnedBox(QWidget* step);
    // The returns step's keyboards, made in it when their mode is first shown.
    void makeCashKeys();
    void makeManualKeys();
    // Either keyboard's clear: the amount received and the returns start again.
    void clearReceived();
    void rebuild();
    void toggleReturnsMode();

    PaymentCashOptions m_options;
    CashEntry m_cash;
    OrderMoney m_basis;
    QString m_returnsMode;
    bool m_addInProgress = false;
    QStackedWidget* m_steps;
    QWidget* m_paymentStep;
    QWidget* m_returnsStep;
    QLabel* m_requestedDisplay = nullptr;
    QLabel* m_returnsTitle = nullptr;
    QLabel* m_receivedDisplay = nullptr;
    QLabel* m_returnedDisplay = nullptr;
    QLabel* m_returnedStatus = nullptr;
    QWidget* m_returnedBox = nullptr;
    QCheckBox* m_modeSwitch = nullptr;
    CashKeyboard* m_cashKeys = nullptr;
    QWidget* m_manualKeys = nullptr;
    QBoxLayout* m_returnsColumn = nullptr;
};

// The change dialog: the amount to give back, closed only by its button.
QCoro::Task<void> openCashChangeDialog(QString returnedDisplay);
