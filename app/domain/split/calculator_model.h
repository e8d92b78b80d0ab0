#pragma once
// The four-operation calculator of the payment tools: its keys, the expression being typed, the log
// of results and the hand-over of a result to a payment panel. Layout-free; the views draw the keys
// of keyRows() and call press().

#include "domain/split/tool_payment.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The value of an expression of decimal numbers and the operators + - * / (with the usual precedence,
// left to right, a leading minus accepted). Nothing for a text that cannot be read or a result that is
// not finite (1 / 0). No variables, constants or functions are known.
std::optional<double> evaluateExpression(const QString& expression);

// A value written with exactly two decimals and a point ("15.00", "-2.00", "3.33").
QString twoDecimals(double value);

// A text that is one decimal number ("12", "0.5", ".5", "12.", "-2.00").
bool isPlainNumber(const QString& text);

class CalculatorModel : public QObject
{
    Q_OBJECT
public:
    explicit CalculatorModel(QObject* parent = nullptr);

    // The keys, row by row ("0" is the wide one).
    static const QList<QStringList>& keyRows();

    QString currentOperation() const { return m_operation; }
    QString currentDisplayedOperation() const { return m_displayed; }
    const QStringList& operationLogs() const { return m_logs; }
    // "capture" or "payment".
    QString currentStep() const { return m_step; }

    // One key: a digit or ".", an operator, "C", "del", "%" or "=".
    void press(const QString& key);

    // The validate button: the value in cents when above zero, as computed, decided on `basis` (the
    // order as the screen shows it now), moving to "payment"; nothing when the value is not above zero
    // or card payments pending take what it would charge (refusal() then says why).
    std::optional<ToolPayment> validate(const OrderMoney& basis);
    // Why the last validation of a result above zero opened nothing; empty otherwise.
    QString refusal() const { return m_refusal; }
    // What the payment step holds: the amount and the money it was decided on; empty on "capture".
    const std::optional<ToolPayment>& handedOver() const { return m_handed; }
    void backToCapture();
    // After a recorded payment: back to the keys with an empty expression; the log stays.
    void complete(const QJsonObject& payment);
    // The order as read now: a payment step decided on other money follows it (followHandOver): its
    // amount brought down to the rest to charge when it passes it (handOverMoved, with what the cashier
    // is told), or back to the keys, the expression kept, when nothing is left to charge
    // (handOverWithdrawn, with why).
    void followOrder(const OrderMoney& money);

    // The button text for a result: "0,00 €" for the empty text, otherwise the money text of its value.
    static QString parseCurrentOp(const QString& result);

Q_SIGNALS:
    void changed();
    // A line was added to the log (the view scrolls to it).
    void logAppended();
    // The payment step's hand-over now stands on the order read (see followOrder).
    void handOverMoved(const QString& notice);
    void handOverWithdrawn(const QString& reason);

private:
    void evaluate();

    QString m_operation;
    QString m_displayed;
    QStringList m_logs;
    QString m_step = QStringLiteral("capture");
    QString m_refusal;
    std::optional<ToolPayment> m_handed;
};
