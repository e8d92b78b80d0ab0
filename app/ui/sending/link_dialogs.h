#pragma once
// The two link dialogs of the order bar, on every device model: the cart link (the order becomes a
// public cart the customer completes) and the payment link (a pending card payment the customer pays
// from a link). Each closes first and leaves the sending to the domain (domain/sending/sending.h).

#include "domain/payment/order_money.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

// "order.convert_to_cart": the customer's e-mail and "15" minutes, sent as typed.
class DialogSendCart final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogSendCart(QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* minutesField() const { return m_minutes; }

    static QCoro::Task<void> present();

private:
    DialogSendCart(QLineEdit* email, QLineEdit* minutes, QWidget* parent);
    void send();

    QLineEdit* m_email;
    QLineEdit* m_minutes;
    QString m_orderId;
};

// "order.send_payment_link": the amount left to pay and "30" minutes. An amount that is not above 0
// with at most two decimals and within what is left keeps the dialog open with the reason under the
// field, and nothing is sent.
class DialogSendPayment final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogSendPayment(QWidget* parent = nullptr);

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* minutesField() const { return m_minutes; }
    QLabel* amountError() const { return m_error; }

    static QCoro::Task<void> present();

private:
    struct Parts
    {
        QWidget* content;
        QLineEdit* amount;
        QLabel* error;
        QLineEdit* minutes;
    };
    // `prefill`: the order's rest, nothing when it cannot be read (the field then starts empty).
    static Parts makeParts(std::optional<qint64> prefill);
    DialogSendPayment(Parts parts, qint64 leftToPay, QWidget* parent);
    void send();

    QLineEdit* m_amount;
    QLabel* m_error;
    QLineEdit* m_minutes;
    qint64 m_leftToPay;
    // The order's money the amount was decided from: the order as the screens showed it at the opening.
    OrderMoney m_basis;
};
