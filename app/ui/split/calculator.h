#pragma once
// The calculator tool: a key grid over CalculatorModel, the expression, a log of the results, and the
// validate button; a result above zero is paid through FreeAmount, after which the keys come back
// with the log kept. Both layouts show the same view (the large helper panel and the phone's sheet).

#include <QWidget>

class ButtonValidateAmount;
class CalculatorModel;
class FreeAmount;
class QLabel;
class JsonListModel;
class QListView;
class QPropertyAnimation;
class QStackedWidget;

class Calculator : public QWidget
{
    Q_OBJECT
public:
    // How long the log takes to scroll to its newest line.
    static constexpr int kLogScrollMs = 300;

    explicit Calculator(QWidget* parent = nullptr);

    CalculatorModel* model() const { return m_model; }

private:
    QWidget* buildCapture();
    QWidget* buildPaymentStep();
    void showModel();
    void appendLog();
    void validate();

    CalculatorModel* m_model;
    QStackedWidget* m_steps;
    QListView* m_log;
    JsonListModel* m_logLines;
    QLabel* m_operation;
    ButtonValidateAmount* m_validate;
    QPropertyAnimation* m_logScroll;
    QWidget* m_payment = nullptr; // the back row, the notice and FreeAmount while paying
};
