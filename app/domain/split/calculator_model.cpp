#include "domain/split/calculator_model.h"

#include "core/money.h"

#include <QRegularExpression>

#include <muParser.h>

#include <cmath>

using namespace Qt::StringLiterals;

std::optional<double> evaluateExpression(const QString& expression)
{
    try {
        mu::Parser parser;
        // Numbers and the four operations only: no constants (_pi), functions (sin) or postfix
        // operators, and no variables (none is defined and no factory makes them).
        parser.ClearConst();
        parser.ClearFun();
        parser.ClearPostfixOprt();
        parser.SetExpr(expression.toStdString());
        const double value = parser.Eval();
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const mu::Parser::exception_type&) {
        return std::nullopt;
    }
}

QString twoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text == u"-0.00"_s)
        text = u"0.00"_s;
    return text;
}

bool isPlainNumber(const QString& text)
{
    static const QRegularExpression plain(u"^-?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    return plain.match(text).hasMatch();
}

CalculatorModel::CalculatorModel(QObject* parent) : QObject(parent), m_displayed(parseCurrentOp({})) {}

const QList<QStringList>& CalculatorModel::keyRows()
{
    static const QList<QStringList> rows{
        {u"C"_s, u"del"_s, u"%"_s, u"/"_s}, {u"7"_s, u"8"_s, u"9"_s, u"*"_s}, {u"4"_s, u"5"_s, u"6"_s, u"-"_s},
        {u"1"_s, u"2"_s, u"3"_s, u"+"_s},   {u"0"_s, u"."_s, u"="_s},
    };
    return rows;
}

QString CalculatorModel::parseCurrentOp(const QString& result)
{
    if (result.isEmpty())
        return formatCurrency(0);
    return formatCurrency(result.toDouble());
}

void CalculatorModel::press(const QString& key)
{
    if (key.size() == 1 && (key[0].isDigit() || key[0] == u'.')) {
        m_operation += key;
    } else if (key == u"+"_s || key == u"-"_s || key == u"*"_s || key == u"/"_s) {
        m_operation += u' ' + key + u' ';
    } else if (key == u"C"_s) {
        if (m_operation.isEmpty())
            return;
        m_operation.clear();
    } else if (key == u"del"_s) {
        if (m_operation.isEmpty())
            return;
        m_operation.chop(1);
    } else if (key == u"%"_s) {
        if (m_operation.isEmpty() || !isPlainNumber(m_operation))
            return;
        // The shortest decimal that reads back as the same double, never in exponent form.
        m_operation = QString::number(m_operation.toDouble() / 100, 'f', QLocale::FloatingPointShortest);
    } else if (key == u"="_s) {
        evaluate();
        return;
    } else {
        return;
    }
    Q_EMIT changed();
}

void CalculatorModel::evaluate()
{
    if (m_operation.isEmpty())
        return;
    QString expression = m_operation.trimmed();
    static const QString trailing = u".%/*-+"_s;
    if (!expression.isEmpty() && trailing.contains(expression.back()))
        expression.chop(1);
    m_operation = expression;
    const std::optional<double> value = evaluateExpression(expression);
    if (!value) {
        Q_EMIT changed(); // the expression stays as trimmed, nothing else is shown
        return;
    }
    const QString result = twoDecimals(*value);
    m_logs.append(expression + u" = "_s + result);
    m_operation = result;
    m_displayed = parseCurrentOp(result);
    Q_EMIT changed();
    Q_EMIT logAppended();
}

std::optional<ToolPayment> CalculatorModel::validate(const OrderMoney& basis)
{
    m_refusal.clear();
    if (m_operation.isEmpty())
        return std::nullopt;
    if (!isPlainNumber(m_operation)) {
        const std::optional<double> value = evaluateExpression(m_operation);
        if (!value)
            return std::nullopt;
        m_operation = twoDecimals(*value);
        Q_EMIT changed();
    }
    const std::optional<qint64> cents = centsDroppingFraction(m_operation);
    // A result of zero or below, or below a cent, cannot be paid.
    if (!cents || *cents <= 0)
        return std::nullopt;
    m_handed = toolPayment(*cents, {}, basis);
    if (!m_handed) {
        m_refusal = toolRefusal(*cents, basis);
        return std::nullopt;
    }
    m_step = u"payment"_s;
    Q_EMIT changed();
    return m_handed;
}

void CalculatorModel::backToCapture()
{
    m_step = u"capture"_s;
    m_handed.reset();
    Q_EMIT changed();
}

void CalculatorModel::complete(const QJsonObject& payment)
{
    Q_UNUSED(payment);
    m_step = u"capture"_s;
    m_handed.reset();
    m_operation.clear();
    m_displayed = parseCurrentOp({});
    Q_EMIT changed();
}

void CalculatorModel::followOrder(const OrderMoney& money)
{
    const HandOverFollow follow = followHandOver(m_handed, money);
    switch (follow.kind) {
    case HandOverFollow::Kind::Unchanged:
        return;
    case HandOverFollow::Kind::Moved:
        Q_EMIT handOverMoved(follow.notice);
        return;
    case HandOverFollow::Kind::Withdrawn:
        m_step = u"capture"_s;
        Q_EMIT changed();
        Q_EMIT handOverWithdrawn(follow.notice);
        return;
    }
}
