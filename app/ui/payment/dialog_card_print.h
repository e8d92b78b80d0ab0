#pragma once
// Closing a card imprint: the choice (settle for an amount, or cancel), then the amount on a keypad.
// The closing goes to the terminal through the app-lifetime recorder (domain/payment/card_print.h);
// the dialog only shows whether it waits, hears the recorded update of its own payment, and offers to
// record again a result the server refused. Phone and large twins differ only in their sizes.

#include "core/device.h"
#include "domain/payment/card_print.h"
#include "ui/common/super_dialog.h"

#include <QJsonObject>

#include <QCoroTask>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class NumericKeyboard;

class CardPrintContent : public QWidget
{
    Q_OBJECT
public:
    CardPrintContent(QJsonObject payment, Layout layout, QWidget* parent = nullptr);

    CardPrintState& state() { return m_state; }

Q_SIGNALS:
    // The server took the update of this payment.
    void updated(const QJsonObject& update);

private:
    void send(qint64 cents);
    void validate();
    void refresh();

    QJsonObject m_payment;
    QString m_paymentId;
    Layout m_layout;
    CardPrintState m_state;
    QString m_refusal;
    QStackedWidget* m_steps;
    QWidget* m_choice;
    QWidget* m_amountStep;
    QLabel* m_display;
    QLabel* m_waiting;
    QLabel* m_refused;
    QPushButton* m_retry;
    QPushButton* m_fill;
    QPushButton* m_cancel;
    NumericKeyboard* m_keys;
};

// The dialog frame around the parts: its callback gets the posted update once the dialog has closed.
class DialogCardPrintFrame : public SuperDialog
{
    Q_OBJECT
public:
    DialogCardPrintFrame(QJsonObject payment, std::function<void(QJsonObject)> onUpdate, Layout layout, QSize size,
                         QWidget* parent);
};

namespace phone {
class DialogCardPrint : public DialogCardPrintFrame
{
    Q_OBJECT
public:
    DialogCardPrint(QJsonObject payment, std::function<void(QJsonObject)> onUpdate, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class DialogCardPrint : public DialogCardPrintFrame
{
    Q_OBJECT
public:
    DialogCardPrint(QJsonObject payment, std::function<void(QJsonObject)> onUpdate, QWidget* parent = nullptr);
};
} // namespace large

class OrderPaymentDialogCardPrintController
{
public:
    // Shows the layout's twin over the window; completes when it is gone. `onUpdate` gets the update.
    static QCoro::Task<void> render(QJsonObject payment, std::function<void(QJsonObject)> onUpdate = {});
};
