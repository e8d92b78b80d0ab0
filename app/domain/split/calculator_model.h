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

    // The validate button: the value in cents when above zero (moving to "payment"), at most the rest
    // to charge of `basis` (the order as the screen shows it now), which it carries; nothing when the
    // value is not above zero or nothing is left to charge.
    std::optional<ToolPayment> validate(const OrderMoney& basis);
    void backToCapture();
    // After a recorded payment: back to the keys with an empty expression; the log stays.
    void complete(const QJsonObject& payment);

    // The button text for a result: "0,00 €" for the empty text, otherwise the money text of its value.
    static QString parseCurrentOp(const QString& result);

Q_SIGNALS:
    void changed();
    // A line was added to the log (the view scrolls to it).
    void logAppended();

private:
    void evaluate();

    QString m_operation;
    QString m_displayed;
    QStringList m_logs;
    QString m_step = QStringLiteral("capture");
};
