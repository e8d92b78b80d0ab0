#pragma once
// The two pieces every calculation tool ends with: `FreeAmount`, through which a tool's amount becomes a
// payment (the modes grid in three columns, then the chosen mode's panel prefilled with the amount,
// charging against the order's money the amount was decided from and carrying the lines it settles),
// and `ButtonValidateAmount`, the block under each tool's amount.
//
// FreeAmount posts nothing itself: the mode's panel records the payment, refreshes the order and the
// payments box, and only then reports it, so an `onPaid` that reads the boxes sees the new payment.

#include "domain/payment/order_money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

struct FreeAmountOptions
{
    QString amount;                  // cents as decimal text; empty: what is left to pay
    QJsonArray paidLines;            // "origin_paid_lines" entries; empty but for the lines tool
    std::optional<OrderMoney> basis; // what `amount` was decided from (see PaymentModeOptions::basis)
    std::function<void(QJsonObject payment)> onPaid;
};

class FreeAmount : public QWidget
{
    Q_OBJECT
public:
    explicit FreeAmount(FreeAmountOptions options, QWidget* parent = nullptr);

    // A new amount for the next panel, with the order's money it was decided from. A panel already
    // open took its amount when it opened, so it goes back to the grid: a payment never records an
    // amount the tool no longer shows.
    void setAmount(const QString& amount, const std::optional<OrderMoney>& basis = std::nullopt);
    // The tool's amount followed the order after it was handed over (it now stands on `basis`, at most
    // its rest to charge): the next panel opens on it, and an open panel takes it in place, its mode
    // kept, unless the cashier typed an amount there (that amount is theirs). Gives whether the amount
    // the cashier now sees is the new one.
    bool followAmount(const QString& amount, const OrderMoney& basis);
    // The chosen mode, empty while the grid shows.
    const QJsonObject& paymentModeSelected() const { return m_mode; }
    bool cashback() const { return m_cashback; }
    // The open panel is recording its payment (posting, waiting for a terminal, giving change, opening
    // the cash drawer before reporting): its host leaves it alone until it reports.
    bool paying() const;

    void selectMode(const QJsonObject& mode, bool cashback);
    void showGrid();

private:
    void rebuild();
    QWidget* buildPanel();
    void completed(const QJsonObject& payment, bool openDrawer);

    FreeAmountOptions m_options;
    QJsonObject m_mode;
    bool m_cashback = false;
    bool m_reporting = false; // between the panel's report and the host's onPaid
    QPointer<QWidget> m_panel;
};

// "payment.validate_amount" above `text`, in the primary colour; never disabled: the tool's
// `onValidate` decides whether anything happens.
class ButtonValidateAmount : public QPushButton
{
    Q_OBJECT
public:
    ButtonValidateAmount(const QString& text, std::function<void()> onValidate, QWidget* parent = nullptr);
    void setAmountText(const QString& text);
};
