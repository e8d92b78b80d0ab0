#pragma once
// The list of the current order's payments (payments box "list"), one painted row per payment. The
// large layout reports a tap and highlights the selected payment; the phone layout opens the row's
// actions under it (one row open at a time) and reports the action tapped. The list acts on nothing
// itself: the page opens the dialogs.

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class QVBoxLayout;

// One payment: date and time in Paris, balance, status badge, mode with its reference, amount.
class PaymentResumeLine : public QAbstractButton
{
    Q_OBJECT
public:
    PaymentResumeLine(QJsonObject payment, bool selected, QWidget* parent = nullptr);

    // Shows another payment in this row (the list reuses its rows when it is rebuilt).
    void setPayment(QJsonObject payment, bool selected);
    const QJsonObject& payment() const { return m_payment; }
    // The texts the row draws, for tests and the picture: date, time, balance, status, mode, reference,
    // amount.
    QStringList texts() const { return m_texts; }
    // The width the date and time get at the row's present width: their share, and never less than
    // their own texts ("15 déc." keeps its dot however long the amount is).
    int dateWidth() const;
    QSize sizeHint() const override { return {480, 64}; }
    // The row paints into any width its list gives it: it never widens the list.
    QSize minimumSizeHint() const override { return {240, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_payment;
    bool m_selected;
    QStringList m_texts;
    quint32 m_badge = 0;
    bool m_debit = false;
};

struct PaymentResumeOptions
{
    QJsonObject selectedPayment;
    // A payment and an action name ("remove", "cardprint", "refund", "proof"; empty for a plain tap).
    std::function<void(QJsonObject, QString)> onPaymentAction;
    bool showRowActions = false;
    // The actions a payment offers (phone rows).
    std::function<QStringList(const QJsonObject&)> actionsFor;
};

class PaymentResume : public QScrollArea
{
    Q_OBJECT
public:
    explicit PaymentResume(PaymentResumeOptions options, QWidget* parent = nullptr);

    // Reads the payments box again and shows it: the rows are reused, a payment event redraws a list of
    // hundreds of payments without making them again.
    void rebuild(const QJsonObject& selectedPayment);
    QList<PaymentResumeLine*> lines() const;
    // The payment whose actions are open on the phone, empty when none.
    QString openRowId() const { return m_openId; }

private:
    void openRow(const QString& id);
    void report(const QJsonObject& payment, const QString& action);

    PaymentResumeOptions m_options;
    QWidget* m_content;
    QVBoxLayout* m_rows;
    QList<PaymentResumeLine*> m_lines; // in list order; each but the first has a divider above it
    QList<QWidget*> m_dividers;
    QWidget* m_strip = nullptr;
    QString m_openId;
};
