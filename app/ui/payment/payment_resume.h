#pragma once
// The list of the current order's payments (payments box "list"): a JsonListModel under a painted-row
// delegate, one row per payment with a divider above each but the first. The large layout reports a
// tap and highlights the selected payment; the phone layout opens the row's actions under it (one row
// open at a time, a strip of buttons laid over the room the open row makes below itself) and reports
// the action tapped. The list acts on nothing itself: the page opens the dialogs.

#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QListView>
#include <QRect>
#include <QStringList>

#include <functional>

class JsonListModel;
class PaymentRowDelegate;

struct PaymentResumeOptions
{
    QJsonObject selectedPayment;
    // A payment and an action name ("remove", "cardprint", "refund", "proof"; empty for a plain tap).
    std::function<void(QJsonObject, QString)> onPaymentAction;
    bool showRowActions = false;
    // The actions a payment offers (phone rows).
    std::function<QStringList(const QJsonObject&)> actionsFor;
};

// The texts a payment's row draws: date, time, balance, status, mode, reference, amount (a dash when
// its "amount" is not whole cents, `paymentAmountText`).
QStringList paymentRowTexts(const QJsonObject& payment);

// How a row draws its payment's mode in the mode's column: the name, whole (wrapped between words or
// after a hyphen, where `text` then holds a line break, and shrunk as far as needed) unless one word is
// wider than the column, after it the share and cashback marks of the icon font, and under it the
// reference; the name's lines and the reference stand together in the middle of the row.
struct PaymentModeCell
{
    QString text;
    QFont font;
    QRect textBox;
    QList<char32_t> marks; // icons::shareNodes and cashbackMark(), in that order
    QList<QRect> markBoxes;
    QRect referenceBox; // empty without a reference
};
// The cashback mark: the icon font's hand holding a dollar.
char32_t cashbackMark();
PaymentModeCell paymentModeCell(const QJsonObject& payment, const QStringList& texts, const QRect& column);

class PaymentResume final : public QListView
{
    Q_OBJECT
public:
    explicit PaymentResume(PaymentResumeOptions options, QWidget* parent = nullptr);

    // Reads the payments box again and shows it: the rows are matched by id and changed in place, a
    // payment event redraws a list of hundreds of payments without making anything again.
    void rebuild(const QJsonObject& selectedPayment);
    JsonListModel* payments() const { return m_model; }
    // The row of the payment `id`; -1 when none.
    int rowOf(const QString& id) const;
    // Where row `row` is painted in the viewport (without its divider and its open actions), for taps
    // in tests and pictures.
    QRect rowRect(int row) const;
    // The width the date and time get in row `row` at the list's present width: their share, and never
    // less than their own texts ("15 déc." keeps its dot however long the amount is).
    int dateWidth(int row) const;
    // How row `row` draws its mode at the list's present width.
    PaymentModeCell modeCell(int row) const;
    // The payment whose actions are open on the phone, empty when none.
    QString openRowId() const { return m_openId; }

protected:
    void updateGeometries() override;

private:
    void tapped(const QModelIndex& index);
    void openRow(const QString& id);
    // Opens the row of `id` (none when empty) and makes its actions again.
    void showRow(const QString& id);
    void placeStrip();
    void report(const QJsonObject& payment, const QString& action);

    PaymentResumeOptions m_options;
    JsonListModel* m_model;
    PaymentRowDelegate* m_delegate;
    QWidget* m_strip = nullptr;
    QString m_openId;
};
